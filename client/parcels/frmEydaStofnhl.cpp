/*
 * Removes a parcel through numbered server requests, either by deleting it outright or by sending
 * a deletion notice or mark. Both buttons start with the same input check and build the same
 * request text from the parcel number in the label's tag, the chosen reason and the explanation.
 * The delete path may first open the delivery window, which can destroy this window, so later
 * steps use a guarded pointer and local copies. The notice path first looks for other parcels in
 * the group that are still unconfirmed, then asks the server to check the deletion before it
 * writes anything.
 */
#include "frmEydaStofnhl.h"

#include "krokar.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmVilla.h"
#include "lodastada.h"
#include "matshlutalistaskil.h"
#include "modHopvinnsla.h"
#include "session.h"
#include "settingsfiles.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vinnsla.h"

#include <QPointer>

namespace parcels {
namespace {

// The numbers below are of different kinds: first the request numbers for SendaBeidni, then a
// reply code (99), an action code for SkraAdgerd, message numbers for SynaSkilabod and the mode
// passed to the delivery window.
constexpr int kEydaLandeignUrVinnugrunni = 665;
constexpr int kAthugaEydingu = 768;
constexpr int kMerkjaLandeign = 685;
constexpr int kAfhendaLandeign = 257;
constexpr int kSaekjaUppruna = 785;
constexpr int kSaekjaStofnadarLandeignir = 546;
constexpr int kLagaStaerd = 99;
constexpr int kAdgerdLagaStaerd = 304;
constexpr int kSkilabodSvars = 105;
constexpr int kFaerslaEydd = 111;
constexpr int kGognEkkiSend = 128;
constexpr int kStadfestaHam = 3;
const QString kNl = QStringLiteral("\r\n");

}  // namespace

// "12:Sala:hluti" gives code "12", reason "Sala:hluti" and svid "Sala": the reason keeps later
// colons, svid ends at the second one. The code is not trimmed.
Eydingarastaeda lesaAstaedu(const QString& entry) {
    const qsizetype p = entry.indexOf(u':');
    if (p < 0) return {QStringLiteral("99"), entry.trimmed(), QString()};
    return {entry.left(p), entry.mid(p + 1).trimmed(), core::SaekjaSvid(entry, 2, QStringLiteral(":"))};
}

core::RequestText eydingartexti(const QString& landnr, int notandi, const Eydingarastaeda& a, const QString& nanar) {
    // Reason and explanation are joined before typed() so that they travel as one field, not two.
    return core::RequestText{core::raw(landnr), core::number(notandi), core::raw(a.kodi), core::typed(a.astaeda + u' ' + nanar)};
}

frmEydaStofnhl* frmEydaStofnhl::instance() { return adapters::globalForm<frmEydaStofnhl>().get(); }
frmEydaStofnhl* frmEydaStofnhl::ifLoaded() { return adapters::globalForm<frmEydaStofnhl>().ifLoaded(); }

frmEydaStofnhl::frmEydaStofnhl(QWidget* parent) : adapters::VbForm(QStringLiteral("frmEydaStofnhl"), parent) {
    setTag(QStringLiteral("vg"));
    Label1 = adapters::named(
        new adapters::VbLabel(QStringLiteral("Eyða stofnhluta, þ.e. landeign ásamt heiti og eiganda og umráðanda."), this),
        QStringLiteral("Label1"));
    // Both labels carry the same name and are told apart by their index in the array, 0 and 1.
    Label2.add(adapters::named(new adapters::VbLabel(QStringLiteral("Skýringartextar : "), this), QStringLiteral("Label2")), 0);
    Label2.add(adapters::named(new adapters::VbLabel(QStringLiteral("Nánar              : "), this), QStringLiteral("Label2")), 1);
    lbLandnr = adapters::named(new adapters::VbLabel(QString(), this), QStringLiteral("lbLandnr"));
    sprStofnhl = adapters::named(new adapters::SpreadGrid(this), QStringLiteral("sprStofnhl"));
    adapters::SpreadGrid& g = *sprStofnhl;
    g.setMaxCols(6);
    g.setMaxRows(500);
    g.setRowHidden(0, true);   // no header row
    g.setColHidden(0, true);   // no row numbers
    // One width for each of the six columns; the grid counts columns from 1 and the array from 0.
    const double widths[] = {5.87, 8.62, 22, 9.75, 8.62, 8.87};
    for (int c = 1; c <= 6; ++c) g.setColWidth(c, widths[c - 1]);
    cmbDelSkyr = adapters::named(new adapters::VbCombo(this, 2), QStringLiteral("cmbDelSkyr"));
    txtNanar = adapters::named(new adapters::VbTextBox(this), QStringLiteral("txtNanar"));
    butEyda = adapters::named(new adapters::VbButton(QStringLiteral("&Eyða"), this), QStringLiteral("butEyda"));
    butTilkSysl = adapters::named(new adapters::VbButton(QStringLiteral("&Tilkynna sýslum. eyðingu"), this),
                                  QStringLiteral("butTilkSysl"));
    butTilbaka = adapters::named(new adapters::VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("butTilbaka"));

    adapters::Move(Label1, 120, 120, 7800, 255);
    adapters::Move(lbLandnr, 120, 420, 3000, 255);
    adapters::Move(sprStofnhl, 120, 720, 9000, 2400);
    adapters::Move(Label2(0), 120, 3270, 1700, 255);
    adapters::Move(cmbDelSkyr, 1900, 3240, 7220, 315);
    adapters::Move(Label2(1), 120, 3690, 1700, 255);
    adapters::Move(txtNanar, 1900, 3660, 7220, 315);
    adapters::Move(butEyda, 3000, 4200, 1300, 375);
    adapters::Move(butTilkSysl, 4400, 4200, 3100, 375);
    adapters::Move(butTilbaka, 7620, 4200, 1500, 375);
    adapters::setWidth(this, 9480);
    adapters::setHeight(this, 5100);

    connect(butEyda, &adapters::VbButton::Click, this, [this] { vb::handler([&] { butEyda_Click(); }); });
    connect(butTilkSysl, &adapters::VbButton::Click, this, [this] { vb::handler([&] { butTilkSysl_Click(); }); });
    connect(butTilbaka, &adapters::VbButton::Click, this, [this] { vb::handler([&] { butTilbaka_Click(); }); });
}

void frmEydaStofnhl::Form_Load() {
    core::SynaForm(this);
    sprStofnhl->setShadowColor(core::session().gSkuggalitur);
}

// Shared gate of both buttons: the first check that fails shows its message and stops the action,
// and nothing has been sent by then.
bool frmEydaStofnhl::athugaInnslatt() {
    // The index is -1 when nothing is chosen, so this test must come before ItemData(i) is read.
    const int i = cmbDelSkyr->ListIndex();
    if (i < 0) {
        core::BirtaBodBox(QStringLiteral("Vantar að velja skýringu"));
        return false;
    }
    // The text is trimmed first, so an explanation of spaces counts as missing.
    if (cmbDelSkyr->ItemData(i) == 1 && txtNanar->Text().trimmed().isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Vantar nánari skýringu"));
        return false;
    }
    // The arguments are column, then row: this is column 1 of row 2.
    if (sprStofnhl->GetText(1, 2).trimmed().isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Fann ekki landeignanúmer"));
        return false;
    }
    return true;
}

void frmEydaStofnhl::butEyda_Click() {
    if (!athugaInnslatt()) return;
    vb::Steps steps(vb::passOver);
    const QString landnr = lbLandnr->Tag();
    // The request text is built now, while the controls exist; sending it later needs nothing from
    // the window.
    const core::RequestText t = eydingartexti(landnr, core::session().gNotandaNr, lesaAstaedu(cmbDelSkyr->Text()),
                                              txtNanar->Text().trimmed());
    bool adeinsIVinnugrunni = false;
    // An empty answer counts as false, so a parcel whose state could not be established still goes
    // through the confirmation.
    steps.run([&] { adeinsIVinnugrunni = core::AthugaAdeinsIVinnugrunni(core::RequestText{core::raw(landnr)}).value_or(false); });
    // A completed confirmation unloads this window, which it does only while the flag is set, and the
    // delivery window's modal loop deletes it: the deletion then goes on without the window.
    QPointer<frmEydaStofnhl> self(this);
    // A parcel found only in the work database skips the confirmation, even when the flag is set.
    if (VerdurAdStadfesta && !adeinsIVinnugrunni) {
        steps.run([&] {
            if (!core::StillaAfhendaMyndHook()) return core::ekkiTengt("StillaAfhendaMynd");
            core::StillaAfhendaMyndHook()(landnr, sprStofnhl->GetText(3, 2), core::FaHeitiSveitarfelags(landnr, QStringLiteral("L")),
                                          kStadfestaHam, lbLandnr->Caption());
        });
        // self is tested first because the flag is a member. If the window lives and the flag was
        // cleared by the delivery window, this click deletes nothing and the button is disabled.
        // If the window is gone, the flow goes on to the deletion request.
        if (self && !VerdurAdStadfesta) {
            butEyda->setEnabled(false);
            return;
        }
    }
    if (self) VerdurAdStadfesta = false;
    QString uppruni;
    bool lagaStaerd = false;
    // Calling a member is allowed here because this flag is true only when the delivery window was
    // skipped, so it cannot have deleted this object. The call fills uppruni and lagaStaerd for
    // the steps after the deletion.
    if (adeinsIVinnugrunni) steps.run([&] { SynaUpprunaLandeignar(landnr, uppruni, lagaStaerd); });
    // A refusal ends here with the server's message and without an unload, so the user can try
    // again.
    if (core::SendaBeidni(kEydaLandeignUrVinnugrunni, t, 0) != 0) {
        core::SynaSkilabod(kSkilabodSvars);
        return;
    }
    core::session().gLodarkall = kEydaLandeignUrVinnugrunni;
    core::SynaSkilabod(kFaerslaEydd);
    search::afhladaGlugga(QStringLiteral("frmLand"));
    steps.run([&] {
        // The window may already be gone, hence the test. What follows must use only locals and
        // free functions.
        if (self) Unload();
    });
    if (adeinsIVinnugrunni && lagaStaerd) {
        steps.run([&] {
            // The action is recorded against the origin parcel, not the deleted one, and only when
            // the lookup gave its number.
            if (!uppruni.isEmpty()) search::SkraAdgerd(uppruni + QStringLiteral(";*;"), kAdgerdLagaStaerd);
            core::BirtaBodBox(QStringLiteral("Ath að laga stærð upprunalandeignar(") + uppruni + u')');
        });
    }
    steps.run([&] {
        // A visible structure list is left through its own back handler instead of being unloaded
        // by name.
        if (!search::frmVMhlSynilegur()) return;
        if (search::Matshlutalisti* listi = search::frmVMhl()) listi->butTilbaka_Click();
    });
}

// Shows the parcel's split group and reports through the two reference arguments, which keep the
// caller's values when nothing is found. fjoldi counts the records read, including the first.
void frmEydaStofnhl::SynaUpprunaLandeignar(const QString& landnr, QString& uppruni, bool& lagaStaerd) {
    int fjoldi = 0;
    if (core::SendaBeidni(kSaekjaUppruna, core::RequestText{core::raw(landnr)}, core::session().gBeidniFlagg) == 0) {
        QString texti, seria, rec;
        while (core::getRec(rec, 256) == 0) {
            ++fjoldi;
            // The first record is the head of the group: field 2 the origin's number, field 3 the
            // series and field 4 the name. The later records are listed below it, one per line.
            if (fjoldi == 1) {
                uppruni = core::SaekjaSvid(rec, 2);
                seria = core::SaekjaSvid(rec, 3);
                const QString heiti = uppruni + u' ' + core::SaekjaSvid(rec, 4);
                // "R" in field 1 means that the head parcel was made from those listed; any other
                // value means that those listed were made from it.
                texti = core::SaekjaSvid(rec, 1) == u"R"
                            ? QStringLiteral("Landeign (") + heiti + QStringLiteral(") stofnuð úr ") + kNl
                            : QStringLiteral("Stofnaðar landeignir úr (") + heiti + u')' + kNl;
            } else {
                texti += core::SaekjaSvid(rec, 2) + u' ' + core::SaekjaSvid(rec, 3) + kNl;
            }
        }
        core::BirtaBodBox(texti, 0, QStringLiteral("Sería ") + seria);
    }
    // The head is part of the count: 3 records mean two parcels besides it, and request 546 is
    // sent; 2 records mean only one, and the closing message is shown.
    if (fjoldi > 2) {
        const int rc = core::SendaBeidni(kSaekjaStofnadarLandeignir, core::RequestText{core::raw(uppruni)}, 0);
        // Code 99 is a signal, not an error: the caller reminds the user of the origin's size once
        // the deletion has gone through.
        if (rc == kLagaStaerd) lagaStaerd = true;
        else if (rc != 0) core::SynaSkilabod(kSkilabodSvars);
        return;
    }
    core::BirtaBodBox(
        QStringLiteral("Núna er ekkert nema upprunalandeignin eftir í hópnum og því hægt að henda henni úr vinnugrunni"), 0,
        QStringLiteral("Athugið"));
}

void frmEydaStofnhl::butTilkSysl_Click() {
    if (!athugaInnslatt()) return;
    vb::Steps steps(vb::passOver);
    const QString landnr = lbLandnr->Tag();
    const Eydingarastaeda a = lesaAstaedu(cmbDelSkyr->Text());
    const QString nanar = txtNanar->Text().trimmed();
    const core::RequestText t = eydingartexti(landnr, core::session().gNotandaNr, a, nanar);
    // A return inside the step leaves only the lambda, so the decision to stop is carried out in
    // this variable.
    bool stodva = false;
    steps.run([&] {
        // Without a group there is nothing to ask, and the deletion goes on.
        if (!search::FaHop(landnr + QStringLiteral(";0;"), false, false)) return;
        bool allarStadfestar = false;
        core::ListiSafn safn = core::colListi();
        // It stops only when the question succeeds and reports that not all the parcels are
        // confirmed.
        if (search::SpyrjaUmHopadgerd(landnr + QStringLiteral(";1;"), true, allarStadfestar, safn) && !allarStadfestar) {
            core::BirtaBodBox(QStringLiteral("Það þarf að staðfesta hinar landeignirnar fyrst, áður en þessari er eytt"));
            stodva = true;
        }
    });
    if (stodva) {
        Unload();
        return;
    }
    // With a transaction already running nothing is sent, not even the check.
    if (core::session().gIVinnslu) {
        core::BirtaBodBox(QStringLiteral("Það er transaction í gangi.  Ekki hægt að halda áfram með þetta"));
    } else if (core::SendaBeidni(kAthugaEydingu, t, 0) != 0) {
        core::SynaSkilabod(kSkilabodSvars);
    } else {
        // Each branch below runs on to SkiptaUmGrunn(0). An early return added in between would
        // leave the switch in force for later requests.
        core::SkiptaUmGrunn(1);
        if (blSendaqvr) {
            // This request uses svid, not the full reason: for "12:Sala:hluti" it carries "Sala"
            // plus the explanation, whereas the other texts carry "Sala:hluti".
            const core::RequestText texti{core::number(core::session().gNotandaNr), core::raw(landnr), core::number(0),
                                          core::typed(a.svid + u' ' + nanar), core::raw(QStringLiteral("SAL")),
                                          core::raw(QStringLiteral(" "))};
            if (core::SendaBeidni(kAfhendaLandeign, texti, 1) != 0) {
                core::SynaSkilabod(kGognEkkiSend);
                // After a failure only frmLand is closed; after a success the parcel editor and
                // the structure list go too.
                search::afhladaGlugga(QStringLiteral("frmLand"));
            } else {
                for (const char* w : {"frmLand", "frmStofn2", "frmVMhl"}) search::afhladaGlugga(QString::fromLatin1(w));
            }
        } else if (core::SendaBeidni(kMerkjaLandeign, t, 0) != 0) {
            core::SynaSkilabod(kSkilabodSvars);
            search::afhladaGlugga(QStringLiteral("frmLand"));
        } else {
            core::SynaSkilabod(kFaerslaEydd);
            for (const char* w : {"frmLand", "frmStofn2", "frmVMhl"}) search::afhladaGlugga(QString::fromLatin1(w));
        }
        core::SkiptaUmGrunn(0);
    }
    // Unlike the delete button, this path closes the window even when the server refused.
    Unload();
}

void frmEydaStofnhl::butTilbaka_Click() { Unload(); }

}  // namespace parcels
