// The take-in: the parcel, with its group or its linked parcels, into the user's own work database,
// or another user's work copy opened for viewing.
#include "frmVMhl.h"

#include "beidni.h"
#include "bodbox.h"
#include "clsListi.h"
#include "formroutines.h"
#include "fpedit.h"
#include "innskra.h"
#include "lodastada.h"
#include "matshlutalisti.h"
#include "modHopvinnsla.h"
#include "requesttext.h"
#include "session.h"
#include "settingsfiles.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "villulog.h"

namespace structurelist {

namespace {

// Answers of the message box as they appear in bodBoxState().gSvar.
constexpr int kYes = 6;
constexpr int kNo = 7;

// Building officials may take in only parcels confirmed in the land register; the agency's addresses
// for the two kinds of change are settings.
QString thinglysingarbod() {
    const QString cr(QChar(13));
    auto netfang = [](const char* key) {
        return core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("Almennt"), QString::fromLatin1(key));
    };
    return QStringLiteral("Athugið að þessi landeign er ekki staðfest í þinglýsingarbók!") + cr +
           QStringLiteral("Ef breyta á skráningu á fasteign vinsamlegast hafið samband við ") +
           netfang("NetfangFasteign") + cr +
           QStringLiteral("Ef breyta á skráningu á landeign vinsamlegast hafið samband við ") +
           netfang("NetfangLandeign") + cr;
}

}  // namespace

void frmVMhl::workDatabaseState() {
    core::Session& s = core::session();
    for (QWidget* w : {static_cast<QWidget*>(butHenda), static_cast<QWidget*>(butSaman),
                       static_cast<QWidget*>(butSenda(0)), static_cast<QWidget*>(butSenda(1))})
        w->setVisible(true);
    if (!s.gByggingarfulltrui) cmdFravisa->setVisible(true);
    core::SynaGrunn(QStringLiteral("Vinnugrunnur"));
    butVinnug->setEnabled(false);
    // Database and change mode must be set before the listing: it reads the mode to choose the
    // editing buttons and to open the figure column.
    s.gGrunnur = 1;
    s.gBreytingarhamur = 1;
    s.gFjoldiMatshluta = 0;
    int flagg = 0;
    FaMatshlutalista(s.gLandnr, 1, flagg);
    // The label shows when chkThinglyst answers 0, the same answer that stops building officials
    // in the take-in.
    lblthinglyst->setVisible(core::chkThinglyst(s.gLandnr) == 0);
    butVelja->setEnabled(true);
    butMUppgj->setEnabled(true);
    framLod->setVisible(true);
}

void frmVMhl::butVinnug_Click() {
    core::Session& s = core::session();
    // A reference to the message box's own answer, so a box shown further down changes svar
    // without an assignment here.
    int& svar = core::bodBoxState().gSvar;
    Stadfest = false;
    if (vb::Trim(txtPLandnr->Tag()).isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Vantar landnúmer"));
        s.gGrunnur = 0;
        return;
    }
    QString L = txtPLandnr->Tag();
    // Preset to yes, so that a path on which no question is asked continues as if it had been
    // agreed to.
    svar = kYes;
    butSenda(0)->setTag(QString());
    const QString notandi = QString::number(s.gNotandaNr);
    // Both the right to view and the state of the parcel steer what follows: the same click either
    // opens a copy for viewing or takes the parcel in.
    bool skoda = core::AthugaRettindi(s.gNotandaNr, QStringLiteral("SKODA_VINNUGRUNN"), 114, s.gLandnr) != 0;
    const bool landupplysingar = s.gRettLandupplysingar;

    // A failed holder check gives no holder to decide by, so nothing is taken.
    std::optional<int> hafi = core::AthugaLodStodu(L, false);
    if (!hafi) return;
    int H = *hafi;

    // A negative state is looked up once more for its text, and the new value replaces H. A user
    // with the viewing right then chooses: the second button gives kNo, which turns viewing off
    // and sets svar back to yes, so the take-in below goes ahead.
    if (H < 0) {
        QString stada;
        hafi = core::FaLodStodu(L, stada);
        if (!hafi) return;
        H = *hafi;
        if (skoda) {
            core::BirtaBodBox(core::SaekjaSvid(stada, 1), 3, QString(), QStringLiteral("&Skoða gögn"),
                              QStringLiteral("&Taka í eigin"));
            if (svar == kNo) {
                skoda = false;
                svar = kYes;
            }
        }
    }

    // The parcel is neither free nor the user's own and may be viewed. This branch ends the click,
    // whether or not the copy was opened, so no take-in follows it.
    if (H != 0 && H != s.gNotandaNr && skoda) {
        bool spurt = false;
        if (H > 0) {
            core::BirtaBodBox(QStringLiteral("Notandi ") + core::FaNotanda(core::number(H)) +
                                  QStringLiteral(" er með eignina í vinnugrunn, skoða vinnugrunn ?"),
                              4, QStringLiteral("Í vinnugrunni"));
            spurt = true;
        }
        if (svar == kYes) {
            spurt = true;
            const int r = core::SendaBeidni(116, core::RequestText{core::raw(notandi), core::raw(L)}, 0);
            if (r == 0 && core::returnCode(s.gSvarhaus) == 0) {
                core::LaesaFormi(this);
                core::SynaGrunn(QStringLiteral("Vinnugrunnur, skoða"));
                s.gGrunnur = 1;
                // Mode 0 with database 1 gives the viewing state in the list, where the figure
                // column stays locked.
                s.gBreytingarhamur = 0;
                s.gFjoldiMatshluta = 0;
                int flagg = 0;
                FaMatshlutalista(s.gLandnr, 1, flagg);
            }
        }
        if (core::AthugaRettindi(s.gNotandaNr, QStringLiteral("SENDA_NOTENDA"), 114, L) != 0) {
            butSenda(0)->setVisible(true);
            butSenda(0)->setEnabled(true);
            // The tag carries the holder's number if a copy was asked for, otherwise "0". With
            // holder 42 and the answer yes it becomes "42".
            butSenda(0)->setTag(spurt ? QString::number(H) : QStringLiteral("0"));
        }
        return;
    }

    // Held by another user and no right to view: the state check is run again with true and the
    // take-in stops.
    if (H >= 1 && H != s.gNotandaNr) {
        core::AthugaLodStodu(L, true);
        return;
    }
    if (H < 0 && svar != kYes) return;

    // Starts as an empty list and not as no list, because its count is read below even when the
    // group question is skipped. The calls that receive it may leave it without a value, hence the
    // emplace after each.
    core::ListiSafn hopur{core::colListi{}};
    if (H < 0 && search::FaHop(L + QStringLiteral(";0;"), false, false)) {
        bool taka = true;
        if (search::SpyrjaUmHopadgerd(L + QStringLiteral(";1;"), false, taka, hopur)) return;
        if (!hopur) hopur.emplace();
    }

    // Request 311 gives the state of the parcel. If it fails, the case number becomes 0 and the
    // take-in continues; "T" in field 1, or "-1" in field 5 without the land-information right,
    // stops it.
    if (core::SendaBeidni(311, core::RequestText{core::raw(L)}, 1) != 0) {
        s.gMalsnumer = 0;
    } else {
        QString faersla;
        if (core::getRec(faersla, 256) == 0) {   // the one state record, no end record
            if (core::SaekjaSvid(faersla, 1) == u"T") {
                core::BirtaBodBox(QStringLiteral("Lóð hefur verið afhent sýslumanni"));
                return;
            }
            if (core::SaekjaSvid(faersla, 5) == u"-1" && !landupplysingar) {
                core::BirtaBodBox(QStringLiteral("Lóðin er hjá landupplýsingadeild!  Þú getur ekki tekið lóðina til þín."), 48);
                return;
            }
            // Text that is not a number becomes 0, the same value as when the request fails.
            s.gMalsnumer = core::SaekjaSvid(faersla, 7).toInt();
        }
    }

    core::colListi tengdar;
    bool erTengdar = false;
    if (hopur->count() == 0) {
        bool haettVid = false;
        search::AthugaTengdarLandeignir(L + u';', hopur, false, &haettVid);
        // Cancelled at the question: stop. Held by another user: it has said so, the parcel goes alone.
        if (haettVid) return;
        if (!hopur) hopur.emplace();
        if (hopur->count() > 0) {
            // Copied because the loop below empties hopur, while the linked parcels are needed
            // once more after it.
            for (const core::clsListi& item : *hopur) tengdar.Add(item, item.key);
            erTengdar = true;
        }
    }

    // the parcel is the box's key, the group's members the server's
    core::RequestText texti{core::raw(notandi), core::raw(L)};
    // One request 107 per pass, first for the parcel itself and then for the list: with A and B in
    // hopur the order is L, A, B. A return in the middle leaves the remaining parcels and the
    // linking at the end undone, and nothing here takes back the passes already made.
    for (;;) {
        if (s.gByggingarfulltrui && H != s.gNotandaNr && core::chkThinglyst(s.gLandnr) == 0) {
            core::BirtaBodBox(thinglysingarbod(), 48);
            return;
        }
        int r = 0;
        {
            core::ScopedHourglass hourglass(this);
            r = core::SendaBeidni(107, texti, 0);
        }
        if (r != 0 && r != 100) {
            core::SaekjaVillulog(L, QStringLiteral("%"), 107);
            return;
        }
        // Two kinds of refusal are handled together: answer 100, and a successful sending whose
        // reply carries a non-zero return code.
        if (r == 100 || core::returnCode(s.gSvarhaus) != 0) {
            core::BirtaBodBox(QStringLiteral("Villa: ") + s.gSvarhaus.Skilakodi +
                              QStringLiteral(" flytja landeign í vinnugrunn"));
            s.gGrunnur = 0;
            return;
        }
        // True for the parcel in the window's header, so group members leave the operation records
        // alone. Operations 305 and, without the land-information right, 306 are cleared before
        // 304 is recorded.
        if (txtPLandnr->Tag() == L) {
            const QString lykill = L + QStringLiteral(";*;");
            search::HreinsaAdgerd(lykill, 305);
            if (!landupplysingar) search::HreinsaAdgerd(lykill, 306);
            search::SkraAdgerd(lykill, 304);
        }
        workDatabaseState();
        if (hopur->count() == 0) break;
        L = hopur->Item(1).Gildi;
        texti = core::RequestText{core::raw(notandi)}.add(core::RequestText::bare({core::raw(L)}));   // as before: no final ';'
        // The loop ends when the count reaches 0, so the key built from the number has to match
        // the key under which the item was stored.
        hopur->Remove(core::listaLykill(L));
    }

    // Runs after the loop, when the parcel and its linked parcels have all been taken in. Members
    // of a group do not come here, as erTengdar is set for linked parcels alone.
    if (erTengdar)
        for (const core::clsListi& item : tengdar) search::TakaTengdaLandeign(txtPLandnr->Tag(), item.Gildi, notandi);
}

}  // namespace structurelist
