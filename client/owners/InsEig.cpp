/*
 * Lets the clerk enter or change one owner of the unit whose key is in the session. Focus runs
 * from owner number to identity number, whose look-up fills in the name, then to the share and the
 * confirm button. Confirming gathers shown and hidden fields into one record and hands it to
 * SkraEiganda or BreytaEiganda, as gEigandahamur is 2 or 4. The mode, gEignarlykill and, for a new
 * owner, gEigandaRod must therefore be set in the session before the window is used.
 */
#include "InsEig.h"

#include "EigSkpt.h"
#include "bodbox.h"
#include "clock.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmTengi.h"
#include "innskra.h"
#include "messageservice.h"
#include "requesttext.h"
#include "session.h"
#include "spreadgrid.h"
#include "twips.h"
#include "uppflettingar.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbform.h"
#include "vbscreen.h"

namespace owners {

using namespace adapters;

namespace {

constexpr long kDarkBlue = adapters::RGB(0, 0, 128);
constexpr long kDarkRed = adapters::RGB(128, 0, 0);
const QString kOloglegt = QStringLiteral("Ólöglegt eigandanúmer");

// Shares may be negative or far above 100 as far as the box is concerned; it limits size, not
// meaning, and starts at 0 so the record never carries an empty share from a fresh window.
FpDoubleSingle* decimalField(QWidget* on, const char* name) {
    auto* f = named(new FpDoubleSingle(on), QString::fromUtf8(name));
    f->setMinValue(-9999999999.0);
    f->setMaxValue(9999999999.0);
    f->setDisplayFormat(QStringLiteral("##0.0000"));
    f->setValue(0);
    return f;
}

// Uses the separator that Form_Load puts into the date fields' format, so the text set on
// confirming matches what those fields expect.
QString idag() { return vb::Format(adapters::today(), QStringLiteral("dd/mm/yyyy"), core::session().gDagsSkil); }

// Sends a request of its own through SaekjaProsentur, so a reply code from an earlier request has
// to be read before this is called.
QString statusTotal() {
    const core::Session& s = core::session();
    return QStringLiteral("%=") + SaekjaProsentur(s.gEignarlykill, false);
}

}  // namespace

InsEig* InsEig::instance() { return globalForm<InsEig>().get(); }
InsEig* InsEig::ifLoaded() { return globalForm<InsEig>().ifLoaded(); }

InsEig::InsEig(QWidget* parent) : VbForm(QStringLiteral("InsEig"), parent) {
    setCaption(QStringLiteral("Skráning umráðanda"));
    // Every edit field stands in one frame with its label above it; only the first four are shown.
    Frame1 = named(new VbFrame(this), QStringLiteral("Frame1"));
    PICeignr = named(new FpMask(Frame1, QStringLiteral("999")), QStringLiteral("PICeignr"));
    PICkt = named(new FpMask(Frame1, QStringLiteral("999999-9999")), QStringLiteral("PICkt"));
    PICnafn = named(new FpMask(Frame1, QString(44, u'X')), QStringLiteral("PICnafn"));
    PICepros = decimalField(Frame1, "PICepros");
    PICeheim = named(new FpMask(Frame1, QStringLiteral("99")), QStringLiteral("PICeheim"));
    PICgpros = decimalField(Frame1, "PICgpros");
    PICgheim = named(new FpMask(Frame1, QStringLiteral("99")), QStringLiteral("PICgheim"));
    PICtilv = named(new FpMask(Frame1, QString(7, u'X')), QStringLiteral("PICtilv"));
    PICkaupd = named(new FpDateTime(Frame1), QStringLiteral("PICkaupd"));
    PICfluttd = named(new FpDateTime(Frame1), QStringLiteral("PICfluttd"));
    Command1 = named(new VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("Command1"));
    HaettaCMD = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("HaettaCMD"));
    HaettaCMD->setCancel(true);

    // Positions are in twips. The fields not shown are created all the same, because
    // eigandafaersla reads them into the record.
    const struct {
        QWidget* field;
        const char* caption;
        int left, top, width;
        bool shown;
    } fields[] = {{PICeignr, "Eig.nr.", 120, 300, 600, true},
                  {PICkt, "Kennitala", 780, 300, 1300, true},
                  {PICnafn, "Nafn", 2140, 300, 4200, true},
                  {PICepros, "Hlutfall", 6400, 300, 1300, true},
                  {PICeheim, "Heimild", 120, 1060, 600, false},
                  {PICgpros, "Gjaldhlutfall", 780, 1060, 1300, false},
                  {PICgheim, "Heimild", 2140, 1060, 600, false},
                  {PICtilv, "Tilvísun", 2800, 1060, 1000, false},
                  {PICkaupd, "Kaupdagur", 3860, 1060, 1300, false},
                  {PICfluttd, "Afhendingardagur", 5220, 1060, 1500, false}};
    int tab = 0;
    for (const auto& f : fields) {
        auto* label = new VbLabel(QString::fromUtf8(f.caption), Frame1);
        // The label starts 270 twips above its field and is 255 high, which leaves a gap of 15:
        // for a field at 300 it covers 30 to 285.
        Move(label, f.left, f.top - 270, f.width, 255);
        Move(f.field, f.left, f.top, f.width, 315);
        adapters::setVisible(label, f.shown);
        adapters::setVisible(f.field, f.shown);
        // The tab order counts shown fields alone: they get 0 to 3 and the two buttons 4 and 5.
        if (f.shown) setTabIndex(f.field, tab++);
    }
    Move(Frame1, 60, 0, 7800, 735);
    Move(Command1, 7980, 120, 1300, 375);
    Move(HaettaCMD, 7980, 560, 1300, 375);
    setTabIndex(Command1, tab++);
    setTabIndex(HaettaCMD, tab++);
    resize(twipsToPixels(9460, this), twipsToPixels(1140, this));

    connect(PICeignr, &EditBase::Validate, this, [this](bool& c) { vb::handler([&] { PICeignr_Validate(c); }); });
    connect(PICeignr, &EditBase::KeyDown, this,
            [this](int& k, int s) { vb::handler([&] { PICeignr_KeyDown(k, s); }); });
    connect(PICkt, &EditBase::KeyDown, this, [this](int& k, int s) { vb::handler([&] { PICkt_KeyDown(k, s); }); });
    connect(PICkt, &EditBase::Validate, this, [this](bool& c) { vb::handler([&] { PICkt_Validate(c); }); });
    // The name box passes the focus straight on to the share, so the name comes from the look-up
    // by identity number, not from typing.
    connect(PICnafn, &EditBase::GotFocus, this, [this] { vb::handler([&] { PICnafn_GotFocus(); }); });
    connect(PICnafn, &EditBase::KeyDown, this, [this](int& k, int) {
        if (k == vbkey::Return) vb::handler([&] { PICnafn_GotFocus(); });
    });
    connect(PICepros, &EditBase::KeyDown, this,
            [this](int& k, int s) { vb::handler([&] { PICepros_KeyDown(k, s); }); });
    connect(Command1, &VbButton::Click, this, [this] { vb::handler([&] { Command1_Click(); }); });
    connect(HaettaCMD, &VbButton::Click, this, [this] { vb::handler([&] { HaettaCMD_Click(); }); });
}

void InsEig::Form_Load() {
    // Centred on the screen, then moved 900 twips to the right.
    const int left = (screenWidthTwips() - Width(this)) / 2 + 900;
    const int top = (screenHeightTwips() - Height(this)) / 2;
    Move(this, left, top);
    const QString sep = core::session().gDagsSkil;
    for (FpDateTime* d : {PICkaupd, PICfluttd}) {
        d->setDateTimeFormat(5);
        d->setUserDefinedFormat(QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy"));
    }
}

void InsEig::Form_Activate() {
    core::Session& s = core::session();
    // When an owner is being changed the first activation goes straight to the share. The flag
    // lives in the session and not in the window, so it outlasts this window and keeps later
    // activations from pulling the focus back.
    if (s.gEigandahamur == 4 && !s.gHlutfallFokus) {
        PICepros->SetFocus();
        s.gHlutfallFokus = true;
    }
}

void InsEig::athugaEigandanumer(bool& cancel) {
    core::Session& s = core::session();
    int rett = core::AthugaRettindi(s.gNotandaNr, QStringLiteral("STADFESTA_STOFNHLUTA"), 114, s.gLandeignarlykill);
    // A right of 1 is lowered to 0 when AthugaLykilNotanda finds something for the key and the
    // login number. From here on, 0 means that owner numbers must begin with 2.
    if (rett == 1 && core::AthugaLykilNotanda(s.gEignarlykill, s.gInnskrNr) > 0) rett = 0;
    const QString forskeyti = rett != 0 ? QStringLiteral("00") : QStringLiteral("20");
    core::SetjaStodu(QString());
    const QString numer = vb::Trim(PICeignr->Value());
    auto ologlegt = [&] {
        messages().beep();
        core::SetjaStodu(kOloglegt);
    };
    // An empty number is reported without setting cancel; the focus is put back by hand instead.
    if (numer.isEmpty()) {
        ologlegt();
        PICeignr->SetFocus();
        return;
    }
    // Catches entries such as 0 or 000, and text that does not begin with a number, since Val
    // gives 0 for it.
    if (vb::Val(numer) == 0) {
        ologlegt();
        cancel = true;
        return;
    }
    if (numer.size() < 3) {
        core::SetjaStodu(QString());
        // Short numbers are filled up to three digits from the front of the prefix. With prefix
        // 20, 5 becomes 205 and 15 becomes 215; with 00 they become 005 and 015. A number filled
        // from 20 begins with 2 and so meets the rule checked below for full numbers.
        PICeignr->setText(vb::Left(forskeyti, 3 - static_cast<int>(numer.size())) + numer);
        PICkt->SetFocus();
        return;
    }
    // With rett 0 a full number such as 305 is refused and the focus held, while 205 passes.
    if (rett == 0 && !numer.startsWith(u'2')) {
        ologlegt();
        cancel = true;
        return;
    }
    PICkt->SetFocus();
}

// The owner number is checked with the register (the clerk's rights, the owner's key): a command of
// the window, whether the field is left or Enter pressed in it.
void InsEig::PICeignr_Validate(bool& Cancel) {
    adapters::raiseAsCommand(PICeignr, [&] { athugaEigandanumer(Cancel); });
}

void InsEig::PICeignr_KeyDown(int& KeyCode, int) {
    if (KeyCode != vbkey::Return) return;
    bool cancel = false;   // Enter does not hold the focus; leaving the field checks again
    adapters::raiseAsCommand(PICeignr, [&] { athugaEigandanumer(cancel); });
}

QString InsEig::kennitala() const {
    const QString t = PICkt->Text();
    // Takes the digits on either side of the mask's dash: 123456-7890 gives 1234567890.
    return vb::Left(t, 6) + vb::Right(t, 4);
}

void InsEig::PICkt_KeyDown(int& KeyCode, int) {
    if (KeyCode != vbkey::Return && KeyCode != vbkey::Tab) return;
    // Clearing the key keeps Enter and Tab from having their usual effect, so the focus moves when
    // a name was found and otherwise stays here for a correction.
    KeyCode = 0;
    // the name look-up: a command of the window
    adapters::raiseAsCommand(PICkt, [&] {
        vb::Steps steps(vb::report);
        QString nafn;
        steps.run([&] { nafn = vb::Trim(core::FaNafnKennitolu(kennitala())); });
        if (nafn.isEmpty()) return;
        PICnafn->setText(nafn);
        if (core::session().gEigandahamur == 2) {
            steps.run([&] {
                // A new owner is offered what is left of the whole: with 60 registered the box
                // gets 40, and with 100 or more it gets 0. A failure in this step leaves the share
                // as it was, and the focus still moves on.
                const double afgangur = 100 - vb::CDbl(SaekjaProsentur(core::session().gEignarlykill, false));
                PICepros->setValue(afgangur < 0 ? 0 : afgangur);
            });
        }
        PICepros->SetFocus();
    });
}

void InsEig::PICkt_Validate(bool& Cancel) {
    adapters::raiseAsCommand(PICkt, [&] {
        // Unlike the Enter path, this overwrites the name even with an empty result, so a stale
        // name cannot stay beside a changed number; an empty name then holds the focus.
        PICnafn->setText(core::FaNafnKennitolu(kennitala()));
        if (vb::Trim(PICnafn->Value()).isEmpty()) Cancel = true;
    });
}

void InsEig::PICnafn_GotFocus() { PICepros->SetFocus(); }

void InsEig::PICepros_KeyDown(int& KeyCode, int) {
    if (KeyCode != vbkey::Return) return;
    KeyCode = 0;
    Command1->setFocus();
}

// The order of the fields is a contract with UppfaeraEigandalinu, which reads them by position:
// number 2, identity 3, name 4, share 5 and the two dates 11 and 12. The two blanks in tenth place
// keep the dates where they belong.
core::RequestText InsEig::eigandafaersla() const {
    // digit masks, decimal boxes and dates; the name and the notice take any character
    return {core::raw(core::session().gEignarlykill), core::raw(vb::Trim(PICeignr->Value())),
            core::raw(vb::Trim(PICkt->Value())),       core::typed(vb::Trim(PICnafn->Value())),
            core::raw(vb::Trim(PICepros->Text())),     core::raw(vb::Trim(PICeheim->Value())),
            core::raw(vb::Trim(PICgpros->Text())),     core::raw(vb::Trim(PICgheim->Value())),
            core::typed(vb::Trim(PICtilv->Text())),    core::raw(QStringLiteral("  ")),
            core::raw(PICkaupd->Text()),               core::raw(PICfluttd->Text())};
}

void InsEig::Command1_Click() {
    core::Session& s = core::session();
    vb::Steps steps(vb::report);
    // Fewer than three characters counts as no owner; the window then stays open for another try.
    if (vb::Trim(PICnafn->Value()).size() < 3) {
        messages().beep();
        core::BirtaBodBox(QStringLiteral("Eiganda vantar"), 64);
        return;
    }
    if (core::BirtaBodBox(QStringLiteral("Staðfesta skráningu"), 36) == 6) {
        // the register dates the change it receives: both authorities and dates are the same every time
        PICeheim->setValue(QStringLiteral("21"));
        PICgheim->setValue(QStringLiteral("21"));
        PICtilv->setText(QStringLiteral("      "));
        const QString dags = idag();
        PICkaupd->setText(dags);
        PICfluttd->setText(dags);
        const core::RequestText faersla = eigandafaersla();
        adapters::SpreadGrid& g = *frmTengi::instance()->FastSpread;
        if (s.gEigandahamur == 2) {
            steps.run([&] { SkraEiganda(faersla); });
            // Taken before statusTotal sends its own request for the share figures.
            const int kodi = core::returnCode(s.gSvarhaus);
            steps.run([&] {
                core::SetjaStodu(kodi == 0 ? statusTotal()
                                           : QStringLiteral("Aðgerð tókst ekki (") + QString::number(kodi) + u')');
            });
            g.setCol(-1);
            // SkraEiganda leaves the inserted row current, so the row the entry was started from
            // is selected again before it gets its colour back.
            g.setRow(s.gEigandaRod);
            g.setForeColor(kDarkRed);
        } else if (s.gEigandahamur == 4) {
            g.setCol(-1);
            // Colours the current row, which must still be the owner being changed, because
            // BreytaEiganda writes into that same row.
            g.setForeColor(kDarkBlue);
            steps.run([&] { BreytaEiganda(faersla); });
            steps.run([&] { core::SetjaStodu(statusTotal()); });
        }
    }
    // Reached after a no as well: declining the question closes the window without sending
    // anything.
    Unload();
}

void InsEig::HaettaCMD_Click() {
    // The row colour is restored first, while the mode and the current row still describe the
    // entry being given up.
    LjukaEigandaskiptum();
    Unload();
    core::SetjaStodu(statusTotal());
}

}  // namespace owners
