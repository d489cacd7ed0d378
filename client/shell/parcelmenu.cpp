// The commands of the parcel list's popup menu that this part of the program carries, and the filter
// submenu. They act on the active row of the parcel list's grid.
#include "matmenus.h"

#include "krokar.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "flokkar.h"
#include "formroutines.h"
#include "frmSia.h"
#include "frmSiaEmnr.h"
#include "frmSiaLod.h"
#include "frmSiaSvfn.h"
#include "frmSiaTeg.h"
#include "keyedtreeview.h"
#include "landeignalisti.h"
#include "lodastada.h"
#include "settingsfiles.h"
#include "landeignalisti.h"
#include "frmVilla.h"
#include "frmByggSkjol.h"
#include "frmVMhl.h"
#include "frmVidhengi.h"
#include "frmskjalalisti.h"
#include "spreadgrid.h"
#include "fpedit.h"
#include "vbcontrols.h"
#include "mat.h"
#include "messageservice.h"
#include "session.h"
#include "shellstate.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vbcompat.h"
#include "vberror.h"
#include "vbform.h"
#include "wholenumber.h"

#include <QUrl>

namespace shell {
namespace {

constexpr int kBidskraSyslumanns = 876;
constexpr int kAlreadyInWork = 88;
constexpr int kHeitiLandeignar = 654;
constexpr int kHeitiUpprunalands = 189;
// The message box's answer for Retry; veljaFlokk treats any other answer as giving up.
constexpr int kRetry = 4;

// The parcel number is appended straight after this, so the text has to end with the equals sign.
const QString kSkjalaleit = QStringLiteral("searchItem=2&searchValue=");

// The parcel's address-name number: the first 7 characters of field 1 of the request's one record (the
// server sends no end record after it); "0" when the request fails or sends no record.
QString heitisnumer(int request, const core::RequestText& texti) {
    // A failed request and a missing record both end as "0", the value mnuLoftmynd_Click compares
    // with to decide whether to try its second request.
    if (core::SendaBeidni(request, texti, 1) != 0) return QStringLiteral("0");
    QString record;
    if (core::getRec(record, 220) != 0) return QStringLiteral("0");
    return vb::Left(core::SaekjaSvid(record, 1), 7);
}

// The class chosen in the work classification window, "" when none; nullopt when the user gave up.
std::optional<QString> veljaFlokk(const QString& landnr) {
    // Each turn sets the parcel and mode again and fetches the classes anew before showing the
    // window, because the user may have closed it in the turn before. The loop ends only with a
    // chosen class or a refusal to retry, so a returned class is never empty.
    for (;;) {
        core::frmFlokkar* f = core::frmFlokkar::instance();
        f->gstLandnr = landnr;
        f->Hamur = 1;
        f->SaekjaFlokka();
        // Show(1) is modal, so the selection below is read after the user has finished. The window
        // is looked up again with ifLoaded because it may be unloaded by then; in that case the
        // class stays empty and the retry question follows.
        if (f->isLoaded()) f->Show(1);
        QString flokkur;
        // Only the part of the node's text before the first colon is the class: "A1: text" gives
        // "A1".
        if (core::frmFlokkar* shown = core::frmFlokkar::ifLoaded())
            if (adapters::TreeNode* node = shown->Flokkview->SelectedItem())
                flokkur = core::SaekjaSvid(node->Text(), 1, QStringLiteral(":"));
        if (!flokkur.isEmpty()) {
            if (core::frmFlokkar* open = core::frmFlokkar::ifLoaded()) open->Unload();
            return flokkur;
        }
        // Button set 5 is Retry and Cancel. Cancelling returns nullopt, on which
        // mnuBaetaIBidskra_Click stops without sending anything.
        if (core::BirtaBodBox(QStringLiteral("Ekki leyfilegur flokkur valinn. Velja aftur?"), 5) != kRetry) {
            if (core::frmFlokkar* open = core::frmFlokkar::ifLoaded()) open->Unload();
            return std::nullopt;
        }
    }
}

void opnaIVafra(const QString& address) {
    if (Mat* mat = Mat::instance()) mat->OpnaIVafra(address);
}

}  // namespace

void MatMenus::mnuAthVinnugrunn_Click() {
    const QString landnr = search::lesaLandeignarlinu().landnr.trimmed();
    if (landnr.isEmpty()) return;
    core::AthugaLodStodu(core::FjarlaegjaForstaf(landnr), true);
}

// Rejecting is done by a hook set elsewhere; this handler gathers the row's values, asks when
// needed, and refreshes the list according to the flag gFravisad.
void MatMenus::mnuFravisa_Click() {
    core::Session& s = core::session();
    const search::ValinLandeign lina = search::lesaLandeignarlinu();
    QString landnr = core::FjarlaegjaForstaf(lina.landnr);
    // Cleared before the hook can run, since a true value left from an earlier rejection would
    // refresh the list although nothing was rejected this time.
    s.gFravisad = false;
    // The origin user of the work is asked before rejecting his own work.
    const std::optional<int> hafi = core::AthugaLodStodu(landnr, false, true);
    // No value means the state check gave no user number to compare, so the command stops here.
    if (!hafi) return;
    // The question appears only when the returned number is the current user's own. Button set 4
    // is Yes and No, and 7 is the answer No.
    if (*hafi == s.gNotandaNr &&
        core::BirtaBodBox(QStringLiteral("Þú ert upprunaaðli ætlar þú samt að frávísa?"), 4) == 7)
        return;
    if (core::StillaAfhendaMyndHook())
        core::StillaAfhendaMyndHook()(landnr, lina.heiti, lina.sveitarfelag, 4, lina.birtLandnr);
    else
        core::ekkiTengt("StillaAfhendaMynd");
    if (s.gFravisad) search::UppfaeraLandeignalista(landnr);
}

void MatMenus::mnuBaetaIBidskra_Click() {
    const QString c18 = search::lesaLandeignarlinu().landnr;
    if (c18.isEmpty()) return;
    const QString landnr = core::FjarlaegjaForstaf(c18);
    const std::optional<QString> flokkur = veljaFlokk(landnr);
    if (!flokkur) return;
    // The order is the parcel number without its prefix, the user's number, then the class.
    const core::RequestText texti{core::raw(landnr), core::number(core::session().gNotandaNr), core::raw(*flokkur)};
    const int result = core::SendaBeidni(kBidskraSyslumanns, texti, 0);
    // This code has its own message, so it is tested before the general non-zero case, which would
    // otherwise report it as an error.
    if (result == kAlreadyInWork)
        core::BirtaBodBox(QStringLiteral("Landeign þegar í vinnugrunni"), 0);
    else if (result != 0)
        core::BirtaBodBox(QStringLiteral("Villa við að setja landeign í biðskrá sýslumanns"), 48);
    else
        core::BirtaBodBox(QStringLiteral("Landeign ") + landnr + QStringLiteral(" sett í biðskrá sýslumanns"), 0);
}

void MatMenus::mnuLoftmynd_Click() {
    const core::RequestText texti{core::raw(core::FjarlaegjaForstaf(search::lesaLandeignarlinu().landnr))};
    QString numer = heitisnumer(kHeitiLandeignar, texti);
    // The second request takes the same text and is sent only when the first gave "0"; the message
    // below therefore means that both came back without a number.
    if (numer == u"0") numer = heitisnumer(kHeitiUpprunalands, texti);
    if (numer == u"0") {
        core::BirtaBodBox(QStringLiteral("Heitisnúmer finnst ekki"), 0);
        return;
    }
    opnaIVafra(shellState().gLoftmyndaSlod + numer);
}

void MatMenus::mnuSaekjaTeikn_Click() {
    const search::ValinLandeign lina = search::lesaLandeignarlinu();
    // An error inside the steps is passed over rather than reported, leaving ok false. That and a
    // missing setting, which leaves the address empty, lead to the same message below.
    vb::Steps steps(vb::passOver);
    QString address;
    const bool ok = steps.run([&] {
        const int landnr = core::wholeNumber32(core::FjarlaegjaForstaf(lina.landnr));
        // The setting's name is the first 4 characters of the row's svfnb, so "1234 abc" looks up
        // "1234".
        const QString tenging = core::SaekjaStillingu(vb::Left(lina.svfnb, 4));
        if (tenging.isEmpty()) return;
        // The setting holds the text before and after the number as two fields: with fields "x="
        // and "&y", parcel 123 gives "x=123&y". Going through an integer also drops leading zeros.
        address = core::SaekjaSvid(tenging, 1) + QString::number(landnr) + core::SaekjaSvid(tenging, 2);
    });
    if (!ok || address.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Gat ekki sótt teikningar"), 0);
        return;
    }
    opnaIVafra(address);
}

void MatMenus::mnuSkodaVidhengi_Click() {
    const search::ValinLandeign lina = search::lesaLandeignarlinu();
    // Both tests are needed: the row must be flagged iBili, and its number must not be blank.
    if (!lina.iBili || vb::Trim(lina.landnr).isEmpty()) return;
    const QString landnr = core::FjarlaegjaForstaf(vb::Trim(lina.landnr));
    const QString base = core::SaekjaStillingu(QStringLiteral("Skjalasafn"));
    QString address;
    // Three cases: no setting uses the built-in archive address, a setting without a scheme gets
    // "https:" in front and so has to begin with two slashes itself, and one starting with "http"
    // is used unchanged. The search text and parcel number follow in all three.
    if (base.isEmpty())
        address = web::sjalfgefidSkjalasafn() + kSkjalaleit + landnr;
    else if (!base.startsWith(QLatin1String("http")))
        address = QStringLiteral("https:") + base + kSkjalaleit + landnr;
    else
        address = base + kSkjalaleit + landnr;
    adapters::openUrlOrSay(QUrl(address));
}

void MatMenus::mnuSetjaInnVidhengi_Click() {
    const search::ValinLandeign lina = search::lesaLandeignarlinu();
    if (!lina.iBili) {
        core::BirtaBodBox(QStringLiteral("Vantar að velja línu"), 0);
        return;
    }
    if (vb::Trim(lina.landnr).isEmpty()) return;
    web::frmVidhengi* f = web::frmVidhengi::instance();
    // The fields are filled before the modal Show at the end, which does not return until the
    // window is closed.
    f->txtLandnr->setText(core::FjarlaegjaForstaf(vb::Trim(lina.landnr)));
    f->lbleign->setCaption(lina.heiti);
    // The text from column 1 of the active row in frmVMhl is carried over only in this mode and
    // while that window is loaded; otherwise txtmhlnr is left untouched.
    if (core::session().gValmyndarkall == 2)
        if (structurelist::frmVMhl* mhl = structurelist::frmVMhl::ifLoaded())
            f->txtmhlnr->setText(mhl->sprVMhl->GetText(1, mhl->sprVMhl->ActiveRow()));
    core::MidjaForm(f);
    f->Show(1);
}

void MatMenus::mnuSkraTeiknESK_Click() {
    const search::ValinLandeign lina = search::lesaLandeignarlinu();
    if (!lina.iBili || vb::Trim(lina.landnr).isEmpty()) return;
    const QString landnr = core::FjarlaegjaForstaf(vb::Trim(lina.landnr));
    // The number is passed twice without its prefix and once exactly as it stands in the row.
    web::frmByggSkjol::opna(landnr, landnr, lina.landnr, core::session().gRettTeikn);
}

void MatMenus::mnuskodaskonnud_Click() {
    const search::ValinLandeign lina = search::lesaLandeignarlinu();
    // Unlike the attachment commands above, this one does not look at iBili; a non-blank number is
    // enough.
    if (vb::Trim(lina.landnr).isEmpty()) return;
    web::frmskjalalisti::saekjaskjol(core::FjarlaegjaForstaf(vb::Trim(lina.landnr)), QStringLiteral("L"), Mat::instance());
}

// The filter commands read nothing from the active row; each just opens its own window modally,
// and the handler returns when that window closes.
void MatMenus::mnuSiaflokka_Click() { search::frmSia::instance()->Show(1); }
void MatMenus::mnuSiaSvfn_Click() { search::frmSiaSvfn::instance()->Show(1); }
void MatMenus::mnuSiaLod_Click() { search::frmSiaLod::instance()->Show(1); }
void MatMenus::mnuTegSiur_Click() { search::frmSiaTeg::instance()->Show(1); }
void MatMenus::mnuSiaEmnr_Click() { search::frmSiaEmnr::instance()->Show(1); }

}  // namespace shell
