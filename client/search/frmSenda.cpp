/*
 * Passes one parcel on to another user's work database and, for those with the right, changes the
 * user it is recorded as coming from. The parcel key travels in the Tag of txtPLandnr, which must
 * be set before the window is activated. Form_Activate notes the starting origin and recipient in
 * m_hafi and m_mottakandi, and butStadfesta_Click compares the boxes with these to decide which
 * requests are needed. A change in either number box looks up the user's name and turns the
 * confirm button on or off. ljuka closes a finished transfer: it refreshes the property list and
 * unloads the window.
 */
#include "frmSenda.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "innskra.h"
#include "lodastada.h"
#include "matshlutalistaskil.h"
#include "modHopvinnsla.h"
#include "searchhooks.h"
#include "session.h"
#include "settingsfiles.h"
#include "skilabod.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vinnsla.h"

namespace search {
namespace {

constexpr int kRettindi = 114;
// These four go to SendaBeidni as request numbers, and a result of 0 is taken as success.
// kRettindi above goes to AthugaRettindi instead.
constexpr int kSaekjaNotendurMedRett = 765;
constexpr int kBreytaUpprunaNotanda = 406;
constexpr int kFlytjaVinnugrunnNotanda = 875;
constexpr int kFlytjaGogn = 507;
constexpr int kGognEkkiSend = 128;
// This and the next two are the numbers of VB's MsgBox: 4 asks yes or no, 48 shows the exclamation
// mark, and 6 is the answer yes.
constexpr int kJaNei = 4;
constexpr int kUpphropun = 48;
constexpr int kJa = 6;
// The longest remark that is sent inside the transfer request itself.
constexpr int kLangurTexti = 255;
// Smaller user numbers neither enable the confirm button nor start a name lookup on a change.
constexpr int kMinnstaNotandanumer = 100;

// Asks about the logged-in user, with "0" in the place where butStadfesta_Click gives a parcel.
// Any answer but 0 counts as having the right.
bool hefurRett(const char* rettur) {
    return core::AthugaRettindi(core::session().gNotandaNr, QString::fromLatin1(rettur), kRettindi, QStringLiteral("0")) != 0;
}

}  // namespace

frmSenda* frmSenda::instance() { return adapters::globalForm<frmSenda>().get(); }
frmSenda* frmSenda::ifLoaded() { return adapters::globalForm<frmSenda>().ifLoaded(); }

frmSenda::frmSenda(QWidget* parent) : adapters::VbForm(QStringLiteral("frmSenda"), parent) {
    setMdiChild(true);
    setTag(QStringLiteral("vg"));
    setCaption(QStringLiteral("Senda gögn áfram"));
    auto label = [this](const QString& text, const char* name) {
        return adapters::named(new adapters::VbLabel(text, this), QString::fromLatin1(name));
    };
    auto number = [this](const QString& tip, const char* name) {
        auto* box = adapters::named(new adapters::FpLongInteger(this), QString::fromLatin1(name));
        box->setToolTip(tip);
        box->clearValue();
        return box;
    };
    txtPLandnr = adapters::named(new adapters::FpText(this), QStringLiteral("txtPLandnr"));
    txtPLandnr->setToolTip(QStringLiteral("Landnúmer lóðar"));
    txtPHeiti = adapters::named(new adapters::FpText(this), QStringLiteral("txtPHeiti"));
    txtPHeiti->setToolTip(QStringLiteral("Heiti lóðar"));
    lbNotandi = label(QStringLiteral("Notandi"), "lbNotandi");
    txtINotId = number(QStringLiteral("Notandanúmer sendanda"), "txtINotId");
    txtPNafnNot = label(QString(), "txtPNafnNot");
    lbSendaTil = label(QStringLiteral("Senda til"), "lbSendaTil");
    txtINyrNot = number(QStringLiteral("Notandanúmer móttakanda"), "txtINyrNot");
    txtPNafnMott = label(QString(), "txtPNafnMott");
    butLNot = adapters::named(new adapters::VbButton(QStringLiteral("..."), this), QStringLiteral("butLNot"));
    lbUppruni = label(QStringLiteral("Uppruni"), "lbUppruni");
    txtIUppruni = number(QStringLiteral("Notandanúmer sendanda"), "txtIUppruni");
    txtPNafnUpp = label(QString(), "txtPNafnUpp");
    ButUnot = adapters::named(new adapters::VbButton(QStringLiteral("..."), this), QStringLiteral("ButUnot"));
    chkuppruni = adapters::named(new adapters::VbCheck(QStringLiteral("Breyta uppruna á öllum færslum notanda"), this),
                                 QStringLiteral("chkuppruni"));
    chkuppruni->setToolTip(QStringLiteral("Færa allt sem er í vinnugrunni þessa notanda og breyta uppruna færslna sem "
                                          "viðkomandi á í vinnugrunni"));
    lstNot = adapters::named(new adapters::VbList(this), QStringLiteral("lstNot"));
    lbAth = label(QStringLiteral("Skýringar / Athugasemdir"), "lbAth");
    fpAth = adapters::named(new adapters::VbTextBox(this, true), QStringLiteral("fpAth"));
    butStadfesta = adapters::named(new adapters::VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("butStadfesta"));
    butStadfesta->setToolTip(QStringLiteral("Senda lóð"));
    butTilbaka = adapters::named(new adapters::VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("butTilbaka"));
    butTilbaka->setToolTip(QStringLiteral("Loka glugga"));
    // Hidden until Form_Load finds the rights for them, or, for lstNot, until one of the "..."
    // buttons is pressed. The origin box itself stays in view and is only disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{ButUnot, lbUppruni, txtPNafnUpp, chkuppruni, lstNot}) w->setVisible(false);
    txtIUppruni->setEnabled(false);

    adapters::Move(txtPLandnr, 240, 240, 1800, 315);
    adapters::Move(txtPHeiti, 2160, 240, 4800, 315);
    adapters::Move(lbNotandi, 240, 720, 1200, 255);
    adapters::Move(txtINotId, 1560, 690, 900, 315);
    adapters::Move(txtPNafnNot, 2580, 720, 4380, 255);
    adapters::Move(lbSendaTil, 240, 1140, 1200, 255);
    adapters::Move(txtINyrNot, 1560, 1110, 900, 315);
    adapters::Move(butLNot, 2520, 1110, 375, 315);
    adapters::Move(txtPNafnMott, 3000, 1140, 3960, 255);
    adapters::Move(lbUppruni, 240, 1560, 1200, 255);
    adapters::Move(txtIUppruni, 1560, 1530, 900, 315);
    adapters::Move(ButUnot, 2520, 1530, 375, 315);
    adapters::Move(txtPNafnUpp, 3000, 1560, 3960, 255);
    adapters::Move(chkuppruni, 1560, 1950, 5400, 315);
    adapters::Move(lstNot, 3000, 1400, 3960, 1800);
    adapters::Move(lbAth, 240, 2400, 3000, 255);
    adapters::Move(fpAth, 240, 2700, 6720, 1200);
    adapters::Move(butStadfesta, 3960, 4080, 1400, 375);
    adapters::Move(butTilbaka, 5560, 4080, 1400, 375);
    adapters::setWidth(this, 7320);
    adapters::setHeight(this, 5000);

    // The handlers are connected last, so clearing the number boxes above cannot run a Change
    // handler while the confirm button does not yet exist.
    connect(butLNot, &adapters::VbButton::Click, this, [this] { vb::handler([&] { butLNot_Click(); }); });
    connect(ButUnot, &adapters::VbButton::Click, this, [this] { vb::handler([&] { ButUnot_Click(); }); });
    connect(lstNot, &adapters::VbList::DblClick, this, [this] { vb::handler([&] { lstNot_DblClick(); }); });
    connect(chkuppruni, &adapters::VbCheck::Click, this, [this] { vb::handler([&] { chkuppruni_Click(); }); });
    connect(txtIUppruni, &adapters::EditBase::Change, this, [this] { vb::handler([&] { txtIUppruni_Change(); }); });
    connect(txtINyrNot, &adapters::EditBase::Change, this, [this] { vb::handler([&] { txtINyrNot_Change(); }); });
    connect(txtIUppruni, &adapters::EditBase::KeyDown, this,
            [this](int& k, int s) { vb::handler([&] { txtIUppruni_KeyDown(k, s); }); });
    connect(txtINyrNot, &adapters::EditBase::KeyDown, this,
            [this](int& k, int s) { vb::handler([&] { txtINyrNot_KeyDown(k, s); }); });
    connect(butStadfesta, &adapters::VbButton::Click, this, [this] { vb::handler([&] { butStadfesta_Click(); }); });
    connect(butTilbaka, &adapters::VbButton::Click, this, [this] { vb::handler([&] { butTilbaka_Click(); }); });
}

// Without SENDA_NOTENDA the origin box stays disabled, and butStadfesta_Click then skips the whole
// origin part. The tick box needs both rights, since its check is nested in the first.
void frmSenda::Form_Load() {
    if (hefurRett("SENDA_NOTENDA")) {
        ButUnot->setVisible(true);
        lbUppruni->setVisible(true);
        txtPNafnUpp->setVisible(true);
        txtIUppruni->setEnabled(true);
        if (hefurRett("BREYTAUPPRUNA")) chkuppruni->setVisible(true);
    }
    core::MidjaForm(this);
    // Off until a user number of at least 100 arrives in one of the two boxes.
    butStadfesta->setEnabled(false);
}

void frmSenda::Form_Activate() {
    core::SynaForm(this);
    // An unknown origin leaves the box empty, and nothing can be confirmed from it.
    const std::optional<int> hafi = core::AthugaLodStodu(txtPLandnr->Tag(), false, true);
    // The flag has to be set before txtIUppruni is filled below, because that raises Change and
    // notandaNumerBreytt reads the flag.
    m_uppruniOthekktur = !hafi;
    m_hafi = hafi ? QString::number(*hafi) : QString();
    // The recipient already in the box is the baseline: if it is still the same at confirmation,
    // the parcel is not sent to anyone.
    m_mottakandi = txtINyrNot->Text();
    txtIUppruni->setText(m_hafi);
    // Turned off here as well, so that the button does not depend on whether setting the text
    // raised a Change.
    if (m_uppruniOthekktur) butStadfesta->setEnabled(false);
}

// Lists the users with the AFHENDA_QVR right for the parcel given in lykill. hamur is kept because
// both "..." buttons share one list: "2" sends the choice to the recipient box, "1" to the origin
// box. The list is emptied first, so a failed request leaves it empty.
void frmSenda::FaNotList(const QString& lykill, const QString& hamur) {
    vb::Steps steps(vb::report);
    m_listahamur = hamur;
    lstNot->Clear();
    if (core::SendaBeidni(kSaekjaNotendurMedRett,
                          core::RequestText{core::raw(QStringLiteral("TALVORN")), core::raw(QStringLiteral("AFHENDA_QVR")),
                                            core::raw(QStringLiteral("L")), core::raw(lykill)},
                          1) != 0) return;
    QString rec;
    // Reads until getRec returns something other than 0. Rows have the form "123: name", and
    // lstNot_DblClick relies on the colon to get the number back.
    while (core::getRec(rec, 80) == 0)
        steps.run([&] { lstNot->AddItem(core::SaekjaSvid(rec, 1) + QStringLiteral(": ") + core::SaekjaSvid(rec, 2)); });
}

void frmSenda::butLNot_Click() {
    FaNotList(txtPLandnr->Tag(), QStringLiteral("2"));
    lstNot->setVisible(true);
}

void frmSenda::ButUnot_Click() {
    FaNotList(txtPLandnr->Tag(), QStringLiteral("1"));
    lstNot->setVisible(true);
}

void frmSenda::lstNot_DblClick() {
    // Takes what stands before the first colon, so "123: name" gives 123. Setting it in the box
    // raises Change, which fetches the name and enables the confirm button.
    const QString nr = core::SaekjaSvid(lstNot->Text(), 1, QStringLiteral(":"));
    (m_listahamur == u"2" ? txtINyrNot : txtIUppruni)->setText(nr);
    lstNot->setVisible(false);
}

void frmSenda::chkuppruni_Click() {
    // Ticking the box with no recipient given makes the origin user the recipient too. A recipient
    // already entered is kept, and unticking changes nothing.
    if (chkuppruni->Value() == 1 && txtINyrNot->Value() == 0) txtINyrNot->setText(txtIUppruni->Text());
}

// Runs at each change of either box, so typing 123 passes through 1 and 12, which leave the button
// off, before 123 turns it on and looks up the name. Both boxes steer the same button, and the
// latest change decides. With an unknown origin it stays off whatever the number.
void frmSenda::notandaNumerBreytt(adapters::FpLongInteger& box, adapters::VbLabel& nafn) {
    if (box.Value() < kMinnstaNotandanumer || m_uppruniOthekktur) {
        butStadfesta->setEnabled(false);
        return;
    }
    butStadfesta->setEnabled(true);
    showUserName(box, nafn);
}

// The user's name is the register's: a command of the window, whether typed or stepped to.
void frmSenda::showUserName(adapters::FpLongInteger& box, adapters::VbLabel& nafn) {
    // the clerk fills the number: a separator there is refused, never sent
    adapters::raiseAsCommand(&box, [&] { nafn.setCaption(core::FaNotanda(core::refused(box.Text()))); });
}

void frmSenda::txtIUppruni_Change() { notandaNumerBreytt(*txtIUppruni, *txtPNafnUpp); }

void frmSenda::txtINyrNot_Change() {
    core::SkrifaLogg(QStringLiteral("txtINyrNot_change"));
    notandaNumerBreytt(*txtINyrNot, *txtPNafnMott);
    core::SkrifaLogg(QStringLiteral("txtINyrNot_change líkur"));
}

// Enter looks the name up again without a change of number. Page Down adds one and Page Up takes
// one away: from 150 to 151 or 149.
void frmSenda::notandaLykill(adapters::FpLongInteger& box, adapters::VbLabel& nafn, int& KeyCode) {
    switch (KeyCode) {
    case adapters::vbkey::Return:
        showUserName(box, nafn);
        break;
    case adapters::vbkey::PageDown:
    case adapters::vbkey::PageUp:
        // our own step, not the field's (which counts the other way); the change shows the name
        box.setValue(box.Value() + (KeyCode == adapters::vbkey::PageDown ? 1 : -1));
        // Clearing the key keeps the field from making its own step on top of this one.
        KeyCode = 0;
        break;
    default:
        break;
    }
}

void frmSenda::txtIUppruni_KeyDown(int& KeyCode, int) { notandaLykill(*txtIUppruni, *txtPNafnUpp, KeyCode); }

void frmSenda::txtINyrNot_KeyDown(int& KeyCode, int) {
    const char* names[] = {"txtINyrNot_KeyDown-Return", "txtINyrNot_KeyDown-PgDn", "txtINyrNot_KeyDown-PgUp"};
    // Worked out before notandaLykill is called, since that may set KeyCode to 0. Other keys give
    // -1 and log no name.
    const int i = KeyCode == adapters::vbkey::Return ? 0 : KeyCode == adapters::vbkey::PageDown ? 1
                : KeyCode == adapters::vbkey::PageUp ? 2 : -1;
    if (i >= 0) core::SkrifaLogg(QString::fromUtf8(names[i]));
    notandaLykill(*txtINyrNot, *txtPNafnMott, KeyCode);
    core::SkrifaLogg(QStringLiteral("txtINyrNot_KeyDown líkur"));
}

// Works in a fixed order: the right to receive, the group question, the change of origin, and last
// the transfer itself. The early returns before the transfer leave the window open for another
// try, apart from the one that goes through ljuka.
void frmSenda::butStadfesta_Click() {
    const QString landnr = txtPLandnr->Tag();
    const QString mottakandi = txtINyrNot->Text();
    const QString uppruni = txtIUppruni->Text();
    // the right is the recipient's, or the origin user's when no recipient is given; the refusal names him
    const QString athugadur = txtINyrNot->Value() != 0 ? mottakandi : uppruni;
    if (core::AthugaRettindi(athugadur.toInt(), QStringLiteral("AFHENDA_QVR"), kRettindi, landnr) == 0) {
        core::BirtaBodBox(QStringLiteral("Notandi ") + core::FaNotanda(core::raw(athugadur)) +
                          QStringLiteral(" ekki með vinnugrunnsréttindi fyrir landeignina"));
        return;
    }
    // A parcel for which FaHop answers true brings up the group question first, and a true result
    // from that ends the command with nothing sent.
    if (FaHop(landnr + QStringLiteral(";0;"), false, false)) {
        bool svar = false;
        core::ListiSafn safn = core::colListi();
        if (SpyrjaUmHopadgerd(landnr + QStringLiteral(";1;"), false, svar, safn)) return;
    }
    const bool merkt = chkuppruni->Value() == 1;
    if (hefurRett("SENDA_NOTENDA")) {
        // The tick asks for the origin to be changed on all the user's records, which means
        // nothing while the origin box still holds the starting number, so the clerk is sent back
        // to that box.
        if (merkt && uppruni == m_hafi) {
            core::BirtaBodBox(QStringLiteral("Hakað við að breyta uppruna en uppruna hefur ekki verið breytt"), kUpphropun);
            txtIUppruni->SetFocus();
            return;
        }
        if (uppruni != m_hafi) {
            int rc = 0;
            // Ticked, request 875 moves everything from the old origin user and names both the new
            // origin and the recipient, after a yes to the question. Unticked, request 406 changes
            // the origin of this one parcel only.
            if (merkt) {
                const QString spurning = QStringLiteral("Færa allt sem er í vinnugrunni og upprunnið hjá ") + m_hafi +
                                         QStringLiteral(" í vinnugrunn hjá ") + mottakandi +
                                         QStringLiteral(" og í uppruna hjá ") + uppruni;
                if (core::BirtaBodBox(spurning, kJaNei, QStringLiteral("Breyta uppruna og setja í vinnugrunn annars")) != kJa)
                    return;
                rc = core::SendaBeidni(kFlytjaVinnugrunnNotanda,
                                       core::RequestText{core::number(core::session().gNotandaNr), core::raw(m_hafi),
                                                         core::raw(uppruni), core::raw(mottakandi)},
                                       0);
            } else {
                rc = core::SendaBeidni(kBreytaUpprunaNotanda,
                                       core::RequestText{core::raw(m_hafi), core::raw(uppruni), core::raw(landnr)}, 0);
            }
            if (rc == 0) {
                core::BirtaBodBox(QStringLiteral("Búið að breyta uppruna"));
                // With the recipient unchanged the new origin was the whole job, so the window
                // closes here. Otherwise the transfer below is still considered.
                if (mottakandi == m_mottakandi) {
                    core::session().gGrunnur = 0;
                    ljuka();
                    return;
                }
            }
        }
    }
    // the remark is shown as it goes: cleaned, then trimmed
    const core::Field typedAth = core::typed(fpAth->Text());
    fpAth->setText(typedAth.text());
    core::Field ath = typedAth.trimmed();
    // A transfer is left only when the recipient differs from the one at activation. With the box
    // ticked, request 875 has already carried the recipient, so nothing is sent here either.
    if (merkt || mottakandi == m_mottakandi) return;
    // A remark of exactly 255 characters still goes in the request. One of 256 is first written by
    // skrifalangan, and the request then carries the word LANGUR in its place; if the writing
    // fails, nothing is sent.
    if (ath.text().size() > kLangurTexti) {
        if (!core::skrifalangan(core::RequestText::bare({ath}))) return;
        ath = core::raw(QStringLiteral("LANGUR"));
    }
    // the numbers are number boxes
    const core::RequestText texti{core::raw(txtINotId->Text()), core::raw(landnr), core::raw(mottakandi), ath};
    // The fields go in the order sender, parcel, recipient, remark. On failure the message is
    // shown and the window stays open with its contents.
    if (core::SendaBeidni(kFlytjaGogn, texti, 0) != 0) {
        core::SynaSkilabod(kGognEkkiSend);
        return;
    }
    core::BirtaBodBox(QStringLiteral("Búið að flytja gögn"));
    ljuka();
}

// Shared ending for a change of origin alone and for a full transfer. The property list is told
// first if it exists, then gGrunnur is set to 0 before the list is fetched again, so that the
// fetch runs with that value. The parcel fetched is the session's gLandnr, not the Tag used for
// the transfer. Unload comes last, when the window is no longer needed.
void frmSenda::ljuka() {
    core::SynaGrunn(QStringLiteral("Matsgrunnur"));
    if (Matshlutalisti* listi = frmVMhl()) listi->synaUtanVinnugrunns();
    core::session().gGrunnur = 0;
    kallaFaMatshlutalista(core::session().gLandnr, 0, false);
    Unload();
}

void frmSenda::butTilbaka_Click() { Unload(); }

}  // namespace search
