// The construction-stage change of the stage window: a structure's stage and its units' stages go
// together up to the weathertight stage ("B2", 4 in single-character codes), and a structure's stage is
// never below a unit's. The first pass keeps that rule on the ticks, the work-database check follows,
// and the second pass writes one request 424 per node (the units of a whole structure excepted).
#include "FrmMhlEiningarVQ.h"

#include "beidni.h"
#include "bodbox.h"
#include "frmBstig.h"
#include "fpedit.h"
#include "innskra.h"
#include "keyedtreeview.h"
#include "kodalistar.h"
#include "lodastada.h"
#include "requesttext.h"
#include "session.h"
#include "settingsfiles.h"
#include "skilabod.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vbcompat.h"
#include "vberror.h"
#include "velja.h"

namespace structurelist {

using adapters::KeyedTreeView;
using adapters::TreeNode;

namespace {

constexpr int kSkraByggingarstig = 424;
constexpr int kSvarYes = 6;
constexpr int kStyleYesNo = 4;
const QString kFokhelt = QStringLiteral("B2");

// Stage codes compare as texts, character by character.
bool after(const QString& a, const QString& b) { return QString::compare(a, b) > 0; }
// Text order is not number order: "B10" would sort before "B2", and a digit code such as "7" sorts
// before any code that starts with B.
bool atLeast(const QString& a, const QString& b) { return QString::compare(a, b) >= 0; }
double num(const QString& t) { return vb::CDbl(t); }   // 13 when not a number

// An empty stage reads as "0", which sorts below codes starting with 1 to 9 or a letter and can
// still be read as a number. The change test in visit reads the raw field instead, so there an
// empty stage differs from "0".
QString stage(const TreeNode* n) {
    const QString s = core::SaekjaSvid(n->Tag(), 1);
    return s.isEmpty() ? QStringLiteral("0") : s;
}
QString assessment(const TreeNode* n) { return core::SaekjaSvid(n->Tag(), 2); }

// Writes only while the session's gKembiham is set.
void log(const QString& line) {
    if (core::session().gKembiham) core::SkrifaLogg(line);
}

// Carries state from node to node, so it serves one run over one tree and relies on preorder: a
// structure must be visited before its units, because M is taken from it. Codes longer than one
// character are compared as text against "B2"; single-character codes are read as numbers against
// 4.
class FirstPass {
public:
    // umreikna is held by reference, so the function passed in must outlive the object.
    FirstPass(const QString& stig, const std::function<QString(const QString&)>& umr)
        : S(stig), longCode(stig.size() > 1), umreikna(umr) {}

    // A refusal ends the walk at once. Ticks changed up to then are not undone.
    StigUmferd run(KeyedTreeView& tree) {
        for (TreeNode* node : tree.nodes().preorder()) {
            if (!visit(node)) break;
        }
        return result;
    }

private:
    // Falls back to the assessment stage itself when the conversion gives nothing.
    QString converted(const TreeNode* n) {
        const QString m = assessment(n);
        const QString c = umreikna(m);
        return c.isEmpty() ? m : c;
    }
    // Stage 7 counts as a raise over 8 although it sorts lower: with S "7" and assessment stage
    // "8" the text test fails and this one succeeds.
    bool sevenOverEight(const QString& matsstig) { return num(S) == 7 && num(matsstig) == 8; }
    // The re-assessment test of a short code, given a node's assessment stage.
    bool shortRaises(const QString& matsstig) { return after(S, matsstig) || sevenOverEight(matsstig); }
    // Returns false so that callers can pass it straight up and stop the walk.
    bool refuse(const QString& s) {
        result.synjun = s;
        return false;
    }

    // Returns false to stop the run. A structure ticked later by one of its units has already been
    // visited, so its own parts A to C do not run again for that tick.
    bool visit(TreeNode* node) {
        // A. A structure with units.
        if (node->Children() > 0) {
            const QString m = converted(node);
            M = stage(node);
            log(QStringLiteral("bstigmhl= ") + M + QStringLiteral(" bstig=") + S);
            if (node->Checked()) {
                if (longCode) {
                    // For a long code the assessment stage is first converted to a construction
                    // stage. S "B4" over a converted "B2" asks for re-assessment; S "B1" does not,
                    // being below "B2".
                    if (atLeast(S, kFokhelt) && after(S, m)) result.endurmat = 1;
                } else if (num(S) >= 4 && shortRaises(assessment(node))) {
                    result.endurmat = 1;
                }
            }
        }
        // B. A ticked node.
        if (node->Checked()) {
            if (core::SaekjaSvid(node->Tag(), 1) != S) result.breyting = true;
            if (node->Children() == 0) {
                // Reset at each ticked node without children; unit counts again only when it meets
                // a new structure.
                N = 0;
                if (!node->Parent()) unitless(node);
                else if (!unit(node)) return false;
            }
        }
        // C. A unit-less structure, or a ticked structure with units.
        if ((!node->Parent() && node->Children() == 0) || (node->Checked() && node->Children() > 0)) {
            if (node->Checked() && !node->Bold() && !after(M, kFokhelt)) log(QStringLiteral("Test"));
            for (TreeNode* u = node->Child(); u; u = u->Next()) {
                // A bold structure is not checked against its units, since they get the new stage
                // with it.
                if (!node->Checked() || node->Bold()) continue;
                const QString s = stage(u);
                // Once both the unit is past weathertight and S has reached it, the two may part:
                // S "B2" passes over a unit at "B4". Below that, S "B1" over a unit at "B2" is
                // refused, and the message names "B2".
                const bool ahead = longCode ? after(s, kFokhelt) && atLeast(S, kFokhelt) : num(s) > 4 && num(S) >= 4;
                if (!ahead && !atLeast(S, s)) {
                    node->setChecked(false);
                    return refuse(s);
                }
            }
        }
        return true;
    }

    // The re-assessment test for a ticked structure without units. A flag that is already raised
    // stays raised, as one value goes out with all the requests of the run.
    void unitless(TreeNode* node) {
        L = node->Key();
        const QString m = converted(node);
        if (result.endurmat != 0) return;
        if (longCode) {
            if (atLeast(S, kFokhelt)) {
                const bool b4 = num(m) == 8;   // read whenever the test runs
                if (after(S, m) || (S == u"B4" && b4)) result.endurmat = 1;
            }
        } else if (num(S) >= 4 && shortRaises(assessment(node))) {
            result.endurmat = 1;
        }
    }

    // False when the run is refused.
    bool unit(TreeNode* node) {
        // The first ticked unit of a structure settles things for the whole structure by walking
        // all its siblings; L then makes later units of the same structure skip that walk. P is
        // the proposal to tick the structure, H the highest unit stage met so far and U the unit
        // that has it.
        TreeNode* mhl = node->Parent();
        bool P = false;
        QString H = QStringLiteral("0");
        if (mhl->Key() != L) {
            TreeNode* U = nullptr;
            for (TreeNode* u = mhl->Child(); u; u = u->Next()) {
                const QString s = stage(u);
                if (QString::compare(H, s) < 0) {
                    H = s;
                    U = u;
                }
                if (u->Checked()) {
                    ++N;
                    if (s != S) result.breyting = true;
                    // True when the structure would rise with the unit inside the stretch where
                    // the two go together: S "B2" over M "B1" qualifies, S "B4" over M "B2" does
                    // not.
                    const bool below = longCode ? !after(S, kFokhelt) && !after(M, kFokhelt) && after(S, M)
                                                : num(S) <= 4 && num(M) <= 4 && after(S, M);
                    if (below && !mhl->Checked() && !P) {
                        // Proposed when this unit has the highest stage so far or S reaches that
                        // stage.
                        P = u == U || atLeast(S, H);
                        if (P) log(QStringLiteral("haka í foreldri"));
                    }
                } else if (!mhl->Bold() && (mhl->Checked() || P)
                           && !((after(s, kFokhelt) && atLeast(S, kFokhelt)) || atLeast(S, s))) {
                    // An unticked unit stands above S here. If the structure is already ticked the
                    // run is refused; otherwise the proposal is withdrawn.
                    if (mhl->Checked()) return refuse(s);
                    P = false;
                    mhl->setChecked(false);
                    log(QStringLiteral("taka hak af"));
                }
            }
            if (P) mhl->setChecked(true);
            // With all units ticked and S above the structure's stage, the structure is sent as a
            // whole: two units, both ticked, give N = 2 = Children(), and bold later becomes mark
            // "1".
            if (after(S, M) && N == mhl->Children()) {
                mhl->setChecked(true);
                mhl->setBold(true);
            }
            if (result.endurmat == 0) {
                if (longCode) {
                    if (atLeast(S, kFokhelt) && after(S, converted(node))) result.endurmat = 1;
                } else if (num(S) >= 4 && shortRaises(assessment(node))) {
                    result.endurmat = 1;
                }
            }
        }
        L = mhl->Key();
        // N is above zero only at the first ticked unit of a structure, because visit resets it
        // and the sibling walk is not repeated.
        if (after(S, M) && N > 0 && !mhl->Checked() && !mhl->Bold()) mhl->setChecked(true);
        return true;
    }

    const QString S;
    const bool longCode;
    const std::function<QString(const QString&)>& umreikna;
    StigUmferd result;
    // M is the stage of the structure with units visited last; L is the key of the structure whose
    // ticked node was handled last.
    QString M, L;
    int N = 0;
};

// Whether the parcel's work-database state lets the change go on; asks where it may.
bool vinnugrunnurLeyfir(const QString& landnr) {
    // Without a state the change stops, and 0 lets it go on with no question. For other values
    // only a session with gByggingarfulltrui set can go on, and then only after a Yes.
    QString stada;
    const std::optional<int> h = core::FaLodStodu(landnr, stada, true);
    if (!h) return false;
    if (*h == 0) return true;
    const core::Session& s = core::session();
    bool leyft = false;
    if (s.gByggingarfulltrui) {
        const QString letter = core::SaekjaSvid(stada, 2);
        if (letter == u"A" || letter == u"F") {
            leyft = true;
        } else if (letter == u"L" || letter == u"D") {
            // The state's letter decides first. Otherwise a holder that is the building officer's
            // office or the user personally must release the parcel first, and another positive
            // holder can be overridden.
            leyft = false;
        } else if (*h > 0 && (core::Fanothop(QString::number(*h)) == u"Byggfulltr" || *h == s.gNotandaNr)) {
            // The closing semicolon matters: the text replaces stada and is read back below as its
            // first field.
            stada = QStringLiteral("Embætti byggingarfulltrúa er með lóðina í vinnslu. Vinsamlegast losið lóðina úr "
                                   "vinnugrunni áður til að hægt sé að senda breytt byggingarstig til vistrels;");
        } else {
            leyft = *h > 0;
        }
    }
    const QString texti = QStringLiteral("Landeign er í vinnugrunni í stöðunni: ") + QStringLiteral("\r\n")
                        + core::SaekjaSvid(stada, 1);
    if (!leyft) {
        core::BirtaBodBox(texti, 0, QStringLiteral("Byggingarstigi ekki breytt"));
        return false;
    }
    if (core::BirtaBodBox(texti + QStringLiteral(".  Breyta samt?"), kStyleYesNo) != kSvarYes) return false;
    log(QStringLiteral("líka í vinnugrunni"));
    return true;
}

}  // namespace

StigUmferd fyrstaUmferd(KeyedTreeView& tree, const QString& S, const std::function<QString(const QString&)>& umreikna) {
    return FirstPass(S, umreikna).run(tree);
}

// svid6 tells what the request covers: "1" a structure with its units, "0" a structure alone,
// otherwise the number of one unit. A failure is only shown as a status message, so the caller
// carries on with the next node.
void SkraByggingarstig(const QString& landnr, const QString& mhl, const QString& stig, int endurmat,
                       const QString& svid6) {
    log(mhl + u' ' + stig + u' ' + svid6 + u' ' + QString::number(endurmat));
    // the tree's nodes and the stage list are the server's
    const core::RequestText texti{core::raw(mhl),           core::raw(landnr),   core::raw(stig),
                                  core::number(core::session().gNotandaNr), core::number(endurmat), core::raw(svid6)};
    core::SynaSkilabod(core::SendaBeidni(kSkraByggingarstig, texti, 0) == 0 ? 106 : 105);
}

void FrmMhlEiningarVQ::cmdBstig_Click() { mnuBreytaBstig_Click(); }

void FrmMhlEiningarVQ::mnuBreytaBstig_Click() {
    // Emptied first so that closing the picker without a choice cannot pass on the code of an
    // earlier one.
    txtGeymsla->setText(QString());
    for (;;) {
        veljaStig(QStringLiteral("BSTIG2"), QStringLiteral("Tókst ekki að sækja byggingarstig"));
        if (!txtGeymsla->Text().isEmpty()) break;
        if (core::BirtaBodBox(QStringLiteral("Ekkert byggingarstig valið er það rétt? (Ath. tvísmellið á byggingarstig "
                                             "til að velja)"),
                              kStyleYesNo) == kSvarYes)
            break;
    }
    const QString S = txtGeymsla->Text();
    // Reached with an empty code when the user confirmed choosing nothing; the tree is still
    // untouched.
    if (S.isEmpty()) return;
    vb::Steps steps([](const vb::Error& e) {
        core::BirtaBodBox(QStringLiteral("Villa ") + QString::number(e.number)
                              + QStringLiteral(" kom upp við breytingu á byggingarstigi"),
                          16, QStringLiteral("Villa"));
    });
    steps.run([&] {
        // This already changes ticks and bold marks in the visible tree. The early returns below
        // write nothing to the server but leave those changes standing.
        const StigUmferd umferd = fyrstaUmferd(*trvListi, S, [](const QString& m) { return core::FaByggingarstig(m); });
        if (umferd.synjun) {
            core::BirtaBodBox(QStringLiteral("Byggingarstig mhl (") + S
                              + QStringLiteral(") getur ekki verið minna en byggingarstig matseiningar (") + *umferd.synjun
                              + u')');
            return;
        }
        log(QStringLiteral("næst er að skrifa"));
        if (!umferd.breyting) {
            if (core::BirtaBodBox(QStringLiteral("Engin breyting gerð á byggingarstigi. Halda samt áfram?"), kStyleYesNo)
                != kSvarYes)
                return;
            log(QStringLiteral("engin breyting"));
        }
        if (!vinnugrunnurLeyfir(MLandnr)) return;

        QString mhl, sentMhl, lastMark;
        // Second pass, on the ticks as the first pass left them. A bold structure 01 gives one
        // request with mark "1" and its units are skipped; a ticked, non-bold 02 with unit 0201
        // ticked gives two, with "0" and "0201".
        for (TreeNode* node : trvListi->nodes().preorder()) {
            const bool structure = node->Children() > 0 || !node->Parent();
            // Units keep the number of the structure before them, which relies on preorder and on
            // the text starting with a two-character number.
            if (structure) mhl = node->Text().left(2);
            if (!node->Checked() || (lastMark == u"1" && sentMhl == mhl)) continue;
            if (structure) {
                const QString mark = node->Bold() ? QStringLiteral("1") : QStringLiteral("0");
                SkraByggingarstig(MLandnr, mhl, S, umferd.endurmat, mark);
                lastMark = mark;
            } else {
                SkraByggingarstig(MLandnr, mhl, S, umferd.endurmat, node->Key().mid(1));
                // Cleared so that only a structure sent as a whole makes the nodes after it be
                // skipped.
                lastMark.clear();
            }
            sentMhl = mhl;
        }
        SaekjMhlogEiningar();
    });
}

}  // namespace structurelist
