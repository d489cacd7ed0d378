/*
 * Shows a parcel's remarks in a grid, with the selected one in full below, and lets the user add
 * one or mark one as done. SaekjaAthugasemdir is the centre: it fills the grid and a map keyed by
 * row number together, and both saving paths end by calling it again, so the window shows what the
 * server holds. The caption of cmdskra doubles as the state that tells reading from entering.
 * mnuAth_Click has to load the remarks before it shows the window, which is modal.
 */
#include "frmAthugasemd.h"

#include "beidni.h"
#include "bodbox.h"
#include "fpedit.h"
#include "landeignalisti.h"
#include "mainframe.h"
#include "requesttext.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vbcolor.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "wholenumber.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace delivery {

using namespace adapters;

namespace {

constexpr int kAthugasemdir = 656;
// Serves two purposes: four fields store a new remark, six fields mark an existing one as done.
constexpr int kSkraAthugasemd = 655;
constexpr int kOpinAthugasemd = 17;   // the parcel list's open-remarks flag
// The button's caption is compared in entering(), so these two texts carry the window's mode and
// must stay different.
const QString kSkraNyja = QStringLiteral("Skrá nýja");
const QString kStadfesta = QStringLiteral("Staðfesta");
const QString kNanar = QStringLiteral("Athugasemd nánar");

// Row 3 has the key "K3". The map sorts keys as text, with "K10" before "K2", so remarks are
// looked up by row and not read in map order.
QString lykill(int row) { return u'K' + QString::number(row); }

}  // namespace

frmAthugasemd* frmAthugasemd::instance() { return globalForm<frmAthugasemd>().get(); }
frmAthugasemd* frmAthugasemd::ifLoaded() { return globalForm<frmAthugasemd>().ifLoaded(); }

frmAthugasemd::frmAthugasemd(QWidget* parent) : VbForm(QStringLiteral("frmAthugasemd"), parent) {
    setCaption(QStringLiteral("Athugasemdir fyrir "));
    sprListi = named(new SpreadGrid(this), QStringLiteral("sprListi"));
    sprListi->setMaxCols(4);
    sprListi->setMaxRows(0);
    sprListi->setColWidth(0, 0);
    const char* headers[4] = {"Dags", "Skráð af", "Athugasemd", "Virk"};
    const double widths[4] = {10, 8, 40, 4};
    for (int c = 1; c <= 4; ++c) {
        sprListi->SetText(c, 0, QString::fromUtf8(headers[c - 1]));
        sprListi->setColWidth(c, widths[c - 1]);
    }
    // Row and column -1 address the whole sheet, which makes the lock cover rows added later by a
    // load as well.
    sprListi->setRow(-1);
    sprListi->setCol(-1);
    sprListi->setLock(true);
    sprListi->setProtect(true);
    sprListi->onLeaveCell = [this](int c, int r, int nc, int nr, bool& cancel) {
        vb::handler([&] { sprListi_LeaveCell(c, r, nc, nr, cancel); });
    };

    txtAth = named(new VbTextBox(this, true), QStringLiteral("txtAth"));
    setToolTipText(txtAth, QStringLiteral("Hér sést athugasemdin öll"));
    txtAth->setLocked(true);
    Label1 = named(new VbLabel(kNanar, this), QStringLiteral("Label1"));
    lbvaegi = named(new VbLabel(QStringLiteral("Vægi"), this), QStringLiteral("lbvaegi"));
    auto* venjulegt = named(new VbOption(QStringLiteral("Venjulegt"), this), QStringLiteral("vaegi"));
    auto* hatt = named(new VbOption(QStringLiteral("Hátt"), this), QStringLiteral("vaegi"));
    // Both options bear the same name and are told apart by index: 0 is normal, 1 is high, as
    // setjaVaegi and cmdskra_Click expect.
    vaegi.add(venjulegt, 0);
    vaegi.add(hatt, 1);
    Checklokid = named(new VbCheck(QStringLiteral("Merkja sem afgreitt"), this), QStringLiteral("Checklokid"));
    SSCsjaeldri = named(new VbCheck(QStringLiteral("Sjá eldri færslur"), this), QStringLiteral("SSCsjaeldri"));
    cmdskra = named(new VbButton(kSkraNyja, this), QStringLiteral("cmdskra"));
    Command1 = named(new VbButton(QStringLiteral("Til baka"), this), QStringLiteral("Command1"));
    Command1->setCancel(true);
    // The weight can be changed only during an entry; while reading, the options just show the
    // weight of the selected remark.
    setjaVaegiVirkt(false);
    adapters::setVisible(Checklokid, false);
    adapters::setVisible(SSCsjaeldri, false);

    auto* options = new QHBoxLayout;
    options->addWidget(lbvaegi);
    options->addWidget(venjulegt);
    options->addWidget(hatt);
    options->addStretch();
    options->addWidget(Checklokid);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SSCsjaeldri);
    buttons->addStretch();
    buttons->addWidget(cmdskra);
    buttons->addWidget(Command1);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(sprListi, 3);
    rows->addWidget(Label1);
    rows->addWidget(txtAth, 2);
    rows->addLayout(options);
    rows->addLayout(buttons);
    resize(640, 460);

    connect(cmdskra, &VbButton::Click, this, [this] { vb::handler([&] { cmdskra_Click(); }); });
    connect(Command1, &VbButton::Click, this, [this] { vb::handler([&] { Command1_Click(); }); });
    connect(Checklokid, &VbCheck::Click, this, [this] { vb::handler([&] { Checklokid_Click(); }); });
    connect(SSCsjaeldri, &VbCheck::Click, this, [this] { vb::handler([&] { SSCsjaeldri_Click(); }); });
}

bool frmAthugasemd::entering() const { return cmdskra->text() == kStadfesta; }

void frmAthugasemd::setjaVaegiVirkt(bool on) {
    for (int i = 0; i < 2; ++i) adapters::setEnabled(vaegi(i), on);
}

// Any weight from 1 up selects the high option, so 3 gives index 1, while 0 or a negative number
// gives index 0.
void frmAthugasemd::setjaVaegi(long v) { vaegi(v >= 1 ? 1 : 0)->setValue(true); }

// The number is kept as it came, since the parcel list is compared with it below; the request gets
// it through FjarlaegjaForstaf. Grid, map and text are emptied first, so a refused request leaves
// no remarks of an earlier parcel.
void frmAthugasemd::SaekjaAthugasemdir(QString cLandnr) {
    m_landnr = cLandnr;
    sprListi->setMaxRows(0);
    m_athugasemdir.clear();
    txtAth->setText(QString());

    bool opin = false;
    int fyrsta = 0;
    if (core::SendaBeidni(kAthugasemdir, core::RequestText{core::raw(core::FjarlaegjaForstaf(cLandnr))}, 1) == 0) {
        // A reference, so the code that ended the reading stays behind in the shared lookup state.
        int& lesStada = core::lookupState().gLesStada;
        QString rec;
        int n = 0;
        while ((lesStada = core::getRec(rec, 350)) == 0) {
            ++n;
            sprListi->setMaxRows(n);
            // The grid takes fields 1 to 4. Fields 5 and 6, the user and the weight, are kept in
            // the map alone, where marking as done and the weight options find them.
            for (int c = 1; c <= 4; ++c) sprListi->SetText(c, n, core::SaekjaSvid(rec, c));
            clsAthugasemd a;
            a.dags = core::SaekjaSvid(rec, 1);
            a.notandi = core::SaekjaSvid(rec, 5);
            a.text = core::SaekjaSvid(rec, 3);
            a.stada = core::wholeNumber32(core::SaekjaSvid(rec, 4));
            a.vaegi = core::wholeNumber32(core::SaekjaSvid(rec, 6));
            // Column -1 makes the colours below apply to the whole row.
            sprListi->setRow(n);
            sprListi->setCol(-1);
            if (a.stada != 0) {
                // A hidden row must not become fyrsta, or the text box would open on a remark the
                // user cannot see in the grid. Done rows count for it only while the older ones
                // are asked for.
                if (SSCsjaeldri->Value() == 0) sprListi->setRowHidden(n, true);
                else if (fyrsta == 0) fyrsta = n;
                adapters::setVisible(SSCsjaeldri, true);
                sprListi->setBackColor(RGB(255, 255, 0));
            } else {
                // One open remark is enough to set the parcel's flag. Blue marks high weight on
                // open remarks only; a done one gets the yellow background whatever its weight.
                if (fyrsta == 0) fyrsta = n;
                opin = true;
                if (a.vaegi >= 1) sprListi->setForeColor(RGB(0, 0, 255));
            }
            m_athugasemdir.insert(lykill(n), a);
        }
    }
    if (!m_athugasemdir.isEmpty() && fyrsta > 0) {
        const clsAthugasemd& a = m_athugasemdir.value(lykill(fyrsta));
        txtAth->setText(a.text);
        setjaVaegi(a.vaegi);
    }

    // The flag is written only when the list's current row holds this same parcel, so another
    // parcel's row is not changed.
    const search::ValinLandeign v = search::lesaLandeignarlinu();
    if (v.iBili && v.landnr == m_landnr)
        v.grid->SetText(kOpinAthugasemd, v.row, opin ? QStringLiteral("1") : QStringLiteral("0"));
}

// Leaves the text and the chosen weight alone, so cmdskra_Click can still read both after calling
// it.
void frmAthugasemd::leaveEntering() {
    txtAth->setLocked(true);
    Label1->setCaption(kNanar);
    cmdskra->setText(kSkraNyja);
    setjaVaegiVirkt(false);
}

// A row without a remark in the map leaves the display as it is. The box for marking as done
// appears for open remarks only.
void frmAthugasemd::synaAthugasemd(int row) {
    const auto it = m_athugasemdir.constFind(lykill(row));
    if (it == m_athugasemdir.cend()) return;
    txtAth->setText(it->text);
    setjaVaegi(it->vaegi);
    adapters::setVisible(Checklokid, it->stada == 0);
}

void frmAthugasemd::sprListi_LeaveCell(int, int, int, int NewRow, bool&) {
    // Row 0 is the heading and a negative row is no row at all; returning here also keeps an entry
    // under way from being dropped.
    if (NewRow < 1) return;
    // Moving to a row ends an entry without saving it.
    if (entering()) leaveEntering();
    synaAthugasemd(NewRow);
}

// Works in two steps: the first click empties and unlocks the text box and changes the caption,
// the second stores what was typed.
void frmAthugasemd::cmdskra_Click() {
    if (!entering()) {
        txtAth->setLocked(false);
        txtAth->setText(QString());
        cmdskra->setText(kStadfesta);
        Label1->setCaption(QStringLiteral("Skráðu athugasemd"));
        setjaVaegiVirkt(true);
        // Marking as done acts on the grid's active row, not on the text being typed, so it is not
        // offered during an entry.
        adapters::setVisible(Checklokid, false);
        txtAth->setFocus();
        return;
    }
    leaveEntering();
    // the remark as it is stored, also in its box
    const core::Field texti = core::typed(txtAth->Text());
    txtAth->setText(texti.text());
    const core::Session& s = core::session();
    const core::RequestText beidni{core::raw(core::FjarlaegjaForstaf(m_landnr)), core::number(s.gNotandaNr), texti,
                                   core::number(vaegi(1)->Value() ? 1 : 0)};
    if (core::SendaBeidni(kSkraAthugasemd, beidni, 1) != 0)
        core::BirtaBodBox(QStringLiteral("Tókst ekki að skrá færslu"), 16);
    // Unticked before the reload, because the load reads this box to decide whether done rows are
    // hidden.
    SSCsjaeldri->setValue(0);
    SaekjaAthugasemdir(m_landnr);
}

void frmAthugasemd::Checklokid_Click() {
    // Only ticking does anything; the handler's own resets to 0 would end here if they raise
    // Click.
    if (Checklokid->Value() != 1) return;
    // The active row gives the remark, and its stored user, text, weight and date go back to the
    // server together with the done state 1.
    const auto it = m_athugasemdir.find(lykill(sprListi->ActiveRow()));
    if (it == m_athugasemdir.end()) {
        Checklokid->setValue(0);
        return;
    }
    // the remark's own record from the server
    const core::RequestText beidni{core::raw(m_landnr), core::raw(it->notandi), core::raw(it->text),
                                   core::number(it->vaegi), core::number(1),    core::raw(it->dags)};
    if (core::SendaBeidni(kSkraAthugasemd, beidni, 1) != 0) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að merkja færslu"), 16);
        // The remark is still open on the server, so the tick is taken back and the user can try
        // again.
        Checklokid->setValue(0);
        return;
    }
    adapters::setVisible(Checklokid, false);
    Checklokid->setValue(0);
    // Has to come before the reload, which empties the map and makes the iterator invalid.
    it->stada = 1;
    SaekjaAthugasemdir(m_landnr);
}

// Works on the rows already loaded, without a new request. The text box is cleared either way and
// filled again only when at least one done row was brought into view.
void frmAthugasemd::SSCsjaeldri_Click() {
    const bool syna = SSCsjaeldri->Value() == 1;
    bool synd = false;
    for (int r = 1; r <= sprListi->MaxRows(); ++r) {
        // Column 4 holds the state as text; "0" is an open remark, whose row stays visible.
        if (sprListi->GetText(4, r) == u"0") continue;
        sprListi->setRowHidden(r, !syna);
        synd = synd || syna;
    }
    txtAth->setText(QString());
    if (synd) synaAthugasemd(sprListi->ActiveRow());
}

// Unloading matters for the caption: mnuAth_Click appends the parcel number to it, and a fresh
// window starts again from the constructor's text.
void frmAthugasemd::Command1_Click() { Unload(); }

void mnuAth_Click() {
    const search::ValinLandeign v = search::lesaLandeignarlinu();
    // Without a current parcel row there is nothing to load, and the window is not created.
    if (v.landnr.isEmpty()) return;
    frmAthugasemd* f = frmAthugasemd::instance();
    f->SaekjaAthugasemdir(v.landnr);
    f->setCaption(f->Caption() + u' ' + v.birtLandnr);
    f->Show(1, core::mainFrame());
}

}  // namespace delivery
