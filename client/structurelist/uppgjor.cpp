/*
 * Runs the settlement of a whole parcel or of one structure, and saves the division figure typed
 * into the list. The two button handlers find the division method, ask the user where a hand-made
 * division would be replaced, send the request and then refresh or open the view of the result.
 * For typed figures, sprVMhl_Change stores the changed column in gFaerslaBreytt and
 * sprVMhl_LeaveCell reads and clears it, so the change event has to come before the leave event.
 */
#include "uppgjor.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmVMhl.h"
#include "krokar.h"
#include "lodastada.h"
#include "matshlutalisti.h"
#include "messageservice.h"
#include "modHopvinnsla.h"
#include "propertyhooks.h"
#include "requesttext.h"
#include "session.h"
#include "spreadgrid.h"
#include "sql611.h"
#include "textroutines.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vbcontrols.h"

namespace structurelist {
namespace {

constexpr int kReiknaUppgjor = 515;
constexpr int kUppgjorMatshluta = 572;
constexpr int kOthekktGerd = 555;
constexpr long kUppgjorsadgerd = 301;
constexpr int kRauturLjos = 12;     // palette entry of an edited cell
constexpr int kDokkblar = 1;        // palette entry of a row whose figure was sent

QString lysingAdferdar(const QString& stafur) {
    if (stafur == u"H") return QStringLiteral("handskipt");
    if (stafur == u"F") return QStringLiteral("flatarmáls skipt");
    if (stafur == u"R") return QStringLiteral("rúmmáls skipt");
    if (stafur == u"M") return QStringLiteral("markaðaðferð skipt");
    if (stafur == u"S") return QStringLiteral("með skiptitölu");
    return QStringLiteral("með ómerktri skiptingu");
}

// The method dialog, asked afresh; 0 when it is cancelled or cannot be shown.
int spyrjaAdferd(const QString& teg, const QString& adferd, const QString& spurning) {
    // A missing dialog gives 0, the same as a cancelled one, so callers need no separate case for
    // it.
    const auto& hook = core::propertyHooks().frmAdferd;
    if (!hook) {
        core::ekkiTengt("frmAdferd");
        return 0;
    }
    return hook(teg, adferd, spurning);
}

void synaUppgjor(frmVMhl& f) {
    // Parcel key and name come from the header of the list, so FaMatshlutalista must have filled
    // it first.
    core::callHook(core::propertyHooks().SynaUppgjor, "SynaUppgjor", f.txtPLandnr->Tag(), QStringLiteral("%"),
                   f.txtPLodNafn->Caption(), f.sveitarfelag());
}

}  // namespace

void butEtengi_Click(frmVMhl& f) {
    core::Session& s = core::session();
    const QString landnr = f.txtPLandnr->Tag();
    const bool syna = true;
    // A true result ends the click before anything is asked or sent.
    if (search::AthugaAdgerdir(landnr + u';', kUppgjorsadgerd, syna)) return;
    const QString m = core::FaSkiptiadferd(core::RequestText::bare({core::raw(landnr)}));
    // For a method text ending in "J" nothing is computed here: "J" is recorded as the parcel's
    // method and the settlement is shown.
    if (m.endsWith(u'J')) {
        core::callHook(core::propertyHooks().SkraSkiptiadferd, "SkraSkiptiadferd", landnr, QStringLiteral("J"));
        synaUppgjor(f);
        core::FelaStundaglas(&f);
        return;
    }
    // A check that fails counts as no, after which option 1 alone decides whether this branch is
    // taken.
    if (core::AthugaUppgjor(landnr, QStringLiteral("%")).value_or(false) || f.optTeg(1)->Value()) {
        QString grunnur;
        if (f.optTeg(0)->Value()) grunnur = QStringLiteral("R");
        else if (f.optTeg(1)->Value()) grunnur = QStringLiteral("S");
        // Reached when the check said yes but neither option is set; the request needs "R" or "S"
        // as its last field, so nothing is sent.
        if (grunnur.isEmpty()) {
            core::SetjaStodu(QStringLiteral("Vantar að velja aðferð!!!"));
            adapters::messages().beep();
            return;
        }
        core::ScopedHourglass hourglass(&f);
        const int svar = core::SendaBeidni(
            kReiknaUppgjor,
            core::RequestText{core::raw(landnr), core::raw(QStringLiteral("00")), core::raw(QStringLiteral("L")), core::raw(grunnur)},
            0);
        if (svar == 0) {
            // The server has computed new figures, so the list is read again. The current parcel
            // is set first because the listing builds its header from the session globals.
            s.gFjoldiMatshluta = 0;
            s.gLandnr = landnr;
            int flagg = 0;
            FaMatshlutalista(s.gLandnr, s.gGrunnur, flagg);
            f.Command1_Click();
            core::SetjaStodu(QStringLiteral("Uppgjöri lokið"));
        } else if (svar == kOthekktGerd) {
            core::BirtaBodBox(QStringLiteral("Óþekkt gerð landeignar!!"));
        } else {
            core::BirtaBodBox(QStringLiteral("Villa í uppgjöri, ") + QString::number(svar), 36);
        }
        return;
    }
    // Only the first letter of the reply is the method; it selects the wording of the question and
    // is handed to the dialog.
    const QString adferd = core::FaSkiptiadferd(core::RequestText{core::raw(landnr), core::raw(QStringLiteral("L"))}).left(1);
    const int val = spyrjaAdferd(QStringLiteral("L"), adferd,
                                 QStringLiteral("Lóðin er ") + lysingAdferdar(adferd) + QStringLiteral(", reikna nýja skiptingu?"));
    if (val > 0) {
        // The dialog's answer is the index: 1 records "F", 2 records "R" and 5 records "M".
        // Answers 3, 4 and above 5 record nothing, yet the settlement is still shown. The test
        // against 5 must stand before the lookup, as the table ends there.
        const char* stafir[] = {"", "F", "R", "", "", "M"};
        if (val <= 5 && *stafir[val])
            core::callHook(core::propertyHooks().SkraSkiptiadferd, "SkraSkiptiadferd", landnr, QString::fromLatin1(stafir[val]));
        synaUppgjor(f);
    }
    core::FelaStundaglas(&f);
}

void butMUppgj_Click(frmVMhl& f) {
    adapters::SpreadGrid& g = *f.sprVMhl;
    const int row = g.ActiveRow();
    g.setRow(row);
    g.setCol(1);
    const QString mhl = vb::Trim(g.GetText(1, row));
    if (mhl.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Engin lína valin"));
        return;
    }
    // Row "00" is the parcel's own record and not a structure, so it has no settlement of this
    // kind.
    if (mhl == u"00") {
        core::BirtaBodBox(QStringLiteral("Ekkert matshlutauppgjör fyrir jarðarfærslu"));
        return;
    }
    // The parcel is taken from column 7 of the row and not from the header, so the request follows
    // the parcel named in the row.
    const QString landnr = g.GetText(7, row);
    const QString adferd = g.GetText(12, row);
    const QString teg = g.GetText(5, row);
    int svar = 0;
    {
        core::ScopedHourglass hourglass(&f);
        // Rows with a method other than "0" and a kind other than "O" or "P" go through request
        // 515 with "M". The rest take request 572, with a question first if the division was made
        // by hand.
        if (adferd != u"0" && teg != u"O" && teg != u"P") {
            svar = core::SendaBeidni(kReiknaUppgjor,
                                     core::RequestText{core::raw(landnr), core::raw(mhl), core::raw(QStringLiteral("M"))}, 0);
        } else {
            const QString m = core::FaSkiptiadferd(core::RequestText{core::raw(landnr), core::raw(QStringLiteral("M")), core::raw(mhl)});
            // Answers 0 and 1 both keep the hand-made division: the recorded operation 301 for
            // this structure is cleared and nothing is computed. Answers from 2 up go on to the
            // request.
            if (m.startsWith(u'H') &&
                spyrjaAdferd(QStringLiteral("M"), QStringLiteral("H"),
                             QStringLiteral("Matshluta ") + mhl + QStringLiteral(" er handskipt, reikna nýja skiptingu?")) < 2) {
                search::HreinsaAdgerd(f.txtPLandnr->Tag() + u';' + mhl + u';', kUppgjorsadgerd);
                return;
            }
            svar = core::SendaBeidni(kUppgjorMatshluta, core::RequestText::bare({core::raw(landnr), core::raw(mhl)}), 0);
            if (svar != 0) {
                // The settlement was not computed: nothing to show.
                core::SetjaStodu(QStringLiteral("Villa: (") + QString::number(svar) + QStringLiteral(") í uppgjöri"));
                return;
            }
            QString faersla;
            // The records are read to the end and dropped; just the code that ends the loop is
            // kept.
            while ((svar = core::getRec(faersla, 85)) == 0) {
            }
        }
    }
    // After the reading loop svar cannot be 0, since that is what kept the loop going, so success
    // is tested as not negative.
    if (svar >= 0) {
        core::SetjaStodu(QStringLiteral("Uppgjöri lokið"));
        f.butVelja_Click();
    } else {
        core::BirtaBodBox(QStringLiteral("Villa í uppgjöri, ") + QString::number(svar), 16);
    }
}

// Columns count from 1, which leaves 0 free to mean that nothing has been changed.
void sprVMhl_Change(int Col, int) { core::session().gFaerslaBreytt = Col; }

void sprVMhl_LeaveCell(frmVMhl& f, int Col, int Row, int, int NewRow) {
    core::Session& s = core::session();
    adapters::SpreadGrid& g = *f.sprVMhl;
    // Marks the edited cell even when the user stays in the row; the figure itself is not sent
    // until the row is left.
    if (s.gFaerslaBreytt == Col) {
        g.setRow(Row);
        g.setCol(Col);
        g.setForeColor(adapters::QBColor(kRauturLjos));
    }
    if (Row == NewRow || s.gFaerslaBreytt == 0) return;
    const QString mhl = vb::Trim(g.GetText(1, Row));
    // Cleared before sending, so one edit gives at most one update. After a refusal the figure is
    // not sent again until a cell in the list is changed anew.
    s.gFaerslaBreytt = 0;
    if (mhl.isEmpty()) return;
    g.setRow(Row);
    // Whichever column was changed, the value sent is that of the third column from the right, the
    // one FaMatshlutalista opens for editing.
    g.setCol(g.MaxCols() - 2);
    const QString tala = vb::Trim(g.Value());
    // The values are bound to the question marks in order: figure, parcel, structure. The parcel
    // is that of the header.
    const int svar = core::SendaSql(core::SqlShape("update tmat:mhl set skm3 = ? where landnr = ? and mhlnr = ?"),
                                    {core::SqlValue::decimal(tala), core::SqlValue::number(vb::Trim(f.txtPLandnr->Tag())),
                                     core::SqlValue::text(mhl)});
    // Unsent or refused, the edited cell keeps its mark.
    if (svar != 0) return;
    // Accepted by the server: the whole row is coloured, which also replaces the red mark of the
    // edited cell.
    g.setBlockMode(true);
    g.setCol(1);
    g.setCol2(g.MaxCols());
    g.setRow(Row);
    g.setRow2(Row);
    g.setForeColor(adapters::QBColor(kDokkblar));
    g.setBlockMode(false);
}

}  // namespace structurelist
