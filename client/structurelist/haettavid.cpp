/*
 * Deletes the current user's work data for a parcel, and for the linked parcels collected with it,
 * once the user gives up the changes. butHenda_Click asks its questions first, then deletes parcel
 * by parcel inside one transaction and closes it after resetting the window's controls and the
 * structure list. A new parcel that belongs to a group can be taken out of it beforehand, in a
 * separate transaction. The helpers share the session: gIVinnslu tells an early exit whether there
 * is a transaction to roll back, and gSvarhaus holds the return code of the last request.
 */
#include "haettavid.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmHopur.h"
#include "frmVMhl.h"
#include "innskra.h"
#include "lodastada.h"
#include "matshlutalisti.h"
#include "modHopvinnsla.h"
#include "oracle.h"
#include "requesttext.h"
#include "session.h"
#include "settingsfiles.h"
#include "skilabod.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vinnsla.h"

namespace structurelist {
namespace {

// The constants down to kFellaUrHop are request numbers for SendaBeidni; after them come a right,
// two message numbers, the message box values, and two answers of the deletion request.
constexpr int kStadaLodar = 311;
constexpr int kFyrstuGildi = 654;
constexpr int kTilkynning = 733;
constexpr int kEydaVinnugognum = 580;
constexpr int kAfhendingarstada = 732;
constexpr int kFellaUrHop = 874;
constexpr int kRettindi = 114;
constexpr int kVantarLandnumer = 121;
constexpr int kFaerslumEytt = 122;
constexpr int kJa = 6;
constexpr int kNei = 7;
constexpr int kJaNei = 4;
// The Yes/No buttons (4) plus 256, which makes the second button the default: 4 + 256 = 260, so
// Enter alone answers No.
constexpr int kJaNeiNeiSjalfgefid = 260;
constexpr int kBuidAdUthluta = 81;
constexpr int kIVinnuHjaOdrum = 88;

QString notandi() { return QString::number(core::session().gNotandaNr); }
// a parcel's work key: the parcel, the user, 1
core::RequestText samsettur(const QString& landnr) {
    // For parcel 123456 and user 42 the fields are 123456, 42, 1. The key must be built again for
    // each parcel, since both the new-parcel check and the deletion go by it.
    return {core::raw(landnr), core::raw(notandi()), core::number(1)};
}

// Does nothing when no transaction is open, so the exits that come before the deletions have begun
// can call it too.
void afturkallaOpna() {
    if (core::session().gIVinnslu) core::AfturkallaVinnslu();
}

// The parcel's state record (request 311); nothing when it cannot be read.
std::optional<QString> stodufaersla(const QString& landnr) {
    if (core::SendaBeidni(kStadaLodar, core::RequestText{core::raw(landnr)}, core::session().gBeidniFlagg) != 0) return std::nullopt;
    QString faersla;
    if (core::getRec(faersla, 256) != 0) return std::nullopt;
    return faersla;
}

// A check that gives no answer counts as false: the parcel is then treated as not new, and the
// steps and questions for new parcels are skipped.
bool eingongu(const core::RequestText& kc) { return core::AthugaAdeinsIVinnugrunni(kc).value_or(false); }

// The new parcel's coordinates and location code, by the key its first values carry.
void eydaHnitumOgStadgreini(const core::RequestText& kc) {
    if (core::SendaBeidni(kFyrstuGildi, kc, 1) != 0) return;
    QString faersla;
    core::getRec(faersla, 220);
    // Both erasures go by the first seven characters of field 1, not by the parcel number. When
    // the request is refused the function has already returned and nothing is erased.
    const QString k7 = core::SaekjaSvid(faersla, 1).left(7);
    parcels::EydaHnitumLandeignar(k7);
    parcels::EydaStadgreini(k7);
}

// The closing tail: the connection back on the valuation database.
void lokaHali() {
    core::session().gGrunnur = 1;
    core::SkiptaUmGrunn(0);
    core::FelaStundaglas();
}

// The deletion of one parcel's work data; false (rolled back, after the message) when refused.
bool eydaVinnugognum(const QString& landnr, const core::RequestText& kc, long hopur) {
    core::Session& s = core::session();
    if (hopur > 0) {
        // Only for a parcel in a group: one that is not new gets a notice sent, a new one loses
        // its coordinates and location code. The notice's answer is not looked at, so it does not
        // hold up the deletion.
        if (!eingongu(kc))
            core::SendaBeidni(kTilkynning,
                              core::RequestText{core::raw(landnr), core::raw(notandi())}
                                  .empty()
                                  .add(core::RequestText{core::raw(notandi()), core::number(-638), core::raw(QStringLiteral("XXX")),
                                                         core::raw(QStringLiteral("Hætt við aðgerð í máli (") +
                                                                   QString::number(s.gMalsnumer) + u')'),
                                                         core::raw(QStringLiteral("RAU"))})
                                  .empty(),
                              0);
        else
            eydaHnitumOgStadgreini(kc);
    }
    const int svar = core::SendaBeidni(kEydaVinnugognum, kc, 0);
    // Read before the rollback, so that the message below reports the deletion's own return code.
    const int skil = core::returnCode(s.gSvarhaus);
    core::FelaStundaglas();
    if (svar == 0) return true;
    afturkallaOpna();
    // A nonzero return code takes precedence over the request's answer; the answers 81 and 88 are
    // told apart only when that code is 0.
    if (skil != 0) {
        core::BirtaBodBox(QStringLiteral("SQL-villa:= ") + QString::number(skil));
    } else if (svar == kBuidAdUthluta) {
        core::BirtaBodBox(QStringLiteral("Búið að úthluta matsnúmerum, ekki hægt að eyða úr vinnugrunni"));
    } else if (svar == kIVinnuHjaOdrum) {
        // without a known holder the message names none
        const QString bod = QStringLiteral("Tókst ekki að eyða vinnugögnum.");
        if (const std::optional<int> h = core::AthugaLodStodu(landnr, false)) {
            const QString hafi = QString::number(*h);
            core::BirtaBodBox(bod + u'\n' + core::FaNotanda(core::raw(hafi)) + u'(' + hafi + QStringLiteral(") tók lóðina ") +
                              landnr + QStringLiteral(" í vinnugrunn."));
        } else {
            core::BirtaBodBox(bod);
        }
    } else {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að eyða vinnugögnum, ") + QString::number(svar));
    }
    return false;
}

}  // namespace

// Takes the parcel out of its group and hands back field 1 of the answer in texti. On refusal it
// shows the message itself, sets tokst to false and leaves texti untouched. It neither begins nor
// ends a transaction; the caller must do both.
void FellaUrHop(const QString& landnr, QString& texti, bool& tokst) {
    tokst = true;
    const int svar = core::SendaBeidni(kFellaUrHop, core::RequestText{core::raw(landnr), core::raw(notandi())}, 0);
    if (svar == 0) {
        QString faersla;
        core::getRec(faersla, 256);
        texti = core::SaekjaSvid(faersla, 1);
        return;
    }
    tokst = false;
    if (svar == 99) core::BirtaBodBox(QStringLiteral("Ekki má eyða út upprunalandeign úr hóp"));
    else if (svar == 98) core::BirtaBodBox(QStringLiteral("Ekki má eyða sameinaðrilandeign úr hóp"));
    else core::BirtaBodBox(QStringLiteral("Villa ") + QString::number(svar) + QStringLiteral(" kom upp hætt við aðgerð"));
}

void butHenda_Click(frmVMhl& f) {
    core::Session& s = core::session();
    // The number is taken from the Tag, while the question below shows the box's text. Trimming
    // comes first, so " 123456 " passes and "12345" stops here.
    const QString landnr = vb::Trim(f.txtPLandnr->Tag());
    if (landnr.size() != 6) {
        core::SynaSkilabod(kVantarLandnumer);
        return;
    }
    if (core::BirtaBodBox(QStringLiteral("Hætta við breytingar á lóðinni (") + f.txtPLandnr->Text() + QStringLiteral(") "),
                          kJaNei, QStringLiteral("Vinnugögn")) != kJa) {
        lokaHali();
        return;
    }
    core::RequestText kc = samsettur(landnr);
    search::hopGluggi().setHamur(3);
    long hopur = 0;
    // An unreadable state record leaves hopur at 0, the same as no group: neither the offer to
    // leave the group nor the group steps of eydaVinnugognum are then run.
    if (const auto r = stodufaersla(landnr)) hopur = core::SaekjaSvid(*r, 6).toLong();

    bool fellt = false;
    // The right and the new-parcel check are both asked, whatever the group.
    const bool rettur = core::AthugaRettindi(s.gNotandaNr, QStringLiteral("FELLAURHOP"), kRettindi, landnr) != 0;
    const bool nyr = eingongu(kc);
    // The question stands last in the condition, so it is put only to a user with the right, for a
    // new parcel in a group.
    if (rettur && hopur > 0 && nyr &&
        core::BirtaBodBox(QStringLiteral("Hætta við að stofna þessa lóð (") + landnr + QStringLiteral(") og fella úr hóp?"),
                          kJaNeiNeiSjalfgefid) == kJa) {
        // Set on the Yes alone, whichever way the removal then goes, so that the later question
        // about losing the new parcel is not asked as well.
        fellt = true;
        if (!search::SynaFlutningaHops(landnr + QStringLiteral(";0;"))) {
            // a refused begin has told itself; the parcel is not taken out of its group without one
            if (!core::ByrjaVinnslu(1)) {
                return;
            }
            QString texti;
            bool tokst = false;
            // This transaction is closed before the one for the deletions begins, so a rollback
            // further down does not reach the group removal.
            FellaUrHop(landnr, texti, tokst);
            if (!tokst) {
                core::AfturkallaVinnslu();
                return;
            }
            eydaHnitumOgStadgreini(kc);
            core::LjukaVinnslu(0);
            s.gMalsnumer = 0;
        }
    }
    search::hopGluggi().setHamur(0);
    const bool haetta = false;
    if (search::FaHop(landnr + QStringLiteral(";0;"), true, haetta)) {
        afturkallaOpna();
        return;
    }
    if (!fellt && eingongu(kc) &&
        core::BirtaBodBox(QStringLiteral("Með því að hætta við breytingar þá eyðist nýja landnúmerið.\r\n"
                                         "Hætta samt við breytingar?"),
                          kJaNei, QStringLiteral("Vinnugögn")) == kNei) {
        afturkallaOpna();
        return;
    }
    core::ListiSafn safn = core::colListi();
    const bool eyda = true;
    // Cancelled at its question: stop. A linked parcel held elsewhere: it has said so, the parcel goes alone.
    bool haettVid = false;
    search::AthugaTengdarLandeignir(landnr + u';', safn, eyda, &haettVid);
    if (haettVid) return;
    // The check may leave the list null; the next question is given an empty one instead.
    if (!safn) safn = core::colListi();
    bool spyrja = true;
    if (search::SpyrjaUmHaettVidHop(landnr + QStringLiteral(";1;"), safn, spyrja)) {
        core::SkrifaLogg(QStringLiteral("hætt við"));
        afturkallaOpna();
        return;
    }
    // Begun after the last of the Yes/No questions, and it spans the whole loop: the parcels'
    // deletions are kept or dropped together.
    if (!core::ByrjaVinnslu(1)) {
        lokaHali();
        return;
    }
    QString lnr = landnr;
    // Each pass deletes lnr, then takes the next parcel from the front of the list. With 111111
    // chosen and 222222 and 333333 linked, three passes delete them in that order, and the third
    // leaves at the break because the list is empty.
    for (;;) {
        core::SynaStundaglas();
        // On false the message has been shown and the open transaction rolled back, including the
        // deletions of earlier passes.
        if (!eydaVinnugognum(lnr, kc, hopur)) return;
        core::SynaSkilabod(kFaerslumEytt);
        core::SynaGrunn(QStringLiteral("Matsgrunnur"));
        if (!safn || safn->count() == 0) break;
        lnr = safn->Item(1).Gildi;
        core::showProgress(QStringLiteral("Eyða lóð ") + lnr + QStringLiteral(" úr vinnugögnum"));
        kc = samsettur(lnr);
        // Runs for linked parcels only, ahead of their deletion on the next pass. States other
        // than D and W, or an unreadable record, send nothing.
        if (const auto r = stodufaersla(lnr)) {
            const QString stada = core::SaekjaSvid(*r, 1);
            if (stada == u"D" || stada == u"W")
                core::SendaBeidni(kAfhendingarstada,
                                  core::RequestText{core::raw(lnr), core::raw(notandi()), core::raw(core::SaekjaSvid(*r, 2)),
                                                    core::raw(stada)},
                                  0);
        }
        // Removing the first item moves the next one up to position 1, which is what ends the
        // loop; lnr holds its own copy of the number.
        safn->Remove(safn->Item(1).key);
    }

    for (adapters::VbButton* b : {f.butSkra, f.butBreyta, f.butEtengi, f.butVelja, f.butMUppgj}) adapters::setEnabled(b, false);
    for (adapters::VbButton* b : {f.butHenda, f.butSaman, f.cmdFravisa, f.butSenda(1), f.butSenda(0)}) adapters::setVisible(b, false);
    adapters::setEnabled(f.butVinnug, true);
    adapters::setVisible(f.butVinnug, true);
    adapters::setVisible(f.framLod, false);
    s.gGrunnur = 0;
    s.gFjoldiMatshluta = 0;
    int flagg = 0;
    // Uses landnr, the parcel the user chose; after the loop lnr may name the last linked one.
    FaMatshlutalista(landnr, 0, flagg);
    // The case number is cleared only when the transaction closes successfully; otherwise it is
    // kept and the deletions are rolled back.
    if (core::LjukaVinnslu(0)) {
        core::SetjaStodu(QStringLiteral("Vinnugögnum eytt úr vinnugrunni"));
        s.gMalsnumer = 0;
    } else {
        afturkallaOpna();
        core::BirtaBodBox(QStringLiteral("Ekki var hægt að staðfesta eyðingu á vinnugögnum!!"));
    }
    lokaHali();
}

}  // namespace structurelist
