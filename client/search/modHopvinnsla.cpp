/*
 * Asks the server about parcels that are worked on as a group, about their pending actions and
 * about linked parcels, and turns the replies into questions, collections and history rows. Nearly
 * all functions take the same path: send a request, judge its status, read the reply record by
 * record, then show a box or a window. Parcels found on the way go into a collection owned by the
 * caller, which is created on the first addition and may be dropped again when the user cancels or
 * something blocks the action. The history functions fill the group window and learn its outcome
 * from a state object shared with it.
 */
#include "modHopvinnsla.h"

#include "beidni.h"
#include "requesttext.h"
#include "openreply.h"
#include "bodbox.h"
#include "frmHopur.h"
#include "keyedlistview.h"
#include "korvall.h"
#include "session.h"
#include "settingsfiles.h"
#include "shellhooks.h"
#include "textroutines.h"
#include "vbcompat.h"

#include <QSet>

#include <functional>

namespace search {
namespace {

// Request numbers of the server's protocol; both sides must agree on them.
constexpr int kSaekjaHopfaerslur = 720;
constexpr int kSaekjaBidandiAdgerdir = 721;
constexpr int kSkraBidandiAdgerd = 722;
constexpr int kHreinsaBidandiAdgerd = 723;
constexpr int kSkraLandeignIHop = 784;
constexpr int kSaekjaHoplandeignafaerslur = 457;
constexpr int kSaekjaTengdarLandeignir = 740;
constexpr int kTakaTengdaLandeign = 741;

// A status of the group request, not a request number: group records follow. The callers treat 0
// as no group and other values as a refusal.
constexpr int kHasGroupRecords = 69;
// Box styles and answers follow the Visual Basic MsgBox numbering.
constexpr int kStyleStop = 16;
constexpr int kStyleOkCancel = 1;
constexpr int kStyleYesNo = 4;
constexpr int kStyleExclamation = 48;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerNo = 7;

const QString kNl = QStringLiteral("\r\n");
const QString kHopTitill = QStringLiteral("Hópvinnsla");

QString svid(const QString& record, int n) { return core::SaekjaSvid(record, n); }
QString landeign(const QString& lykill) { return core::SaekjaSvid(lykill, 1); }
long tala(const QString& field) { return static_cast<long>(vb::Val(field)); }

// Every reply record until a read gives anything but a record, or the unreadable-record marker.
void lesaFaerslur(int lengd, const std::function<void(const QString&)>& hver) {
    // A return inside hver skips just that record and the reading goes on, so the callers' early
    // returns work like a continue.
    QString record;
    while (core::getRec(record, lengd) == 0 && record != u"&&&") hver(record);
}

// A refused group or action request: the connector's own text of the failure, stop icon.
void synaTengilsvillu() {
    core::Session& s = core::session();
    {
        // The pause lives in its own block, so it has ended before the box waits for the user.
        core::IdleTimerPause pause;
        core::bodFR(s.gBodTexti);
    }
    core::BirtaBodBox(s.gBodTexti, kStyleStop);
}

// Creates the collection on the first addition. For a key already present the first item stays and
// the new one is ignored.
void baetaIsafn(core::ListiSafn& safn, const core::clsListi& item) {
    if (!safn) safn.emplace();
    if (!safn->contains(item.key)) safn->Add(item, item.key);
}

// The group number comes from field 6 of the first record. Callers pass an empty record when the
// reply held none, which leaves the number blank.
QString hausHops(const QString& fyrsta) {
    return QStringLiteral("Þetta landeignanr er hluti af hópvinnslu nr :") + svid(fyrsta, 6) + kNl +
           QStringLiteral("Í þessum hóp eru einnig: ") + kNl;
}

// Tests A and B of the group questions: the record's from-parcel, then its to-parcel, each when it is
// another parcel than the key's and not yet in the collection. `hvert` gets the parcel, its state field
// and its shown number.
void adrarLandeignir(const QString& record, const QString& lnr, const core::ListiSafn& safn,
                     const std::function<void(const QString&, const QString&, const QString&)>& hvert) {
    // For key parcel 100, a record from 100 to 200 reports just 200, with fields 9 and 19. A
    // record from 300 to 300 reports 300 once, because the second test also demands that the two
    // differ. The collection is looked up again for the to-parcel, so it sees what hvert added for
    // the from-parcel.
    const QString fra = svid(record, 1);
    const QString til = svid(record, 3);
    if (fra != lnr && !ErTilISafni(core::listaLykill(fra), safn)) hvert(fra, svid(record, 8), svid(record, 18));
    if (til != fra && til != lnr && !ErTilISafni(core::listaLykill(til), safn))
        hvert(til, svid(record, 9), svid(record, 19));
}

// The key must come from listaLykill, since the membership tests build theirs the same way.
core::clsListi hopItem(const QString& gildi, const QString& birt) {
    core::clsListi item;
    item.Gildi = gildi;
    item.birt = birt;
    item.key = core::listaLykill(gildi);
    return item;
}

// The key text as its caller built it: a parcel key, or keys and flags joined with their separators, every
// one a server record or the program's own.
core::RequestText lykiltexti(const QString& lykill) { return core::RequestText::bare({core::joined(lykill)}); }

// Shared by setting and clearing an action, which differ only in request number. The code goes
// after the key, and a refusal is shown to the user here, so callers need no message of their own.
bool skraEdaHreinsa(int nr, const QString& lykill, long kodi) {
    if (core::SendaBeidni(nr, lykiltexti(lykill).add(core::RequestText{core::number(kodi)}), 0) == 0) return true;
    synaTengilsvillu();
    return false;
}

}  // namespace

// One object for the whole program, created at the first call. The history functions read the
// outcome from it after their window closes.
HopState& hopState() {
    static HopState state;
    return state;
}

// Gives the number in the first field of the reply, or 0 when the request is refused, after the
// failure has been shown.
long SkraIHop(const QString& fra, const QString& til, const QString& notandi, const QString& auka, long hopnr) {
    const core::RequestText texti{core::raw(fra),  core::raw(til),       core::raw(notandi),
                                  core::raw(auka), core::number(hopnr), core::number(core::session().gMalsnumer)};
    if (core::SendaBeidni(kSkraLandeignIHop, texti, 0) != 0) {
        synaTengilsvillu();
        return 0;
    }
    QString record;
    core::getRec(record, 40);
    return tala(svid(record, 1));
}

// Adds to whatever the collection already holds, and a refused request leaves it unchanged. Gildi
// takes fields 1 and 3 to 7 joined with semicolons; field 2 is left out there because it becomes
// Stadfest.
void SaekjaHoplandeignir(const QString& hopnr, core::colListi& safn) {
    if (core::SendaBeidni(kSaekjaHoplandeignafaerslur, core::RequestText{core::raw(hopnr)}, 0) != 0) return;
    lesaFaerslur(350, [&](const QString& r) {
        core::clsListi item;
        item.Gildi = QStringList{svid(r, 1), svid(r, 3), svid(r, 4), svid(r, 5), svid(r, 6), svid(r, 7)}.join(u';');
        item.key = core::listaLykill(svid(r, 1));
        item.Stadfest = svid(r, 2) == u"1";
        // a parcel listed twice is one parcel of the group
        if (!safn.contains(item.key)) safn.Add(item, item.key);
    });
}

// Has three outcomes: false for no group or no new parcel, true for a new one, and no value when
// the check was refused. Callers must test for a value before using the answer.
std::optional<bool> ErNyLandeignIHop(const QString& lykill) {
    const int rc = core::SendaBeidni(kSaekjaHopfaerslur, lykiltexti(lykill), 0);
    if (rc == 0) return false;
    // a refused group check says nothing about the group
    if (rc != kHasGroupRecords) return std::nullopt;
    const QString lnr = landeign(lykill);
    bool ny = false;
    lesaFaerslur(350, [&](const QString& r) {
        const QString fra = svid(r, 1);
        const QString til = svid(r, 3);
        // With key parcel 100, a record of kind 5 from 100 to 200 or from 200 to 100 counts, but
        // one from 100 to 100 does not. The loop runs on after a hit so that the reply is read to
        // its end.
        if (svid(r, 12) == u"5" && (fra != lnr || (til != fra && til != lnr))) ny = true;
    });
    return ny;
}

// svar works both ways: on entry it says whether the group is being taken into the user's work
// database, on return whether all the listed parcels are confirmed. When confirming, the result is
// true for any group; otherwise it is true only if the user cancels. With no group the function
// leaves at once and does not touch the collection.
bool SpyrjaUmHopadgerd(const QString& lykill, bool stadfesting, bool& svar, core::ListiSafn& safn) {
    // Saved before svar is cleared, because the warning text and the final clean-up still need the
    // value from entry.
    const bool taka = svar;
    svar = false;
    bool nidurstada = false;
    const int rc = core::SendaBeidni(kSaekjaHopfaerslur, lykiltexti(lykill), 0);
    if (rc == 0) return false;
    if (rc == kHasGroupRecords) {
        const QString lnr = landeign(lykill);
        bool allarStadfestar = true;
        nidurstada = true;
        int fjoldi = 0;
        QString texti;
        bool fyrsta = true;
        lesaFaerslur(350, [&](const QString& r) {
            if (fyrsta) texti = hausHops(r);
            fyrsta = false;
            adrarLandeignir(r, lnr, safn, [&](const QString& parcel, const QString& stada, const QString& birt) {
                texti += QStringLiteral("L") + parcel;
                ++fjoldi;
                if (stadfesting) {
                    // One parcel with a state other than 0 is enough: states 0 and 1 in the same
                    // group give false, and the box then warns that confirmation stays incomplete.
                    // Parcels already in the collection are not reported here and do not count.
                    if (stada == u"0") texti += QStringLiteral(" (búið að staðfesta)");
                    else allarStadfestar = false;
                }
                texti += kNl;
                baetaIsafn(safn, hopItem(parcel, birt));
            });
        });
        if (fyrsta) texti = hausHops(QString());
        if (!allarStadfestar)
            texti += kNl + QStringLiteral("ATH staðfesting verður ekki að fullu kláruð fyrr en öll landeignanúmer í") +
                     kNl + QStringLiteral("hópnum hafa verið staðfest.");
        if (!stadfesting) {
            texti += kNl + (taka ? QStringLiteral("ATH að öll landeignanúmer í hópnum verða sett í þinn vinnugrunn.")
                                 : QStringLiteral("ATH að öll landeignanúmer í hópnum verða afhent."));
            nidurstada = core::BirtaBodBox(texti, kStyleOkCancel, kHopTitill) == kAnswerCancel;
        } else {
            if (allarStadfestar) texti += kNl + QStringLiteral("ATH að öll landeignanúmer í hópnum verða nú staðfest saman.");
            // A group with no further parcels to list gets no box, yet svar still becomes true.
            if (fjoldi > 0) core::BirtaBodBox(texti, 0, kHopTitill);
            svar = allarStadfestar;
        }
    }
    // The collection is kept when taking the group or when all its listed parcels are confirmed;
    // otherwise the whole of it is dropped, including what the caller had put in.
    if (!svar && !taka) safn.reset();
    return nidurstada;
}

// True means the caller should not carry on as if nothing were there: the user cancelled, or the
// group has other parcels and no question was put. False covers no group, nothing added and an
// accepted question.
bool SpyrjaUmHaettVidHop(const QString& lykill, core::ListiSafn& safn, bool& spyrja) {
    QSet<QString> iByrjun;
    // The keys present at the start are remembered so that additions can be told apart from the
    // caller's own entries and taken out again.
    if (safn)
        for (int i = 1; i <= safn->count(); ++i) iByrjun.insert(safn->keyAt(i));
    const int fjoldiIByrjun = safn ? safn->count() : 0;

    if (core::SendaBeidni(kSaekjaHopfaerslur, lykiltexti(lykill), 0) != kHasGroupRecords) return false;
    bool nidurstada = true;
    const QString lnr = landeign(lykill);
    int baett = 0;
    bool nyLandeign = false;
    QString texti;
    bool fyrsta = true;
    lesaFaerslur(350, [&](const QString& r) {
        if (fyrsta) texti = hausHops(r);
        fyrsta = false;
        adrarLandeignir(r, lnr, safn, [&](const QString& parcel, const QString&, const QString& birt) {
            texti += QStringLiteral("L") + parcel + kNl;
            baetaIsafn(safn, hopItem(parcel, birt));
            ++baett;
            // Tested inside the callback, so a record of kind 5 counts only if it brought in a
            // parcel that was not yet collected.
            if (svid(r, 12) == u"5") nyLandeign = true;
        });
    });
    if (fyrsta) texti = hausHops(QString());
    texti += kNl + QStringLiteral("ATH að hætt verður við allar breytingar á þessum landeignum.");
    core::SkrifaLogg(QStringLiteral("erihop5 fj=") + QString::number(baett));

    // Leaving here keeps the added parcels in the collection; the removal below is reached only
    // when no new parcel was found.
    if (baett > 0 && nyLandeign) {
        if (spyrja) return core::BirtaBodBox(texti, kStyleOkCancel, kHopTitill) == kAnswerCancel;
        return true;
    }
    if (baett == 0) nidurstada = false;
    if (fjoldiIByrjun > 0 && safn && safn->count() != fjoldiIByrjun) {
        // Runs from the end because each removal moves the later items down one place; counting
        // upwards would skip the item after a removed one.
        for (int i = safn->count(); i >= 1; --i)
            if (!iByrjun.contains(safn->keyAt(i))) safn->Remove(i);
    }
    return nidurstada;
}

bool ErTilISafni(const QString& lykill, const core::ListiSafn& safn) { return safn && safn->contains(lykill); }

// Writes the structure's former number, field 2, into column 2 of its row, for records that move
// from exactly fra to til. Rows are found by K, the to-parcel and field 4, so parcel 200 and
// number 01 give K20001. A structure that is not in the list is passed over.
void SynaFluttaMatshluta(const QString& fra, const QString& til, adapters::KeyedListView& listi) {
    if (core::SendaBeidni(kSaekjaHopfaerslur, core::RequestText{core::raw(fra), core::number(1)}, 0) != kHasGroupRecords) return;
    lesaFaerslur(100, [&](const QString& r) {
        if (svid(r, 3) != til || svid(r, 1) != fra) return;
        if (adapters::ListItem* item = listi.listItems().find(QStringLiteral("K") + svid(r, 3) + svid(r, 4)))
            item->setSubItems(2, svid(r, 2));
    });
}

// The counterpart of the function above: it picks records into b that come from some parcel other
// than a, dims their rows and stores the former number and parcel in the tag.
void DeyfaFluttaMatshluta(const QString& a, const QString& b, adapters::KeyedListView& listi) {
    if (core::SendaBeidni(kSaekjaHopfaerslur, core::RequestText{core::raw(a), core::number(1)}, 0) != kHasGroupRecords) return;
    lesaFaerslur(100, [&](const QString& r) {
        if (svid(r, 3) != b || svid(r, 1) == a) return;
        if (adapters::ListItem* item = listi.listItems().find(QStringLiteral("K") + svid(r, 3) + svid(r, 4))) {
            item->setTag(QStringLiteral("Var áður mhl ") + svid(r, 2) + QStringLiteral(" á landeign:") + svid(r, 1));
            item->setGhosted(true);
        }
    });
}

bool SkraAdgerd(const QString& lykill, long kodi) { return skraEdaHreinsa(kSkraBidandiAdgerd, lykill, kodi); }

bool HreinsaAdgerd(const QString& lykill, long kodi) { return skraEdaHreinsa(kHreinsaBidandiAdgerd, lykill, kodi); }

// True means stop: either stodva forbids going on, or the user answered no. False means nothing is
// pending, the request failed, or the user chose to continue.
bool SpyrjaUmAdgerdir(const QString& lykill, bool allir, bool stodva) {
    QString haus = QStringLiteral("Eftirfarandi aðgerðir á eftir að framkvæma:") + kNl;
    QString listi;
    const int rc = core::SendaBeidni(kSaekjaBidandiAdgerdir, lykiltexti(lykill), 0);
    // Status 1 is accepted along with 0, and its reply is read the same way.
    if (rc != 0 && rc != 1) return false;
    lesaFaerslur(100, [&](const QString& r) {
        const long kodi = tala(svid(r, 3));
        // Code 308 is never listed, and code 304 only when allir is set.
        if (kodi == 308 || (!allir && kodi == 304)) return;
        if (!allir && kodi == 305) {
            // Code 305 replaces the heading and the lines gathered so far with its own sentence
            // and turns a stop into a question. Records after it are still appended. stodva is a
            // copy, so the caller's value does not change.
            stodva = false;
            haus.clear();
            listi = QStringLiteral("Þetta landeignanúmer hefur þegar verið staðfest til sýslumanns") + kNl;
            return;
        }
        listi += svid(r, 1);
        if (svid(r, 2) != u"*") listi += QStringLiteral(" fyrir mhl ") + svid(r, 2);
        listi += kNl;
    });
    if (listi.isEmpty()) return false;
    // Joined only after the loop, since a record may have emptied the heading.
    QString texti = haus + listi;
    const QString titill = QStringLiteral("Aðgerðir á landeign") + landeign(lykill);
    if (stodva) {
        texti += QStringLiteral("Vinsamlegast klárið þessar aðgerðir áður en lengra er haldið.");
        core::BirtaBodBox(texti, kStyleExclamation, titill);
        return true;
    }
    texti += QStringLiteral("Halda áfram?");
    return core::BirtaBodBox(texti, kStyleYesNo, titill) == kAnswerNo;
}

// Looks for one action code, and the result says whether it is pending; syna decides only whether
// the user is told.
bool AthugaAdgerdir(const QString& lykill, long kodi, const bool& syna) {
    const QStringList hlutar = lykill.split(u';');
    // A key of three or more parts narrows the search to its second part: 100;01;1 accepts only
    // records whose field 2 is 01. With fewer parts, records for the whole parcel and for each
    // structure count.
    const bool sia = hlutar.size() >= 3;
    const QString mhl = sia ? hlutar[1] : QString();
    if (core::SendaBeidni(kSaekjaBidandiAdgerdir, lykiltexti(lykill), 0) != 0) {
        core::endReply();   // on 1 the server sends this check nothing of the list the question reads
        return false;
    }
    QString linur;
    lesaFaerslur(100, [&](const QString& r) {
        if (tala(svid(r, 3)) != kodi) return;
        if (sia) {
            if (svid(r, 2) == mhl) linur += svid(r, 1) + QStringLiteral(" fyrir mhl ") + mhl + kNl;
            return;
        }
        linur += svid(r, 1);
        if (svid(r, 2) != u"*") linur += QStringLiteral(" fyrir mhl ") + svid(r, 2);
        linur += kNl;
    });
    if (linur.isEmpty()) return false;
    if (syna)
        core::BirtaBodBox(QStringLiteral("Eftirfarandi aðgerðir á eftir að framkvæma:") + kNl + linur +
                              QStringLiteral("Vinsamlegast klárið þessar aðgerðir áður en lengra er haldið."),
                          kStyleExclamation, QStringLiteral("Aðgerðir á landeignanúmer ") + landeign(lykill));
    return true;
}

// Collects the linked parcels and asks whether they should follow along. haetta selects giving up
// changes instead of taking parcels, and adds a 1 to the request. A true result alone does not
// mean consent: it also comes back when parcels were blocked, with the collection emptied, and on
// cancel, which haettVid marks.
bool AthugaTengdarLandeignir(const QString& lykill, core::ListiSafn& safn, const bool& haetta, bool* haettVid) {
    if (haettVid) *haettVid = false;
    bool nidurstada = false;
    int hindranir = 0;
    if (core::SendaBeidni(kSaekjaTengdarLandeignir, haetta ? lykiltexti(lykill).add(core::RequestText{core::number(1)}) : lykiltexti(lykill), 0) != 0)
        return false;
    const long notandi = core::session().gNotandaNr;
    QString texti = QStringLiteral("Það eru aðrar landeignir tengdar þessari landeign") + kNl +
                    QStringLiteral("Þær eru: ") + kNl;
    lesaFaerslur(350, [&](const QString& r) {
        const QString tengd = svid(r, 1);
        if (tengd == u"0" || ErTilISafni(core::listaLykill(tengd), safn)) return;
        texti += QStringLiteral("Lnr : ") + tengd;
        if (svid(r, 2) == u"1") {
            // With user 7, a parcel in the work database of user 9 blocks the action. When giving
            // up changes, a parcel held by 7 also blocks if field 5 names someone else as the one
            // who took it.
            if (tala(svid(r, 3)) != notandi) {
                texti += QStringLiteral(" (Er í vinnugrunni hjá ") + svid(r, 4) + u')';
                ++hindranir;
            } else if (haetta && tala(svid(r, 5)) != notandi) {
                ++hindranir;
                texti += QStringLiteral(" (Var tekin í vinnugrunn af ") + svid(r, 6) + u')';
            } else {
                texti += QStringLiteral(" (Er í þínum vinnugrunni)");
            }
        }
        texti += kNl;
        core::clsListi item;
        item.Gildi = tengd;
        item.key = core::listaLykill(tengd);
        baetaIsafn(safn, item);
        nidurstada = true;
    });
    texti += kNl;
    const QString titill = QStringLiteral("Landeignir tengdar ") + landeign(lykill);
    if (hindranir > 0) {
        // One blocked parcel stops the whole set, so the entire collection goes, with the caller's
        // earlier entries. The box then only informs and offers no choice.
        safn.reset();
        texti += haetta ? QStringLiteral("Ekki verður hægt að eyða þessum landeignum úr vinnugrunni.")
                        : QStringLiteral("Ekki verður hægt að taka þessar landeignir í vinnugrunn.");
        core::BirtaBodBox(texti, 0, titill);
        return nidurstada;
    }
    texti += haetta ? QStringLiteral("ATH hætt verður við breytingar á þessum landeignum einnig.")
                    : QStringLiteral("ATH þessar landeignir verða einnig teknar í þinn vinnugrunn.");
    // Without any collected parcel there is nothing to ask about.
    if (!safn || safn->count() == 0) return nidurstada;
    if (core::BirtaBodBox(texti, kStyleOkCancel, titill) == kAnswerCancel) {
        safn.reset();
        if (haettVid) *haettVid = true;
        return true;
    }
    return nidurstada;
}

// The open case number from the session goes last in the request. A refusal is shown here before
// false is returned.
bool TakaTengdaLandeign(const QString& adal, const QString& tengd, const QString& notandi) {
    const core::RequestText texti{core::raw(adal), core::raw(tengd), core::raw(notandi),
                                  core::number(core::session().gMalsnumer)};
    if (core::SendaBeidni(kTakaTengdaLandeign, texti, 0) == 0) return true;
    synaTengilsvillu();
    return false;
}

// ---- the history window's fillers

namespace {

// Tallies that the record callbacks fill and the functions below read once the reply has been used
// up, to decide whether the window opens and what its caption says.
struct Fylling {
    bool iHop = false;
    int linur = 0;
    int afturkallanlegar = 0;
    int nyjarEftir = 0;
    QString hopnr;
};

// Compares display texts, so the wording given by tegundAdgerdar and by the callers must match
// these two exactly.
bool afturkallanleg(const QString& adgerd) { return adgerd == u"Flutningur" || adgerd == u"Tenging"; }

QStringList svidin(const QString& record) {
    QStringList f{QString()};   // f[n] is field n
    // The bound must cover the highest field that the column lists use, which is 21.
    for (int n = 1; n <= 21; ++n) f << svid(record, n);
    return f;
}

}  // namespace

// Without syna this only answers whether the parcel is in a group. With it, the window is filled
// and shown, and the result is true unless the window reports the group as cancelled.
bool FaHop(const QString& lykill, bool syna, const bool& haetta) {
    // Cleared before anything else so that an outcome from an earlier window cannot be taken for
    // this one.
    hopState().gHopAfturkalladur = false;
    const int rc = core::SendaBeidni(kSaekjaHopfaerslur, lykiltexti(lykill), 0);
    frmHopur& gluggi = hopGluggi();
    // Emptied before the status is judged, so old rows disappear even when there is no group.
    gluggi.lstvHopur->listItems().Clear();
    if (rc != kHasGroupRecords) return false;
    if (!syna) {
        // The records are not wanted, but they must be read off so that they do not remain in the
        // reply.
        core::drainReply(350);
        return true;
    }
    Fylling fylling;
    lesaFaerslur(350, [&](const QString& r) {
        const QStringList f = svidin(r);
        const QString adgerd = tegundAdgerdar(f[12]);
        const QStringList dalkar{f[18], f[2], f[7], f[19], f[4], f[5], adgerd, f[10], f[11], f[13],
                                 f[20], f[21], f[16], f[17]};
        // Only rows the window accepts are counted, so a record it turns down does not make the
        // group cancellable.
        if (gluggi.baetaVidLinu(dalkar, linulykill(f), linutag(f)) && afturkallanleg(adgerd))
            ++fylling.afturkallanlegar;
        fylling.hopnr = f[6];
    });
    // A window that is already open has just had its rows renewed; showing it modally a second
    // time is avoided.
    if (gluggi.isShownModally()) return true;
    // When changes are to be given up but no row is a transfer or a link, there is nothing to
    // cancel and the window stays closed.
    if (haetta && fylling.afturkallanlegar == 0) return false;
    gluggi.hopurEydaUrVinnugrunni = haetta;
    gluggi.setCaption(gluggi.Caption() + fylling.hopnr);
    gluggi.setTag(landeign(lykill));
    gluggi.virkjaEftirVali();
    gluggi.Show(1);
    // Show(1) returns when the modal window closes, so the flag must be read after it.
    return !hopState().gHopAfturkalladur;
}

// Shows only the transfers, kind 1, that touch the key's parcel, and uses the parcel numbers of
// fields 1 and 3 where FaHop uses fields 18 and 19.
bool SynaFlutningaHops(const QString& lykill) {
    const int rc = core::SendaBeidni(kSaekjaHopfaerslur, lykiltexti(lykill), 0);
    frmHopur& gluggi = hopGluggi();
    gluggi.lstvHopur->listItems().Clear();
    if (rc != kHasGroupRecords) return false;
    const QString lnr = landeign(lykill);
    Fylling fylling;
    lesaFaerslur(350, [&](const QString& r) {
        const QStringList f = svidin(r);
        // A record from a parcel to itself drops out here, before both the row test and the count
        // of new parcels.
        if (f[1] == f[3]) return;
        if ((f[1] == lnr || f[3] == lnr) && f[12] == u"1") {
            const QStringList dalkar{f[1], f[2], f[7], f[3], f[4], f[5], QStringLiteral("Flutningur"), f[10], f[11],
                                     f[13], f[14], f[15], f[16], f[17]};
            if (gluggi.baetaVidLinu(dalkar, linulykill(f), linutag(f))) ++fylling.linur;
            fylling.hopnr = f[6];
        }
        // With key parcel 100, a record of kind 5 from 50 to 200 counts as a remaining new parcel;
        // one from 50 to 100 does not.
        if (f[12] == u"5" && f[3] != lnr) ++fylling.nyjarEftir;
    });
    // Comes before the row test, so the user gets this message even when there are no transfers to
    // show.
    if (fylling.nyjarEftir == 0) {
        core::BirtaBodBox(QStringLiteral("Ekki fleiri nýjar landeignir í þessum hóp, þannig að hópnum verður eytt"), 0);
        return true;
    }
    if (fylling.linur == 0) return false;
    if (gluggi.isShownModally()) return true;
    gluggi.hopurEydaUrVinnugrunni = true;
    gluggi.setCaption(gluggi.Caption() + fylling.hopnr + QStringLiteral(" aðeins sýnt það sem tengist ") + lnr);
    gluggi.setTag(lnr);
    gluggi.virkjaEftirVali();
    gluggi.Show(1);
    return !hopState().gHopAfturkalladur;
}

}  // namespace search
