// The delivery window's deliver and reject actions and its fee check.
#include "frmAfhenda.h"

#include "FrmTekklisti.h"
#include "afhendingarlistar.h"
#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "fpmask.h"
#include "frmVilla.h"
#include "keyedlistview.h"
#include "krokar.h"
#include "matshlutalistaskil.h"
#include "requesttext.h"
#include "searchhooks.h"
#include "skyrslur.h"
#include "messageservice.h"
#include "modHopvinnsla.h"
#include "session.h"
#include "settingsfiles.h"
#include "skilabod.h"
#include "textroutines.h"
#include "usersettings.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbscreen.h"
#include "velja.h"
#include "vinnsla.h"

namespace delivery {
namespace {

// Numbers of server requests, down to kGjaldfaerslur.
constexpr int kStadaLodar = 311;
constexpr int kTilStofnunarBeidni = 257;
constexpr int kTilSyslumannsBeidni = 642;
constexpr int kAfhendingarstada = 732;
constexpr int kAdgerdarfaersla = 733;
constexpr int kFravisun = 897;
constexpr int kGjaldfaerslur = 410;
// The longest explanation, in characters, that travels inside a request; a longer one is sent
// ahead.
constexpr int kLangurTexti = 255;
// These three are action codes, which HreinsaAdgerd clears and SkraAdgerd registers for a parcel;
// they are not request numbers.
constexpr int kAfhent = 304;
constexpr int kStadfestSyslumanni = 305;
constexpr int kLandupplysingar = 306;
// The answer "yes" of a message box.
constexpr int kJa = 6;
const QString kRau = QStringLiteral("RAU");

// A choice in the status list: the key of its row and the text shown for it.
struct Bidrodarstada {
    const char* key;
    const char* texti;
};
constexpr Bidrodarstada kBidrod[] = {
    {"K0", "Skráning (sjálfgefið val)"},
    {"K-2", "Brunabótamat"},
    {"K-3", "Fasteignamat"},
    {"K-4", "Sett í geymslu"},
};

QString notandi() { return QString::number(core::session().gNotandaNr); }

// Commits what the road opened, or rolls it back when a step failed. A refused commit rolls itself back;
// its code is returned, for the road to tell once the windows it closes have written the status line.
std::optional<QString> ljukaEdaAfturkalla(bool ok) {
    if (ok && core::session().gIVinnslu) {
        // Given a place for the code, LjukaVinnslu shows no message of its own, which leaves the
        // telling to the caller.
        QString kodi;
        if (!core::LjukaVinnslu(1, &kodi)) return kodi;
    } else if (!ok) {
        afturkallaOpna();
    }
    // Also reached after a roll-back, so an empty result means only that no commit was refused,
    // not that something was stored.
    return std::nullopt;
}

// The queue status the user picks from the list; "0" for building officials and when nothing was picked.
QString bidrodarhluti(frmAfhenda& gluggi) {
    if (core::session().gByggingarfulltrui) return QStringLiteral("0");
    // Set before the picker opens, so that closing it without a choice leaves "0".
    gluggi.txtvalid->setText(QStringLiteral("0"));
    core::pickers().gMarkreitur = gluggi.txtvalid;
    core::frmVelja* v = core::frmVelja::instance();
    v->setCaption(QStringLiteral("Veldu afhendingarstöðu"));
    v->lstListi->columnHeaders().Add(QStringLiteral("Staða biðskrár"), 4000);
    // The texts hold Icelandic letters and are read as UTF-8; the keys are plain ASCII.
    for (const Bidrodarstada& b : kBidrod)
        v->lstListi->listItems().Add(0, QString::fromLatin1(b.key), QString::fromUtf8(b.texti));
    v->Show(1, &gluggi);
    // The picker's target is cleared once it has closed, so that it does not go on pointing at a
    // box of this window.
    core::pickers().gMarkreitur = nullptr;
    const QString valid = gluggi.txtvalid->Text();
    return valid;
}

void logga(const QString& nafn) { core::SkrifaLogg(QStringLiteral("Loka formi ") + nafn); }

// A refused step of a delivery: an open transaction is rolled back and the refusing code named, read
// before the roll-back replaces the header.
void ekkiSent() {
    core::Session& s = core::session();
    const QString kodi = s.gSvarhaus.Skilakodi;
    afturkallaOpna();
    core::SynaGognEkkiSend(kodi);
    s.gIFyllingu = false;
}

// A refused begin has told itself as a refused delivery is told: the road stops there and the window stays
// open as after one, for nothing of the road may go out without its transaction.
void beginRefused() { core::session().gIFyllingu = false; }

}  // namespace

// Makes an explanation fit for a request: 255 characters stay as they are, 256 are sent ahead by
// skrifalangan and replaced by "LANGUR". Call it just before the request that carries the text.
// The text is replaced even when sending fails, so on false the caller has lost the explanation in
// that variable and must not send the request.
bool langurTexti(QString& skyring) {
    if (skyring.size() <= kLangurTexti) return true;
    const bool sent = core::skrifalangan(core::RequestText::bare({core::typed(skyring)}));
    skyring = QStringLiteral("LANGUR");
    return sent;
}

// Writes the action record of a delivery with request 733. A long explanation must have gone
// through langurTexti first, since the text is put in as given. With medMali the session's case
// number follows as a last field.
bool skraAdgerdarfaerslu(const QString& lykill, int beidni, const QString& kodi, const QString& skyring, bool medMali) {
    // the explanation was cleaned in its box; the class is picked from the tree or is the parcel's record
    core::RequestText texti = core::RequestText{core::raw(lykill), core::raw(notandi())}.empty() << core::raw(notandi())
                              << core::number(beidni) << core::raw(kodi) << core::typed(skyring) << core::raw(kRau);
    if (medMali) texti << core::number(core::session().gMalsnumer);
    return core::SendaBeidni(kAdgerdarfaersla, texti, 0) == 0;
}

bool frmAfhenda::AthugaAfhendingarfaerslur(const QString& lykill) {
    // The sense is turned round: a return of 0 means the reply lists records that stand in the way
    // of the delivery, another code lets it go on.
    if (core::SendaBeidni(kGjaldfaerslur, core::RequestText::bare({core::raw(lykill)}), 0) != 0) return true;
    QString bod;
    QString faersla;
    while (core::getRec(faersla, 80) == 0 && faersla != u"&&&&") bod += core::SaekjaSvid(faersla, 3) + QStringLiteral("\r\n");
    core::BirtaBodBox(bod, 16, QStringLiteral("Villa"));
    return false;
}

// Rejects the delivery inside a transaction: reads the parcel's group number, sends a long
// explanation ahead, sends the rejection and commits. When the transaction does not open or the
// explanation is not taken, the window stays open; after the rejection itself has been tried the
// window closes and the session goes back to database 0, whatever the outcome.
void frmAfhenda::fravisa() {
    core::Session& s = core::session();
    const QString lykill = txtPLandnr->Tag();
    core::ByrjaVinnslu(1);
    if (!s.gIVinnslu) {
        return;
    }
    const QString kodi = flokkskodi();
    // Stays 0 when the status request is refused, gives no record, or field 6 is not a number.
    long hopur = 0;
    if (core::SendaBeidni(kStadaLodar, core::RequestText{core::raw(lykill)}, s.gBeidniFlagg) == 0) {
        QString faersla;
        if (core::getRec(faersla, 256) == 0) hopur = core::SaekjaSvid(faersla, 6).toLong();
    }
    QString skyring = m_skyring;
    if (!langurTexti(skyring)) {
        afturkallaOpna();
        return;
    }
    // the class is picked from the tree; the explanation was cleaned in its box
    const core::RequestText texti{core::raw(lykill),          core::raw(notandi()),        core::number(hopur),
                                  core::raw(kodi),            core::number(s.gMalsnumer),  core::number(s.gIVinnslu ? 1 : 0),
                                  core::typed(skyring)};
    const QString mistokst = QStringLiteral("Tókst ekki að staðfesta frávísun!!");
    // The commit is tried only when the rejection returned 0. A refused commit has already rolled
    // itself back and ends in the same branch as a refused rejection.
    if (core::SendaBeidni(kFravisun, texti, 0) == 0 && core::LjukaVinnslu(1)) {
        s.gFravisad = true;
        core::SetjaStodu(txtPLandnr->Text() + QStringLiteral(" frávísað"));
    } else {
        afturkallaOpna();
        s.gFravisad = false;
        core::BirtaBodBox(mistokst);
    }
    // A transaction still marked as open at this point is rolled back and the rejection no longer
    // counts as done.
    if (s.gIVinnslu) {
        core::AfturkallaVinnslu();
        s.gFravisad = false;
        core::BirtaBodBox(QStringLiteral("villa kom upp við frávísun!!"));
    }
    Unload();
    core::SkiptaUmGrunn(0);
}

// Delivers the parcel; index 2 sends it to the magistrate with request 642, another index uses
// request 257. First come the checks that can stop the delivery, then the roads that replace a
// single delivery: the land-information road, and the group road where the parcel only waits for
// its group. What is left is sent as a single delivery, followed by its action records and, inside
// a transaction, the commit.
void frmAfhenda::afhenda(int index) {
    core::Session& s = core::session();
    const QString lykill = txtPLandnr->Tag();
    const QString adgerd = lykill + QStringLiteral(";*;");
    // The class code is what stands before the colon: "EYL:..." gives "EYL".
    const QString kodi = core::SaekjaSvid(fpFlokkur->Text(), 1, QStringLiteral(":"));
    if (kodi.isEmpty() || kodi == u"GEY") {
        adapters::messages().beep();
        core::SetjaStodu(kodi.isEmpty() ? QStringLiteral("Vantar flokkun á afhendingu")
                                        : QStringLiteral("Ekki leyfilegur flokkur til afhendingar"));
        return;
    }
    const QString bidrod = bidrodarhluti(*this);
    // Used by the single delivery alone; the other roads build their own requests. It is put
    // together here, so later changes to the local skyring do not reach it.
    core::RequestText adaltexti{core::raw(txtINotId->Text()), core::raw(lykill), core::raw(bidrod),
                                core::typed(m_skyring.size() > kLangurTexti ? QStringLiteral("LANGUR") : m_skyring),
                                core::raw(kodi), core::raw(kRau)};
    QString skyring = vb::Trim(fpAth->Text());
    bool ok = true;
    bool landupplysingar = false;
    int beidni = kTilStofnunarBeidni;

    // This road needs FaVillulista to succeed; otherwise its button is disabled and nothing is
    // sent.
    if (index == 2) {
        beidni = kTilSyslumannsBeidni;
        QString listi = QStringLiteral("888");
        if (!FaVillulista(lykill, listi)) {
            adapters::setEnabled(Command1(2), false);
            return;
        }
        core::callHook(core::deliveryHooks().SaekjaESK, "SaekjaESK", lykill);
    } else {
        // Building officials go through the checklist before this delivery, and backing out of it
        // ends the delivery.
        if (s.gByggingarfulltrui) {
            FrmTekklisti::instance()->SaekjaTekklistann(lykill, 0);
            FrmTekklisti::instance()->Show(1);
            // A list closed by its close box was unloaded: loaded afresh it reads as backed out.
            const bool haett = FrmTekklisti::instance()->TekkHaettavid;
            if (haett) afturkallaOpna();
            // The answer was copied to haett first, because it is gone with the form. Unloading
            // also makes the next delivery start with a fresh list.
            FrmTekklisti::instance()->Unload();
            if (haett) return;
        }
        // Asked only of users with the charging right; AthugaAfhendingarfaerslur has by then
        // listed the records in a message of its own.
        if (s.gRettGjaldtaka && !AthugaAfhendingarfaerslur(lykill)) {
            core::BirtaBodBox(QStringLiteral("Ekki hægt að afhenda nema að taka afstöðu til gjaldtöku á landeign/mhl"), 0,
                              QStringLiteral("Villa"));
            return;
        }
        if (s.gRettLandupplysingar) {
            // Remembers that the group question belongs to this road, so that the group road
            // further down does not ask it again.
            landupplysingar = true;
            // Old registrations of both codes are cleared before a new one is made. If either
            // cannot be cleared, the delivery stops after this block.
            if (!search::HreinsaAdgerd(adgerd, kLandupplysingar) || !search::HreinsaAdgerd(adgerd, kAfhent)) {
                ok = false;
            } else {
                bool hopflagg = false;
                core::ListiSafn safn = core::colListi();
                if (search::SpyrjaUmHopadgerd(lykill + QStringLiteral(";3;"), true, hopflagg, safn) && !hopflagg) {
                    // The land-information road: the parcel's own state and kind go into its records.
                    if (!core::ByrjaVinnslu(1)) {
                        beginRefused();
                        return;
                    }
                    // The picked class stands in for the kind, and the state stays empty, when the
                    // parcel's record cannot be read.
                    QString tegund = kodi;
                    QString stada;
                    if (core::SendaBeidni(kStadaLodar, core::RequestText{core::raw(lykill)}, s.gBeidniFlagg) == 0) {
                        QString faersla;
                        if (core::getRec(faersla, 256) == 0) {
                            stada = core::SaekjaSvid(faersla, 1);
                            tegund = core::SaekjaSvid(faersla, 2);
                        }
                    }
                    // State "W" with kind "EYL" or "SAL" registers 305; "W" with another kind, or
                    // "EYL" with another state, registers 304.
                    ok = search::SkraAdgerd(adgerd, stada == u"W" && (tegund == u"EYL" || tegund == u"SAL")
                                                        ? kStadfestSyslumanni
                                                        : kAfhent);
                    // From here a step runs only when the one before it succeeded. After a refused
                    // registration neither the status, the explanation nor the record is sent, and
                    // ljukaEdaAfturkalla rolls back.
                    if (ok)
                        ok = core::SendaBeidni(kAfhendingarstada,
                                               core::RequestText{core::raw(lykill), core::raw(txtINotId->Text()), core::raw(tegund),
                                                                 core::raw(stada), core::raw(kRau)},
                                               0) == 0;
                    if (ok) ok = langurTexti(skyring);
                    if (ok) ok = skraAdgerdarfaerslu(lykill, kTilStofnunarBeidni, tegund, skyring, true);
                    const std::optional<QString> synjun = ljukaEdaAfturkalla(ok);
                    // The transaction is settled before the windows close, and the return keeps
                    // the single delivery from running as well.
                    Unload();
                    search::afhladaGlugga(QStringLiteral("frmTengi"));
                    if (synjun) core::SynaGognEkkiSend(*synjun);
                    return;
                }
            }
        }
    }
    if (!ok) {
        afturkallaOpna();
        search::afhladaGlugga(QStringLiteral("frmTengi"));
        Unload();
        return;
    }
    adapters::doEvents();
    if (index == 2) AfgreidaTilkynningar(lykill);

    const bool haetta = false;
    if (!landupplysingar && search::FaHop(lykill + QStringLiteral(";0;"), false, haetta)) {
        bool hopflagg = false;
        core::ListiSafn safn = core::colListi();
        if (search::SpyrjaUmHopadgerd(lykill + QStringLiteral(";1;"), beidni == kTilSyslumannsBeidni, hopflagg, safn)) {
            // A transaction is opened only when the group list has entries and none is open yet.
            // It stays open for the single delivery below when hopflagg is set.
            if (safn && safn->count() > 0 && !s.gIVinnslu && !core::ByrjaVinnslu(1)) {
                beginRefused();
                return;
            }
            if (!hopflagg) {
                // The parcel waits for its group: registered for it, not delivered.
                std::optional<QString> synjun;
                if (beidni == kTilSyslumannsBeidni) {
                    // Clearing 304 comes before registering 305, so the parcel does not keep both
                    // codes. The first refusal skips the remaining steps.
                    ok = search::HreinsaAdgerd(adgerd, kAfhent);
                    if (ok) ok = search::SkraAdgerd(adgerd, kStadfestSyslumanni);
                    if (ok)
                        ok = core::SendaBeidni(kAfhendingarstada,
                                               core::RequestText{core::raw(lykill), core::raw(txtINotId->Text()), core::raw(kodi),
                                                                 core::raw(QStringLiteral("F")), core::raw(kRau)},
                                               0) == 0;
                    if (ok) ok = langurTexti(skyring);
                    if (ok) ok = skraAdgerdarfaerslu(lykill, kTilSyslumannsBeidni, kodi, skyring, true);
                    synjun = ljukaEdaAfturkalla(ok);
                }
                logga(objectName());
                Unload();
                logga(QStringLiteral("frmtengi"));
                search::afhladaGlugga(QStringLiteral("frmTengi"));
                adapters::doEvents();
                core::SkrifaLogg(QStringLiteral("Loka formi frmvilla"));
                if (core::villulistiLoaded()) core::villulisti()->Unload();
                if (synjun) core::SynaGognEkkiSend(*synjun);
                core::SkrifaLogg(QStringLiteral("Búið"));
                return;
            }
        }
    }

    // A single delivery.
    if (s.gIVinnslu) adaltexti << core::number(1);
    langurTexti(skyring);
    // On a refusal the window stays open and the steps after the delivery are not reached.
    if (core::SendaBeidni(beidni, adaltexti, 1) != 0) {
        ekkiSent();
        return;
    }
    QString spurning;
    if (beidni == kTilSyslumannsBeidni) {
        // Registered only after the server has accepted the delivery, so a refused one leaves the
        // parcel's codes alone.
        ok = search::HreinsaAdgerd(adgerd, kAfhent);
        if (ok) ok = search::SkraAdgerd(adgerd, kStadfestSyslumanni);
        spurning = QStringLiteral("Prenta afhendingarlista fyrir sýslumann");
    } else {
        spurning = QStringLiteral("Prenta móttökulista");
        // The picked class decides here: "EYL" and "SAL" register 305, others 304.
        if (landupplysingar)
            ok = search::SkraAdgerd(adgerd, kodi == u"EYL" || kodi == u"SAL" ? kStadfestSyslumanni : kAfhent);
    }
    // Inside a transaction a failed step or commit takes the delivery back with it: it was not delivered.
    if (s.gIVinnslu) {
        if (!ok) {
            ekkiSent();
            return;
        }
        // a refused commit rolls itself back and says so
        if (!core::LjukaVinnslu(1)) {
            s.gIFyllingu = false;
            return;
        }
    }
    core::SetjaStodu(QStringLiteral("Búið að flytja gögn"));
    eftirAfhendingu(beidni, spurning);
}

// Finishes an accepted delivery: offers the printed list, returns the session to database 0,
// reloads the parcel's list and closes the window. The printout is given this window, so it has to
// come before Unload.
void frmAfhenda::eftirAfhendingu(int beidni, const QString& spurning) {
    core::Session& s = core::session();
    // Read now because the key is still needed after the database has been switched.
    const QString lykill = txtPLandnr->Tag();
    const QString stilling = adapters::GetSetting(QStringLiteral("Spurningar"), QStringLiteral("Móttökulisti"),
                                                  QStringLiteral("6"));
    // 36 is a question with yes and no buttons; adding 256 makes "no" the default. If the user
    // last answered no (7), the style becomes 292 and "no" is preselected. With no saved answer
    // "yes" is.
    int stil = 36;
    if (stilling != u"6") stil += 256;
    const int svar = core::BirtaBodBox(spurning, stil);
    // The answer is saved as the default for the next delivery.
    adapters::SaveSetting(QStringLiteral("Spurningar"), QStringLiteral("Móttökulisti"), QString::number(svar));
    if (svar == kJa)
        core::PrentaMottokulista(*this, beidni);
    adapters::doEvents();
    core::SynaGrunn(QStringLiteral("Matsgrunnur"));
    // Must come before the reload, which is given s.gGrunnur: the switch sets it to 0, so the list
    // is fetched from that database.
    core::SkiptaUmGrunn(0);
    s.gFjoldiMatshluta = 0;
    search::kallaFaMatshlutalista(lykill, s.gGrunnur, false);
    // Delivery to the magistrate also closes frmTengi; the other road closes only this window.
    if (beidni == kTilSyslumannsBeidni) {
        logga(objectName());
        adapters::doEvents();
        Unload();
        adapters::doEvents();
        logga(QStringLiteral("frmtengi"));
        search::afhladaGlugga(QStringLiteral("frmTengi"));
    } else {
        Unload();
    }
}

}  // namespace delivery
