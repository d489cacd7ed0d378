/*
 * Runs the owner work of frmTengi from the FastSpread grid: owners are registered, changed,
 * deleted, marked, copied between properties and fetched again, and a unit's class is changed. The
 * grid itself holds the state: column 15 tells the kind of row, columns 14 and 16 hold the keys,
 * and a yellow background marks an owner for deletion. Handlers take the active row, check its
 * kind, and then send a request or put key and mode in the session before opening InsEig.
 * FastSpread_LeaveCell sets which owner buttons can be used as the cursor moves. A successful copy
 * or new fetch reloads the tab through tabLod_Click(2).
 */
#include "eigendaflipi.h"

#include "EigSkpt.h"
#include "InsEig.h"
#include "beidni.h"
#include "bodbox.h"
#include "dates.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmTengi.h"
#include "frmVMhl.h"
#include "FrmFasteign.h"
#include "innskra.h"
#include "ist120.h"
#include "krokar.h"
#include "mainframe.h"
#include "matseiningar.h"
#include "messageservice.h"
#include "propertyhooks.h"
#include "registernumbers.h"
#include "requesttext.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbkeys.h"
#include "velja.h"
#include "vinnugluggar.h"
#include "yfirlit.h"

#include <QList>

#include <cmath>

namespace owners {

using adapters::SpreadGrid;

namespace {

constexpr int kFetchOwnersAgain = 446;
constexpr int kCopyOwners = 632;
constexpr int kStoreClass = 878;
// An answer to the kFetchOwnersAgain request, not a request number; it selects its own status
// text.
constexpr int kTooManyOwners = 99;

constexpr long kLightRed = adapters::RGB(255, 0, 0);
constexpr long kLightBlue = adapters::RGB(0, 0, 255);
// The background colour is the mark itself, and no separate list of marked rows is kept.
// FjoldiMerktra counts them, so colour and counter must change together.
constexpr long kMarked = adapters::vbcolor::Yellow;

const QString kEyda = QStringLiteral("Ey&ða");
// This caption doubles as a state: butEEyda_Click compares the button's text with it to choose
// between deleting the marked owners and deleting the active row.
const QString kEydaMerkta = QStringLiteral("Ey&ða M");

void beep() { adapters::messages().beep(); }

void rowText(SpreadGrid& g, int row, long colour) {
    g.setRow(row);
    g.setCol(-1);
    g.setForeColor(colour);
}

// Reading the colour moves the grid's current cell to this row and column -1; callers that depend
// on the current cell must set it again.
long rowBack(SpreadGrid& g, int row) {
    g.setRow(row);
    g.setCol(-1);
    return g.BackColor();
}

void setRowBack(SpreadGrid& g, int row, long colour) {
    g.setRow(row);
    g.setCol(-1);
    g.setBackColor(colour);
}

// Sets both positions the grid keeps: the current cell that Row() and the property calls use, and
// the active cell that ActiveRow() returns.
void goTo(SpreadGrid& g, int col, int row) {
    g.setRow(row);
    g.setCol(col);
    g.setActiveCell(col, row);
}

bool isUnitOrProperty(const QString& teg) { return teg == u"F" || teg == u"A" || teg == u"U"; }

// A share of the grid, as the register wrote it, into a decimal field, to the four decimals the field shows.
void setShare(adapters::FpDoubleSingle* field, const QString& text) {
    // Rounding goes through ten-thousandths: 12.34567 becomes 123456.7, then 123457, then 12.3457.
    // Text that gives no number clears the field, so it is not mistaken for a share of 0.
    if (const auto share = core::registerNumber(vb::Trim(text), field->objectName()))
        field->setValue(std::round(*share * 10000) / 10000);
    else
        field->clearValue();
}

// The first marked owner row with a key, passing over the rows given; 0 when there is none.
int nextMarked(SpreadGrid& g, const QList<int>& passedOver) {
    // The search starts from the top on each call and asks for MaxRows anew, because deleting a
    // row moves the ones below it up.
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (!passedOver.contains(r) && rowBack(g, r) == kMarked && !g.GetText(14, r).isEmpty()) return r;
    return 0;
}

}  // namespace

// Tells whether a row holds anything to work on: callers treat an empty result as no row chosen.
// Rows that are neither "A" nor "E" are judged by column 1.
QString linuAudkenni(const SpreadGrid& g, int row) {
    const QString teg = g.GetText(15, row);
    if (teg == u"A") return g.GetText(16, row);
    if (teg == u"E") return g.GetText(14, row);
    return g.GetText(1, row);
}

// The key that is sent or looked up for a row: column 14 on an owner row, column 16 on any other
// kind.
QString linuLykill(const SpreadGrid& g, int row) {
    return g.GetText(g.GetText(15, row) == u"E" ? 14 : 16, row);
}

// 0 means the owner row may be changed. Rows other than "E" and "A" give 1 without a lookup, and
// "U" in column 16 gives 0 whatever the lookup answered.
int eigandaAthugun(const SpreadGrid& g, int row) {
    const QString teg = g.GetText(15, row);
    if (teg != u"E" && teg != u"A") return 1;
    const int svar = core::AthugaLykilNotanda(linuLykill(g, row), core::session().gInnskrNr);
    return g.GetText(16, row) == u"U" ? 0 : svar;
}

// ---- the owner buttons

void frmTengi::butESkra_Click() {
    core::Session& s = core::session();
    SpreadGrid& g = *FastSpread;
    s.gEigandaRod = g.ActiveRow();
    g.setRow(s.gEigandaRod);
    const QString teg = g.GetText(15, g.Row());
    // An owner can be added from an "F" or "A" row; any other kind is turned away before the
    // session key is set.
    if (teg != u"F" && teg != u"A") {
        core::BirtaBodBox(QStringLiteral("Veldu aðaleign eða landeign"), 64);
        return;
    }
    rowText(g, s.gEigandaRod, kLightRed);
    s.gEignarlykill = vb::Left(g.GetText(16, s.gEigandaRod), 7);
    // the registration starts from the group's last unit row
    goTo(g, 1, FinnaEndaHops(g, g.ActiveRow()));
    // Mode 2 and the key have to be in place before Show, since the dialog is modal and runs its
    // whole course inside that call.
    s.gEigandahamur = 2;
    InsEig::instance()->Show(1);
    // Once the dialog has closed, walks up from the current row to the nearest "A" row. The walk
    // ends at row 1, and then the cursor stays where it is.
    int r = g.Row();
    while (r >= 2 && g.GetText(15, r) != u"A") --r;
    if (r >= 2) goTo(g, 1, r);
}

void frmTengi::butEBreyta_Click() {
    core::Session& s = core::session();
    SpreadGrid& g = *FastSpread;
    const int r = g.ActiveRow();
    g.setRow(r);
    // The dialog is filled from the row's own columns, so a row of another kind must not get past
    // this point.
    if (g.GetText(15, r) != u"E") {
        core::BirtaBodBox(QStringLiteral("Veldu eigandalínu fyrst"), 64);
        return;
    }
    InsEig* d = InsEig::instance();
    d->setCaption(QStringLiteral("Breyta Eigandafærslu"));
    s.gEigandahamur = 4;
    rowText(g, r, kLightBlue);
    s.gEignarlykill = g.GetText(14, r);
    const QString kt = g.GetText(1, r);
    d->PICeignr->setText(g.GetText(3, r));
    // The grid shows the number with a separator at position 7, which the field does not take:
    // "123456-7890" becomes "1234567890".
    d->PICkt->setValue(vb::Left(kt, 6) + vb::Mid(kt, 8, 4));
    d->PICnafn->setText(g.GetText(2, r));
    setShare(d->PICepros, g.GetText(5, r));
    // the fields the dialog does not show travel with the record
    d->PICtilv->setText(g.GetText(10, r));
    d->PICeheim->setText(g.GetText(9, r));
    setShare(d->PICgpros, g.GetText(12, r));
    d->PICgheim->setText(g.GetText(13, r));
    d->PICkaupd->setText(core::LagaDagsetningu(vb::Trim(g.GetText(7, r))));
    // An empty date in column 8 is passed on as empty text and does not go through
    // LagaDagsetningu.
    const QString afhent = vb::Trim(g.GetText(8, r));
    d->PICfluttd->setText(afhent.isEmpty() ? QString() : core::LagaDagsetningu(afhent));
    d->PICkt->setControlType(1);
    d->PICeignr->setControlType(1);
    s.gHlutfallFokus = false;
    d->Show(1, core::mainFrame());
}

void frmTengi::butEEyda_Click() {
    core::Session& s = core::session();
    SpreadGrid& g = *FastSpread;
    int svar = 0;
    if (butEEyda->Caption() == kEydaMerkta) {
        // Button set 4 is Yes/No and 6 is the answer Yes, as in Visual Basic's MsgBox.
        const int spurt = core::BirtaBodBox(QStringLiteral("Eyða merktum eigendum?"), 4, QStringLiteral("Eyða eigendum"));
        int eftir = 0;
        if (spurt == 6) {
            // a row the server kept stays marked and is not asked for again in this run
            QList<int> haldid;
            // Row numbers in haldid stay valid during the run: the search goes from the top, so
            // after a row is kept the next one found lies below it, and removing that one does not
            // move the kept row.
            for (int r = nextMarked(g, haldid); r != 0; r = nextMarked(g, haldid)) {
                goTo(g, 14, r);
                s.gEigandahamur = 6;
                const int rodir = g.MaxRows();
                svar = EydaValdaEigendur(false);
                // An unchanged row count is the sign that the owner was not removed. Without this
                // entry the same row would be found again and the loop would not end.
                if (g.MaxRows() == rodir) haldid.append(r);
            }
            eftir = static_cast<int>(haldid.size());
        } else {
            // Answering No takes the marks off all rows, and the counter and caption below follow.
            for (int r = 1; r <= g.MaxRows(); ++r)
                if (rowBack(g, r) == kMarked) setRowBack(g, r, adapters::vbcolor::Window);
        }
        // Rows that were kept are still yellow, so they remain in the count and the button stays
        // on deleting marked owners.
        FjoldiMerktra = eftir;
        butEEyda->setCaption(eftir > 0 ? kEydaMerkta : kEyda);
        if (spurt != 6) return;
    } else {
        const int r = g.ActiveRow();
        g.setRow(r);
        if (linuAudkenni(g, r).isEmpty()) {
            core::BirtaBodBox(QStringLiteral("Veldu línu fyrst"), 64);
            return;
        }
        s.gEigandahamur = 6;
        EydaValdaEigendur(true);
        // The grid may stand on another row after the deletion, so the right is looked up for the
        // row that is current now.
        svar = eigandaAthugun(g, g.Row());
    }
    g.setCol(3);
    // In a run over marked owners svar is the answer to the last deletion; after a single one it
    // is the check of the current row. Both buttons need 0 and the right to register owners.
    const bool virkir = svar == 0 && s.gRettSkraGjaldendur;
    butEEyda->setEnabled(virkir);
    butEBreyta->setEnabled(virkir);
}

void frmTengi::cmdEndursaekja_Click() {
    SpreadGrid& g = *FastSpread;
    const int r = g.ActiveRow();
    if (linuAudkenni(g, r).isEmpty()) return;
    const QString lykill = linuLykill(g, r);
    // The request drops the present owners, so nothing is sent without a Yes (6).
    if (core::BirtaBodBox(QStringLiteral("Ertu viss um að þú viljir henda eigendum og sækja upp á nýtt fyrir ") + lykill,
                          4, QStringLiteral("Stofna eigendur")) != 6)
        return;
    const int svar = core::SendaBeidni(kFetchOwnersAgain, core::RequestText{core::raw(lykill)}, 0);
    if (svar != 0) {
        beep();
        core::SetjaStodu(svar == kTooManyOwners ? QStringLiteral("Ekki tókst að sækja eigendur. Of margir!!!!")
                                                : QStringLiteral("Ekki tókst að sækja eigendur aftur!!!(") +
                                                      QString::number(svar) + u')');
        return;
    }
    // Reloads the tab, since the rows in the grid still show the owners from before the request.
    tabLod_Click(2);
}

void frmTengi::butBreyta_Click() {
    core::Session& s = core::session();
    SpreadGrid& g = *sprFaste;
    const int r = g.ActiveRow();
    g.setRow(r);
    const QString numer = g.GetText(1, r);
    if (vb::Trim(numer).isEmpty()) return;
    // the same right as the grid's double click opens the unit with
    if (!s.gRettBreytaStofnhluta) return;
    const QString mhl = vb::Left(g.GetText(2, r), 2);
    s.gHeitiSveitarfelags = labsveit->Caption();
    core::ScopedHourglass hourglass(this);
    properties::SaekjaMatseiningu(landnr(), mhl, QString(), QString(), 0, true, numer, QStringLiteral("Yfirlit"));
}

// ---- the property and owner grid

void frmTengi::FastSpread_DblClick(int Col, int Row) {
    SpreadGrid& g = *FastSpread;
    if (Row < 1) return;
    g.setRow(Row);
    const QString teg = g.GetText(15, Row);
    // Column 4 is the class. On an "F" row a double click there changes the class, unless the user
    // has gByggingarfulltrui set; then it opens the property like the other columns.
    if (teg == u"F" && !core::session().gByggingarfulltrui && Col == 4) {
        breytaFlokkun(Row);
        return;
    }
    if (!isUnitOrProperty(teg) && teg != u"N") return;
    const QString lykill = g.GetText(16, Row);
    // A key of "0" names no property to open.
    if (lykill == u"0") return;
    properties::opnaFasteignarspjald(lykill);
    Leit_Faste(labHeinum->Caption(), *this);
}

void frmTengi::breytaFlokkun(int row) {
    SpreadGrid& g = *FastSpread;
    const QString eign = g.GetText(16, row);
    txtist120->setText(g.GetText(4, row));
    // txtist120 is where the choice comes back: the picker is pointed at it, and its text is read
    // once the modal Show has returned.
    core::pickers().gMarkreitur = txtist120;
    const QString adur = vb::Left(g.GetText(4, row), 4);
    core::frmist120* picker = core::frmist120::instance();
    picker->setValidIst120(adur);
    picker->Show(1);
    const QString kodi = vb::Left(txtist120->Text(), 4);
    txtist120->setText(kodi);
    // The same four characters as before mean nothing was changed, so neither the grid nor the
    // server is touched.
    if (kodi == adur) return;
    // the picker offers only the classes it holds; any other code is left alone
    const core::Ist120Safn::Record flokkur = core::ist120State().gIst120.find(QStringLiteral("K") + kodi);
    if (!flokkur) return;
    txtist120->setText(kodi + u' ' + flokkur->birtheiti);
    g.SetText(4, row, txtist120->Text());
    // the row's unit and a class of the picker's list
    const core::RequestText texti{core::raw(eign), core::raw(flokkur->ist120), core::raw(flokkur->birtheiti)};
    if (core::SendaBeidni(kStoreClass, texti, 0) != 0) core::BirtaBodBox(QStringLiteral("ekki uppfært"), 0);
}

// The right button starts a copy of owners by dragging. Moving the active cell here is essential,
// because FastSpread_DragDrop takes the source property from ActiveRow(). The drag starts from
// column 1 only.
void frmTengi::FastSpread_MouseDown(int Button, int, int X, int Y) {
    if (Button != adapters::vbkey::RightButton) return;
    SpreadGrid& g = *FastSpread;
    int col = 0, row = 0;
    g.GetCellFromScreenCoord(col, row, X, Y);
    if (row < 1) return;
    goTo(g, 1, row);
    if (col == 1) g.Drag(1);
}

void frmTengi::FastSpread_MouseUp(int Button, int Shift, int X, int Y) {
    core::Session& s = core::session();
    SpreadGrid& g = *FastSpread;
    int col = 0, row = 0;
    g.GetCellFromScreenCoord(col, row, X, Y);
    if (Button == adapters::vbkey::RightButton) {
        // released on a number (the press itself, say) or off the rows: no copy; elsewhere the grid
        // drops where the button came up
        if (row >= 1 && col == 1) {
            g.setRow(row);
            g.setCol(1);
        }
        if (row < 1 || col == 1) g.Drag(0);
        return;
    }
    // Shift must equal CtrlMask exactly, so Ctrl together with Shift or Alt marks nothing. Both
    // rights are required.
    if (Button == adapters::vbkey::LeftButton && Shift == adapters::vbkey::CtrlMask && row >= 1 && s.gRettSkraGjaldendur &&
        s.gRettStadfestaStofnhluta)
        adapters::raiseAsCommand(&g, [&] { merkjaEiganda(row); });   // the register says whose the key is
}

// Switches the mark of one owner row on or off. Only "E" rows whose key the lookup answers with 0
// can be marked, so the marked deletion starts from owners that passed this check.
void frmTengi::merkjaEiganda(int row) {
    SpreadGrid& g = *FastSpread;
    g.setRow(row);
    if (g.GetText(15, row) != u"E") return;
    if (core::AthugaLykilNotanda(g.GetText(14, row), core::session().gInnskrNr) != 0) return;
    if (rowBack(g, row) == kMarked) {
        setRowBack(g, row, adapters::vbcolor::Window);
        --FjoldiMerktra;
    } else {
        setRowBack(g, row, kMarked);
        ++FjoldiMerktra;
    }
    // From the first mark on, the delete button works on all marked rows instead of the active
    // one; when the last mark is removed it returns to single deletion.
    butEEyda->setCaption(FjoldiMerktra > 0 ? kEydaMerkta : kEyda);
    g.setCol(14);
}

void frmTengi::FastSpread_DragDrop(int X, int Y) {
    core::Session& s = core::session();
    SpreadGrid& g = *FastSpread;
    int col = 0, til = 0;
    g.GetCellFromScreenCoord(col, til, X, Y);
    // The row where the drag began, made active by FastSpread_MouseDown; the drop position gives
    // only the target.
    const int fra = g.ActiveRow();
    const QString fraLykill = g.GetText(16, fra);
    if (g.GetText(15, fra) != u"F") {
        beep();
        core::SetjaStodu(QStringLiteral("Veldu fasteign"));
        return;
    }
    if (til < 1 || g.GetText(15, til) != u"F") {
        beep();
        core::SetjaStodu(QStringLiteral("Aðeins er hægt að afrita eigendur milli fasteigna"));
        return;
    }
    const QString tilLykill = g.GetText(16, til);
    // The target's owners are the ones affected, so its key is checked, not the source's. A
    // positive answer is explained to the user, a negative one ends quietly, and 0 goes on.
    const int a = core::AthugaLykilNotanda(tilLykill, s.gInnskrNr);
    if (a > 0) {
        core::BirtaBodBox(QStringLiteral("Ath. til eigendur í Tarnvel"), 0);
        return;
    }
    if (a < 0) return;
    if (!s.gRettSkraGjaldendur) {
        core::BirtaBodBox(QStringLiteral("Ekki réttindi til að skrá eigendur"), 0);
        return;
    }
    if (fraLykill == tilLykill) {
        beep();
        core::SetjaStodu(QStringLiteral("Til og frá eign sú sama"));
        return;
    }
    if (core::BirtaBodBox(QStringLiteral("Afrita eigendur frá ") + fraLykill + QStringLiteral(" yfir á eignina ") +
                              tilLykill,
                          36) != 6)
        return;
    const int n = core::SendaBeidni(kCopyOwners, core::RequestText{core::raw(fraLykill), core::raw(tilLykill)}, 0);
    if (n != 0) {
        core::SetjaStodu(QStringLiteral("Villa: ") + QString::number(n) + QStringLiteral(", afrita eigendur"));
        return;
    }
    tabLod_Click(2);
    // Set after the reload, so that this text is the last one written to the status line.
    core::SetjaStodu(QStringLiteral("eigendur afritaðir"));
}

void frmTengi::FastSpread_LeaveCell(int, int Row, int, int NewRow, bool&) {
    core::Session& s = core::session();
    SpreadGrid& g = *FastSpread;
    // A new row below 1 means the cursor has no row to go to, so the buttons are set for the row
    // being left.
    const int r = NewRow >= 1 ? NewRow : Row;
    if (r < 1) return;
    g.setRow(r);
    const QString teg = g.GetText(15, r);
    const QString c16 = g.GetText(16, r);
    const bool eigendalina = teg == u"E" || teg == u"A";
    bool lokud = !eigendalina || eigandaAthugun(g, r) != 0;
    const bool leyft = s.gRettSkraGjaldendur && c16 != u"0";
    // Without gRettStadfestaStofnhluta, "A" rows and rows with "E" in column 16 are locked even
    // when the lookup allowed the change.
    if (!s.gRettStadfestaStofnhluta && (c16 == u"E" || teg == u"A")) lokud = true;
    // view only: nothing here changes owners
    const bool breyta = s.gBreytingarhamur != 0;
    butEEyda->setEnabled(breyta && !lokud && leyft);
    butEBreyta->setEnabled(breyta && !lokud && leyft);
    // Fetching again does not depend on lokud, so it can be offered on a row whose delete and
    // change buttons are disabled.
    adapters::setVisible(cmdEndursaekja, breyta && eigendalina && leyft);
}

// Setting KeyCode to 0 swallows the key. Tab is stopped alone and with Shift, while Ctrl+Tab
// passes through.
void frmTengi::FastSpread_KeyDown(int& KeyCode, int Shift) {
    switch (KeyCode) {
    case adapters::vbkey::PageUp:
    case adapters::vbkey::PageDown:
    case adapters::vbkey::Left:
    case adapters::vbkey::Right:
        KeyCode = 0;
        break;
    case adapters::vbkey::Tab:
        if (Shift == 0 || Shift == adapters::vbkey::ShiftMask) KeyCode = 0;
        break;
    default:
        break;
    }
}

void frmTengi::cmdFasteign_Click() {
    core::callHook(core::propertyHooks().frmAllarFasteignir, "frmAllarFasteignir");
}

void frmTengi::cmdthinglyst_Click() {
    const SpreadGrid& g = *FastSpread;
    const int r = g.ActiveRow();
    if (linuAudkenni(g, r).isEmpty()) return;
    core::callHook(core::propertyHooks().saekjaskjol, "saekjaskjol", linuLykill(g, r), QStringLiteral("F"),
                   core::mainFrame());
}

void frmTengi::CmdTengjaFasteignir_Click() {
    core::LookupState& l = core::lookupState();
    SpreadGrid& g = *FastSpread;
    // The municipality is kept here because it is narrowed for the linking window further down and
    // put back when the hook returns.
    const QString sveitarfelag = l.gSveitarfelag;
    const int r = g.ActiveRow();
    g.setRow(r);
    QString matseining = QStringLiteral("0");
    QString heinum = labHeinum->Caption();
    if (isUnitOrProperty(g.GetText(15, r))) {
        rowText(g, r, kLightRed);
        const QString c16 = g.GetText(16, r);
        // When column 16 is "0" the key comes from column 14 instead; either is cut to seven
        // characters. Rows that are no unit or property keep the "0" set above.
        matseining = vb::Left(c16 == u"0" ? g.GetText(14, r) : c16, 7);
        if (!vb::Trim(g.GetText(17, r)).isEmpty()) heinum = g.GetText(17, r);
        g.setCol(1);
    }
    // the searches of the linking window stay in the parcel's municipality and part
    const structurelist::frmVMhl* listi = structurelist::frmVMhl::ifLoaded();
    const QString stadgr = listi ? listi->txtPStadgr->Text() : QString();
    // Positions 1-4 and 6-7 are joined and a star added: "1234-56" gives "123456*". Without the
    // list window the text is empty and the result is "*".
    l.gSveitarfelag = vb::Mid(stadgr, 1, 4) + vb::Mid(stadgr, 6, 2) + u'*';
    core::SynaStundaglas();
    core::callHook(core::propertyHooks().frmTengjaFasteign, "frmTengjaFasteign", landnr(), labLandnr->Caption(),
                   matseining, heinum);
    // Restored before the grid is searched again, as the lookup state is shared and other code
    // would otherwise see the narrowed value.
    l.gSveitarfelag = sveitarfelag;
    core::workWindows().gVinnugluggi.clear();
    Leit_Faste(labHeinum->Caption(), *this);
    core::FelaStundaglas();
    core::FelaStundaglas(this);
    FastSpread->setFocus();
}

}  // namespace owners
