/*
 * Runs the server's validation of a parcel, lists the findings in the error window and settles
 * which of its two confirm buttons can be pressed. Villuleit reads the findings record by record,
 * baetaVidLinu turns them into rows and counts the errors, and the structure parts are then
 * compared. From there the button state itself carries the decision: later steps read what earlier
 * ones left enabled and shift or withdraw it, so reordering them changes the outcome.
 */
#include "villuleit.h"

#include "beidni.h"
#include "flokkar.h"
#include "formroutines.h"
#include "frmVilla.h"
#include "keyedlistview.h"
#include "keyedtreeview.h"
#include "lodastada.h"
#include "messageservice.h"
#include "modHopvinnsla.h"
#include "requesttext.h"
#include "samanburdur.h"
#include "session.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbscreen.h"
#include "villulog.h"

#include <QPointer>

namespace delivery {
namespace {

constexpr int kSkyringaskra = 292;
constexpr int kStadaLodar = 311;
constexpr int kSyslumannsleid = 117;
constexpr int kStadfesting = 108;
constexpr int kStadfestSyslumanni = 305;
constexpr int kStadfestaIVistrel = 2;
constexpr int kStadfestaTilSyslumanns = 5;
// These colour numbers keep red in the lowest byte and blue in the third, so pure blue is 255 *
// 65536 = 16711680.
constexpr long kRautt = 255;          // RGB 255, 0, 0
constexpr long kBlatt = 16711680;     // RGB 0, 0, 255
const QString kFjogurBil = QStringLiteral("    ");

// A failure inside the run: the normal pointer first, then the plain box, and the run goes on.
void tilkynnaVillu(const vb::Error& e) {
    core::FelaStundaglas();
    vb::report(e);
}

// The key follows the row count, V rows included: after K1 and V1 the next key is K3. It stays
// unique as long as rows are added and none is taken out singly, because the count then never
// returns to an earlier value.
QString naestiLykill(adapters::KeyedListView& listi) {
    return QStringLiteral("K") + QString::number(listi.listItems().Count() + 1);
}

// One findings line into the list; the number of error lines so far is villur.
void baetaVidLinu(adapters::KeyedListView& listi, const QString& tegund, QString texti, int& villur) {
    adapters::ListItems& items = listi.listItems();
    if (tegund == u"A" || tegund == u"B" || tegund == u"V") texti.replace(u'\t', kFjogurBil);
    if (tegund == u"V") {
        ++villur;
        // Error rows are numbered by villur, giving V1, V2 and so on apart from the K keys; the
        // final count later bars confirmation.
        items.Add(0, QStringLiteral("V") + QString::number(villur), texti)->setForeColor(kRautt);
        return;
    }
    // A heading gets a blank row above it unless the list holds at most one row. The blank takes
    // its own key first, so with four rows present it becomes K5 and the heading K6.
    if (tegund == u"C" && items.Count() > 1) items.Add(0, naestiLykill(listi), QStringLiteral(" "));
    adapters::ListItem* lina = items.Add(0, naestiLykill(listi), texti);
    if (tegund == u"B") lina->setForeColor(kBlatt);
    else if (tegund == u"C") lina->setBold(true);
}

void stilla(adapters::VbButton* b, bool synilegur, bool virkur) {
    adapters::setVisible(b, synilegur);
    adapters::setEnabled(b, virkur);
}

// The class window until a class is chosen; "" when it has none to offer (it unloaded itself) or the
// user closed it by its close box: the close box is the way out, so it is not offered again.
QString veljaFlokk(const QString& lykill) {
    for (;;) {
        // The window can be gone after SaekjaFlokka or after the modal Show; QPointer turns null
        // when its object is deleted, and the checks after both calls rely on that.
        QPointer<core::frmFlokkar> f = core::frmFlokkar::instance();
        f->gstLandnr = lykill;
        f->allir = true;
        f->SaekjaFlokka();
        if (!f || !f->isLoaded()) return {};
        f->Show(1);
        adapters::doEvents();
        const bool closed = !f || !f->isLoaded();
        if (!closed)
            if (adapters::TreeNode* n = f->Flokkview->SelectedItem()) return n->Text();
        adapters::messages().beep();
        core::SetjaStodu(QStringLiteral("Vantar flokkun á afhendingu"));
        if (closed) return {};
    }
}

// The parcel's group number from its state record; 0 when it has none or cannot be read.
long hopnumer(const QString& lykill) {
    if (core::SendaBeidni(kStadaLodar, core::RequestText{core::raw(lykill)}, core::session().gBeidniFlagg) != 0) return 0;
    QString faersla;
    if (core::getRec(faersla, 256) != 0) return 0;
    const QString svid = core::SaekjaSvid(faersla, 6);
    bool ok = false;
    // An empty or non-numeric field leaves ok false and gives 0, the same answer as a zero or
    // negative number.
    const long hopur = svid.toLong(&ok);
    return ok && hopur > 0 ? hopur : 0;
}

// True when a parcel of the parcel's group has its confirmation to the district commissioner pending.
bool hopurBidurSyslumanns(const QString& lykill) {
    const long hopur = hopnumer(lykill);
    if (hopur <= 0) return false;
    core::colListi safn;
    search::SaekjaHoplandeignir(QString::number(hopur), safn);
    const bool syna = false;
    // The first field of a list entry is taken as the parcel key. The search ends at the first
    // hit, so the rest of the group costs no further checks.
    for (const core::clsListi& l : safn)
        if (search::AthugaAdgerdir(core::SaekjaSvid(l.Gildi, 1) + u';', kStadfestSyslumanni, syna)) return true;
    return false;
}

}  // namespace

void Villuleit(const QString& lykill, const QString& birtLandnr) {
    core::Session& s = core::session();
    core::showProgress(QStringLiteral("Villuleit í gangi...."));
    if (core::SendaBeidni(kSkyringaskra, core::RequestText{core::number(s.gNotandaNr), core::raw(lykill)}, s.gBeidniFlagg) != 0) {
        adapters::messages().msgBox(QStringLiteral("Villa: ") + QString::number(core::returnCode(s.gSvarhaus)) +
                                        QStringLiteral(" lesa skýringaskrá"),
                                    0, QString());
        return;
    }
    vb::Steps steps(tilkynnaVillu);
    QString faersla;
    // The first record is read ahead of the loop, which ends on a non-zero read or on a record
    // that starts with &&&.
    int lesid = core::getRec(faersla, 350);
    int villur = 0;

    core::frmVilla* v = core::villulisti();
    // the class window's round of events comes before the error window's buttons are set: they wait
    adapters::CommandRun run(*v);
    adapters::VbButton* vistrel = v->butBod(kStadfestaIVistrel);
    adapters::VbButton* syslumadur = v->butBod(kStadfestaTilSyslumanns);
    adapters::KeyedListView& listi = *v->Lstvilla;
    steps.run([&] {
        v->setCaption(birtLandnr + QStringLiteral(" - Villuleit"));
        adapters::setVisible(vistrel, true);
        listi.setTag(QString());
        listi.listItems().Clear();
        v->lbLandnr->setTag(lykill);
        v->lbLandnr->setCaption(birtLandnr);
    });
    while (lesid == 0 && !faersla.startsWith(QLatin1String("&&&"))) {
        steps.run([&] { baetaVidLinu(listi, vb::Trim(core::SaekjaSvid(faersla, 1)), core::SaekjaSvid(faersla, 2), villur); });
        // The read stands outside the guarded step, so a line that fails to be added cannot keep
        // the loop from moving on.
        lesid = core::getRec(faersla, 350);
    }

    core::showProgress(QStringLiteral("Ath. stofnhlutabreytingar"));
    steps.run([&] { v->Show(); });
    core::SynaStundaglas(v);
    bool munur = false;
    steps.run([&] {
        qint16 hljodlaust = 0;
        munur = core::BeraSamanStofnhluta(&listi, lykill, hljodlaust) != 0;
    });

    steps.run([&] {
        // With errors neither button is enabled; with no errors and no difference in the structure
        // parts vistrel is. A difference without errors leaves it to chkThinglyst: 1 enables
        // syslumadur, 0 enables vistrel, and another value is listed as an SQLCODE with both
        // buttons off.
        if (villur > 0 || !munur) {
            adapters::setEnabled(vistrel, villur == 0);
            stilla(syslumadur, false, false);
            return;
        }
        const int thinglyst = core::chkThinglyst(lykill);
        if (thinglyst == 1) {
            adapters::setEnabled(vistrel, false);
            stilla(syslumadur, true, true);
        } else if (thinglyst == 0) {
            adapters::setEnabled(vistrel, true);
            stilla(syslumadur, false, false);
        } else {
            listi.listItems().Add(0, naestiLykill(listi),
                                  QStringLiteral("chkThinglyst skilar villu SQLCODE = ") + QString::number(thinglyst));
            adapters::setEnabled(vistrel, false);
            stilla(syslumadur, false, false);
        }
    });
    v->repaint();
    core::SetjaStodu(QString());

    bool lokid = false;
    if (adapters::Enabled(vistrel)) {
        // A check that could not be made counts as open: the request layer has said why.
        if (core::AthugaLokun()) {
            core::SetjaStodu(QStringLiteral("Lokað er fyrir staðfestingar sem stendur"));
            adapters::setEnabled(vistrel, false);
            core::FelaStundaglas(v);
            return;
        }
        QString flokkur;
        steps.run([&] { flokkur = veljaFlokk(lykill); });
        if (flokkur.isEmpty()) {
            // No class can be offered: nothing may be confirmed.
            adapters::setEnabled(vistrel, false);
            stilla(syslumadur, false, false);
            lokid = true;
        } else {
            const QString kodi = flokkur.left(3);
            // The first three letters decide: a class starting with ESK, SAF or NYL moves the
            // confirmation from vistrel to syslumadur.
            if (kodi == u"ESK" || kodi == u"SAF" || kodi == u"NYL") {
                adapters::setEnabled(vistrel, false);
                stilla(syslumadur, true, true);
            }
            // The group is looked up when the class has not already moved the confirmation;
            // otherwise the result would be the same and the requests are spared.
            if (!adapters::Enabled(syslumadur))
                steps.run([&] {
                    if (!hopurBidurSyslumanns(lykill)) return;
                    adapters::setEnabled(vistrel, false);
                    stilla(syslumadur, true, true);
                });
        }
    }
    if (!lokid) {
        if (adapters::Enabled(syslumadur)) {
            // The button goes off before the request and comes back on a 0 answer alone, so an
            // error thrown inside the step also leaves it off.
            adapters::setEnabled(syslumadur, false);
            steps.run([&] {
                if (core::SendaBeidni(kSyslumannsleid,
                                      core::RequestText{core::number(s.gNotandaNr), core::raw(lykill), core::raw(QStringLiteral("ERR"))},
                                      0) != 0)
                    core::SaekjaVillulog(lykill, QStringLiteral("%"), kStadfesting);
                else
                    adapters::setEnabled(syslumadur, true);
            });
        }
        steps.run([&] {
            // Comes last because a true answer overrides what was decided above and disables both
            // buttons.
            if (search::SpyrjaUmAdgerdir(lykill + u';', false, true)) {
                adapters::setEnabled(syslumadur, false);
                adapters::setEnabled(vistrel, false);
            }
        });
    }
    // The enabled confirm button lies over the other.
    if (adapters::Enabled(syslumadur)) syslumadur->raise();
    else vistrel->raise();
    core::FelaStundaglas(v);
}

}  // namespace delivery
