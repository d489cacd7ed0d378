/*
 * Shows a property's usage units with their assessment units beneath them in one grid, and lets
 * the user create, change, delete, merge and regroup them. A row with text in kNotnum is a usage
 * unit and one without is an assessment unit; kNoteinnr holds the usage unit's number on both
 * kinds and ties them together. Every load goes through saekjaGognin and lesaFaersla. Dragging
 * runs from vaSpread2_MouseDown through vaSpread2_DragOver to vaSpread2_DragDrop, which share
 * DregnaLinan and Hreyfiteljari. A merge fetches everything again, while a moved assessment unit
 * is rearranged in the grid by faeraMatseiningu once its request has succeeded.
 */
#include "FrmFasteignNotaein.h"

#include "FrmFasteign.h"
#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmNotkunareining.h"
#include "kodalistar.h"
#include "requesttext.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbmenu.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace properties {

using namespace adapters;
using core::SaekjaSvid;

namespace {
constexpr int kHaegriHnappur = 2;   // the right mouse button
constexpr int kSkrunFjarlaegd = 22;  // shown rows below the top before a drag scrolls down
}  // namespace

FrmFasteignNotaein* FrmFasteignNotaein::instance() { return globalForm<FrmFasteignNotaein>().get(); }
FrmFasteignNotaein* FrmFasteignNotaein::ifLoaded() { return globalForm<FrmFasteignNotaein>().ifLoaded(); }

FrmFasteignNotaein::FrmFasteignNotaein(QWidget* parent) : VbForm(QStringLiteral("FrmFasteignNotaein"), parent) {
    setCaption(QStringLiteral("Fasteign / Notkunareiningar"));
    build();
}

// The menu is created without a parent, unlike the widgets built on this form, so nothing else
// deletes it.
FrmFasteignNotaein::~FrmFasteignNotaein() { delete mnunotaval; }

void FrmFasteignNotaein::build() {
    // Must come first, because the layout below places header labels that are not created in this
    // method.
    smidaHaus(this);

    fraNotkunareiningar = named(new VbFrame(QStringLiteral("Notkunareiningar"), this), QStringLiteral("fraNotkunareiningar"));
    vaSpread2 = named(new SpreadGrid(fraNotkunareiningar), QStringLiteral("vaSpread2"));
    (new QVBoxLayout(fraNotkunareiningar))->addWidget(vaSpread2);
    // The order of these entries fixes the column numbers, so it has to agree with the column
    // constants used to read and write the grid. The count of 13 is repeated in setMaxCols and in
    // the loop.
    const struct {
        const char* heiti;
        int breidd;
    } dalkar[] = {{"Matseining", 9}, {"Notnum", 7}, {"Staðfang", 18}, {"Merking", 8}, {"Notkun", 7},
                  {"Lýsing", 18},    {"Byggár", 6}, {"Bstig", 5},     {"Flatarmál", 9}, {"Ein.", 5},
                  {"Mstig", 5},      {"Noteinnr", 7}, {"heinum", 7}};
    vaSpread2->setMaxCols(13);
    for (int c = 0; c < 13; ++c) core::SnidaReit(vaSpread2, QString::fromUtf8(dalkar[c].heiti), qint16(c + 1), qint16(dalkar[c].breidd));
    core::SnidaListatoflu(*vaSpread2);
    vaSpread2->setOperationMode(2);
    vaSpread2->setCol(kFlatarmal);
    // Row -1 addresses the whole column, so rows added by a later load get the number format too.
    vaSpread2->setRow(-1);
    vaSpread2->setCellType(int(SpreadCellType::Float));
    vaSpread2->setTypeFloatDecimalPlaces(2);
    vaSpread2->setTypeHAlign(1);
    vaSpread2->setMaxRows(0);

    cmdStofna = named(new VbButton(QStringLiteral("Stofna notkunareiningu"), this), QStringLiteral("cmdStofna"));
    cmdTilBaka = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("cmdTilBaka"));
    cmdTilBaka->setCancel(true);
    Image1 = named(new VbImage(this), QStringLiteral("Image1"));
    Image1->setPicture(QApplication::style()->standardPixmap(QStyle::SP_BrowserReload), QStringLiteral("endursaekja"));
    Image1->setToolTip(QStringLiteral("Endursækja notkunareiningar"));

    mnunotaval = new VbMenu(QStringLiteral("mnunotaval"), QStringLiteral("Notaeiningavinnsla"));
    mnubreytanotkunareiningu = mnunotaval->addItem(QStringLiteral("mnubreytanotkunareiningu"), QStringLiteral("Breyta notkunareiningu"));
    mnueydanot = mnunotaval->addItem(QStringLiteral("mnueydanot"), QStringLiteral("Eyða notkunareiningu"));

    auto* haus = new QGridLayout;
    const QList<QPair<QString, QWidget*>> rows = {
        {QStringLiteral("Fasteignanúmer:"), lblFasteignarnumer}, {QStringLiteral("Merking:"), lblmerking},
        {QString(), lblheiti(0)},                                {QString(), lblsveit},
        {QStringLiteral("Fasteignamat:"), lblfasteignamat},     {QStringLiteral("Brunabótamat:"), lblBrunabotamat},
        {QStringLiteral("Birt flatarmál:"), lblStaerd},          {QStringLiteral("Þar af lóðarhlutamat:"), lbllodarmat},
        {QStringLiteral("Flokkun:"), lblflokkuntexti},           {QString(), lblthinglyst}};
    radaHaus(*haus, this, rows);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Image1);
    buttons->addStretch(1);
    buttons->addWidget(cmdStofna);
    buttons->addWidget(cmdTilBaka);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haus);
    v->addWidget(fraNotkunareiningar, 1);
    v->addLayout(buttons);
    resize(980, 560);

    connect(cmdStofna, &VbButton::Click, this, &FrmFasteignNotaein::cmdStofna_Click);
    connect(cmdTilBaka, &VbButton::Click, this, &FrmFasteignNotaein::cmdTilBaka_Click);
    connect(Image1, &VbImage::Click, this, &FrmFasteignNotaein::Image1_Click);
    connect(mnubreytanotkunareiningu, &VbMenu::Click, this, &FrmFasteignNotaein::mnubreytanotkunareiningu_Click);
    connect(mnueydanot, &VbMenu::Click, this, &FrmFasteignNotaein::mnueydanot_Click);
    vaSpread2->onDblClick = [this](int c, int r) { vaSpread2_DblClick(c, r); };
    vaSpread2->onMouseDown = [this](int b, int s, int x, int y) { vaSpread2_MouseDown(b, s, x, y); };
    vaSpread2->onMouseUp = [this](int b, int s, int x, int y) { vaSpread2_MouseUp(b, s, x, y); };
    // Only a drag that began in this grid is accepted. DregnaLinan is a row number of this grid
    // and would mean nothing for another source.
    vaSpread2->onDragOver = [this](QWidget* source, int x, int y, int) {
        if (source == vaSpread2) vaSpread2_DragOver(x, y);
    };
    vaSpread2->onDragDrop = [this](QWidget* source, int x, int y) {
        if (source == vaSpread2) vaSpread2_DragDrop(x, y);
    };
}

// 0 stands for no dragged row; grid rows count from 1.
void FrmFasteignNotaein::Form_Load() { DregnaLinan = 0; }

double FrmFasteignNotaein::flatarmal(int row) const {
    vaSpread2->setRow(row);
    vaSpread2->setCol(kFlatarmal);
    bool ok = false;
    const double v = vaSpread2->Value().toDouble(&ok);
    return ok ? v : 0;
}

// Italic type on a usage unit's number is the only record that its assessment rows are folded
// away. faeraMatseiningu and the double click both read the state from here. Like flatarmal, this
// moves the current cell.
bool FrmFasteignNotaein::skaletrad(int row) const {
    vaSpread2->setRow(row);
    vaSpread2->setCol(kNotnum);
    return vaSpread2->FontItalic();
}

void FrmFasteignNotaein::setjaSkaletrad(int row, bool on) {
    vaSpread2->setRow(row);
    vaSpread2->setCol(kNotnum);
    vaSpread2->setFontItalic(on);
}

namespace {

// Block mode is switched off so that the write touches one cell only. Italics are cleared as well,
// so a freshly written usage unit starts out unfolded.
void setja(SpreadGrid* g, int col, int row, const QString& text, bool bold = false, bool number = false) {
    g->setBlockMode(false);
    g->setCol(col);
    g->setRow(row);
    if (number) g->setValue(core::SetjaPunkt(text));
    else g->setText(text);
    g->setFontBold(bold);
    g->setFontItalic(false);
}

}  // namespace

// Runs at opening, from the refresh picture and after a merge, so everything from an earlier load
// is cleared first. Failures are kept in result instead of returning at once, because redrawing
// must be switched on again on every path.
bool FrmFasteignNotaein::saekjaGognin() {
    // the window exists before the opener writes the number; it is named by the first load
    if (!m_captionSet) {
        setCaption(Caption() + QStringLiteral("  F") + fasteignnr);
        // Keeps a refresh from adding the number to the caption a second time.
        m_captionSet = true;
    }
    bool result = true;
    core::HreinsaToflu(vaSpread2);
    vaSpread2->setMaxRows(1);
    // Goes downward and stops before 0, as element 0 sits in the form's layout and is only
    // blanked. The check allows for gaps in the indices.
    for (int i = lblheiti.UBound(); i > 0; --i)
        if (lblheiti.exists(i)) lblheiti.Unload(i);
    lblheiti(0)->setCaption(QString());
    vaSpread2->setRedraw(false);
    if (core::SendaBeidni(535, core::RequestText{core::raw(fasteignnr)}, core::session().gBeidniFlagg) != 0) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að sækja gögn"), 16);
        result = false;
    } else {
        QString r;
        int rc;
        while ((rc = core::getRec(r, 220)) == 0) {
            if (SaekjaSvid(r, 1) == u"V") {
                core::BirtaBodBox(QStringLiteral("Villa ") + SaekjaSvid(r, 2) + QStringLiteral(" við að sækja gögn"), 16);
                // The remaining records are read off so that a later request does not meet them.
                core::drainReply(220);
                result = false;
                break;
            }
            lesaFaersla(r);
        }
        // lesaFaersla leaves one empty row after the last record; three unit records end with
        // MaxRows at 4, and this makes it 3.
        if (result) vaSpread2->setMaxRows(vaSpread2->MaxRows() - 1);
    }
    vaSpread2->setRedraw(true);
    vaSpread2->setScrollBars(0);
    vaSpread2->setScrollBars(3);
    return result;
}

// Handles one record by its tag and ignores tags it has no branch for. Units fill the last row and
// then add a new empty one, so rows keep the order of the reply. The folding and dragging code
// needs each usage unit to stand directly above its own assessment units.
void FrmFasteignNotaein::lesaFaersla(const QString& r) {
    auto f = [&r](int n) { return SaekjaSvid(r, n); };
    const QString tag = f(1);
    SpreadGrid* g = vaSpread2;
    if (tag == u"F") {
        lblFasteignarnumer->setCaption(u'F' + f(2));
        fasteignnr = f(2);
        synaHaus(r);
        lblBrunabotamat->setCaption(fasteignamatssnid(vb::Val(f(5))));
        lbllodarmat->setCaption(fasteignamatssnid(vb::Val(f(8))));
        lblfasteignamat->setCaption(fasteignamatssnid(vb::Val(f(7)) + vb::Val(f(8))));
        // The property's own address key, used by cmdStofna_Click when a new unit is not based on
        // an assessment row.
        HeinumFasteignar = f(14);
    } else if (tag == u"N") {
        const int row = g->MaxRows();
        setja(g, kNotnum, row, u'N' + f(2), true);
        setja(g, kFlatarmal, row, f(3), true, true);
        // The number is stored twice: with an N in front for display, and bare here for requests
        // and for matching rows.
        setja(g, kNoteinnr, row, f(2));
        setja(g, kStadfang, row, f(4));
        setja(g, kMerking, row, f(8));
        setja(g, kNotkun, row, f(5));
        setja(g, kLysing, row, f(6));
        setja(g, kHeinum, row, f(7));
        g->setMaxRows(row + 1);
    } else if (tag == u"M") {
        const int row = g->MaxRows();
        // kNotnum is deliberately not written in this branch; its emptiness is what marks the row
        // as an assessment unit. Field 14 names the usage unit it belongs to.
        setja(g, kMatseining, row, f(2));
        setja(g, kNoteinnr, row, f(14));
        setja(g, kStadfang, row, f(13));
        // Merking is the fourth column and takes field 3; each later column up to Bstig likewise
        // takes the field one below its own number.
        for (int c = kMerking; c <= kBstig; ++c) setja(g, c, row, f(c - 1));
        setja(g, kFlatarmal, row, f(8), false, true);
        setja(g, kEin, row, f(9));
        setja(g, kMstig, row, f(10));
        setja(g, kHeinum, row, f(15));
        g->setMaxRows(row + 1);
    }
}

// Has to run before a code is selected in the dialog, since the selection needs the list in place.
// The program ends if the list cannot be filled.
void FrmFasteignNotaein::fyllaNotkun() {
    frmNotkunareining* d = frmNotkunareining::instance();
    if (!core::FyllaKodalista(*d->cobnotk, QStringLiteral("NOTKUN"), 2, true)) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að setja inn notkun, hætti í kerfi"), 48);
        core::endProgram();
    }
}

// Uses the active row as a template when it is an assessment unit: its address, marking, use and
// description are offered for the new usage unit. With a usage unit or no valid row active, the
// dialog starts from the property's address and empty fields. The dialog and this method share
// cNotkunarEining through a pointer.
void FrmFasteignNotaein::cmdStofna_Click() {
    SpreadGrid* g = vaSpread2;
    const int row = g->ActiveRow();
    g->setRow(row);
    clsNotkunareining& n = cNotkunarEining;
    const bool urMatseiningu = row >= 1 && row <= g->MaxRows() && g->GetText(kNotnum, row).isEmpty();
    if (urMatseiningu) {
        n.Heiti = g->GetText(kStadfang, row);
        n.Merking = g->GetText(kMerking, row);
        n.Notkun = g->GetText(kNotkun, row);
        n.lysing = g->GetText(kLysing, row);
        n.Heinum = g->GetText(kHeinum, row);
    }
    frmNotkunareining* d = frmNotkunareining::instance();
    d->NyNotkunarEining = true;
    d->NotkunareiningarNumer = QStringLiteral("0");
    d->cNotkunarEining = &n;
    // "0" means not created. The number is looked at again after the dialog closes, and if it is
    // still "0" the grid is left alone.
    n.Notnum = QStringLiteral("0");
    if (!urMatseiningu) {
        n.Heinum = HeinumFasteignar;
        n.lysing.clear();
        n.Notkun.clear();
        n.Merking.clear();
    }
    d->txtmerking->setText(n.Merking);
    d->lblheinum->setCaption(urMatseiningu ? n.Heinum : HeinumFasteignar);
    d->lblheiti->setCaption(urMatseiningu ? n.Heiti : lblheiti(0)->Caption());
    d->lblfasteign->setCaption(fasteignnr);
    fyllaNotkun();
    // Skipped when there is no use to select, as for a unit not based on an assessment row.
    if (!n.Notkun.isEmpty()) core::VeljaKodaILista(d->cobnotk, n.Notkun);
    d->txtflokkun->setText(n.lysing);
    d->synaModal(this);
    if (n.Notnum == u"0") return;
    // The new unit goes in as row 1 and pushes the others down, so no existing group is split.
    g->InsertRows(1);
    g->setActiveCell(kNotnum, 1);
    setja(g, kNotnum, 1, u'N' + n.Notnum, true);
    setja(g, kStadfang, 1, n.Heiti);
    setja(g, kMerking, 1, n.Merking);
    setja(g, kNoteinnr, 1, n.Notnum);
    // The area starts at 0 because no assessment unit has been placed under the new unit;
    // faeraMatseiningu adds to it when one is.
    setja(g, kFlatarmal, 1, QStringLiteral("0"), true, true);
    setja(g, kNotkun, 1, n.Notkun);
    setja(g, kLysing, 1, n.lysing);
    setja(g, kHeinum, 1, n.Heinum);
}

void FrmFasteignNotaein::mnubreytanotkunareiningu_Click() {
    SpreadGrid* g = vaSpread2;
    // Reads the grid's current row, which opnaValmynd sets just before the menu opens. Code that
    // moves the current cell in between would make the menu act on another unit.
    const int row = g->Row();
    if (row < 1 || row > g->MaxRows()) return;
    const QString numer = g->GetText(kNoteinnr, row);
    const QString gamlaHeiti = g->GetText(kStadfang, row);
    // Kept apart from cNotkunarEining, since the dialog can replace the values there and the old
    // address is needed for the comparison afterwards.
    const QString gamlaHeinum = g->GetText(kHeinum, row);
    frmNotkunareining* d = frmNotkunareining::instance();
    d->NyNotkunarEining = false;
    d->NotkunareiningarNumer = numer;
    d->cNotkunarEining = &cNotkunarEining;
    d->lblheiti->setCaption(gamlaHeiti);
    d->txtmerking->setText(g->GetText(kMerking, row));
    d->lblfasteign->setCaption(fasteignnr);
    fyllaNotkun();
    core::VeljaKodaILista(d->cobnotk, g->GetText(kNotkun, row));
    d->txtflokkun->setText(g->GetText(kLysing, row));
    d->lblheinum->setCaption(gamlaHeinum);
    clsNotkunareining& n = cNotkunarEining;
    n.Notnum = g->GetText(kNoteinnr, row);
    n.Heiti = gamlaHeiti;
    n.Merking = g->GetText(kMerking, row);
    n.Notkun = g->GetText(kNotkun, row);
    n.lysing = g->GetText(kLysing, row);
    n.Heinum = gamlaHeinum;
    d->synaModal(this);
    // The row is rewritten whatever the user chose. If the dialog left the shared record as it
    // was, the same values simply go back in.
    g->SetText(kStadfang, row, n.Heiti);
    g->SetText(kMerking, row, n.Merking);
    g->SetText(kNotkun, row, n.Notkun);
    g->SetText(kLysing, row, n.lysing);
    g->SetText(kHeinum, row, n.Heinum);
    // Nothing below depends on the change when the address key is the same, and the last row has
    // no row beneath it.
    if (n.Heinum == gamlaHeinum || row + 1 > g->MaxRows()) return;
    // only the row directly below is brought in line with the new address
    const int undir = row + 1;
    // The row beneath is another usage unit, so this one has no assessment unit directly below it.
    if (!g->GetText(kNotnum, undir).isEmpty()) return;
    // An assessment row leaves its address blank when it equals its usage unit's. If the unit
    // moves from address A to B, a blank row with key A gets A's text, because it now differs. A
    // row that showed its address and has key B is blanked, because it now agrees.
    const bool autt = g->GetText(kStadfang, undir).isEmpty();
    if (autt && g->GetText(kHeinum, undir) == gamlaHeinum) g->SetText(kStadfang, undir, gamlaHeiti);
    else if (!autt && g->GetText(kHeinum, undir) == n.Heinum) g->SetText(kStadfang, undir, QString());
}

void FrmFasteignNotaein::mnueydanot_Click() {
    SpreadGrid* g = vaSpread2;
    const int row = g->Row();
    if (row < 1 || row > g->MaxRows()) return;
    const QString numer = g->GetText(kNoteinnr, row);
    // 4 asks for Yes and No buttons, and 6 is the answer Yes. Any other answer leaves everything
    // as it was.
    if (core::BirtaBodBox(QStringLiteral("Ertu viss um að þú viljir eyða notkunareiningu ") + numer + u'?', 4) != 6)
        return;
    if (core::SendaBeidni(545, core::RequestText{core::raw(numer)}, 0) != 0) {
        const QString kodi = core::session().gSvarhaus.Skilakodi;
        // Return code 99 gets its own message: assessment units are still linked to the unit, so
        // they have to be moved away first.
        if (core::fieldValue(kodi) == 99)
            core::BirtaBodBox(QStringLiteral("Ekki hægt að eyða notkunareiningu þar sem matseiningar tengjast henni"), 48);
        else
            core::BirtaBodBox(QStringLiteral("Tókst ekki að eyða notkunareiningu ") + kodi, 48);
        return;
    }
    // The row goes only after the request has succeeded. MaxRows is lowered separately to drop the
    // row left over at the end.
    g->DeleteRows(row);
    g->setMaxRows(g->MaxRows() - 1);
}

void FrmFasteignNotaein::vaSpread2_DblClick(int Col, int Row) {
    (void)Col;
    SpreadGrid* g = vaSpread2;
    // A double click on the heading folds or unfolds the whole list. Row 1 alone decides the
    // direction: if it is folded, everything opens, otherwise everything folds. Usage units stay
    // visible and get the italic mark, and the assessment rows are hidden or shown.
    if (Row < 1) {
        if (g->MaxRows() < 1) return;
        const bool fela = !skaletrad(1);
        for (int r = 1; r <= g->MaxRows(); ++r) {
            if (!g->GetText(kNotnum, r).isEmpty()) setjaSkaletrad(r, fela);
            else g->setRowHidden(r, fela);
        }
        return;
    }
    if (Row > g->MaxRows() || g->GetText(kNotnum, Row).isEmpty()) return;
    const QString numer = g->GetText(kNoteinnr, Row);
    int sidasta = 0;
    // Walks down while the rows carry the same usage unit number and stops at the first other one.
    // Each row is flipped from its own state, and the last one decides the mark. A unit with no
    // rows beneath leaves sidasta at 0 and so is never marked as folded.
    for (int r = Row + 1; r <= g->MaxRows() && g->GetText(kNoteinnr, r) == numer; ++r) {
        g->setRowHidden(r, !g->RowHidden(r));
        sidasta = r;
    }
    setjaSkaletrad(Row, sidasta > 0 && g->RowHidden(sidasta));
}

void FrmFasteignNotaein::cmdTilBaka_Click() { Unload(); }

void FrmFasteignNotaein::Image1_Click() { saekjaGognin(); }

// The menu is for usage units only, so an assessment row or a place outside the rows does nothing.
// The current row is set here because both menu handlers take their row from it.
void FrmFasteignNotaein::opnaValmynd(int row) {
    if (row < 1 || row > vaSpread2->MaxRows() || vaSpread2->GetText(kNotnum, row).isEmpty()) return;
    vaSpread2->setRow(row);
    popupMenu(mnunotaval);
}

void FrmFasteignNotaein::vaSpread2_MouseDown(int Button, int Shift, int X, int Y) {
    (void)Shift;
    if (Button != kHaegriHnappur) return;
    int col = 0, row = 0;
    vaSpread2->GetCellFromScreenCoord(col, row, X, Y);
    if (row >= 1 && col >= 1) {
        vaSpread2->setRow(row);
        vaSpread2->setCol(col);
        vaSpread2->setActiveCell(col, row);
    }
    // Starts the counter at the pressed row's own number. vaSpread2_DragOver only adds to it, so
    // it equals that row at the drop only if the pointer never went to another row.
    Hreyfiteljari = row;
    // A drag starts only from the usage unit number column, though an assessment row may be
    // dragged by its empty cell there. A press in another column clears DregnaLinan and is left to
    // vaSpread2_MouseUp as an ordinary right click.
    if (col == kNotnum && row >= 1) {
        DregnaLinan = row;
        vaSpread2->Drag(1);
    } else {
        DregnaLinan = 0;
    }
}

void FrmFasteignNotaein::vaSpread2_MouseUp(int Button, int Shift, int X, int Y) {
    (void)Shift;
    // a release that ends a drag is the drop's
    if (Button != kHaegriHnappur || vaSpread2->isDragging()) return;
    int col = 0, row = 0;
    vaSpread2->GetCellFromScreenCoord(col, row, X, Y);
    // The press made its row active, so this test means that press and release were on the same
    // row.
    if (row >= 1 && vaSpread2->ActiveRow() == row) opnaValmynd(row);
}

void FrmFasteignNotaein::vaSpread2_DragOver(int X, int Y) {
    SpreadGrid* g = vaSpread2;
    int col = 0, row = 0;
    g->GetCellFromScreenCoord(col, row, X, Y);
    // With a press on row 5 the counter is 5; a single move over row 6 makes it 6. Coming back to
    // row 5 then no longer counts as a click.
    if (row != DregnaLinan) ++Hreyfiteljari;
    const int top = g->TopRow();
    // At or above the top row the list scrolls up, passing over folded rows, because making a
    // hidden row the top one would show no movement. With row 1 at the top, upp is 0 and nothing
    // scrolls.
    if (row > 0 && row <= top) {
        int upp = top - 1;
        while (upp > 1 && g->RowHidden(upp)) --upp;
        if (upp >= 1) g->setTopRow(upp);
        return;
    }
    if (row > 0 && row < g->MaxRows()) {
        int synilegar = 0;
        for (int r = top; r <= row; ++r)
            if (!g->RowHidden(r)) ++synilegar;
        // Both the distance and the number of visible rows must exceed the limit. With row 1 at
        // the top and nothing folded, row 23 is 22 away and does not scroll, while row 24 does.
        // Folded rows in between increase the distance but not the visible count, so they cannot
        // set off the scrolling alone.
        if (row - top > kSkrunFjarlaegd && synilegar > kSkrunFjarlaegd) {
            g->setActiveCell(1, row + 1);
            g->setTopRow(top + 1);
        }
    }
}

// A failure is only reported, not returned. The caller fetches the grid again in either case, so
// what is shown comes from the server.
void FrmFasteignNotaein::SameinaEiningar(const QString& fra, const QString& til) {
    if (core::SendaBeidni(544, core::RequestText{core::raw(fra), core::raw(til)}, core::session().gBeidniFlagg) != 0)
        core::BirtaBodBox(QStringLiteral("Tókst ekki að sameina notkunareiningu ") + fra + QStringLiteral(" við ") + til +
                              QStringLiteral("  ") + core::session().gSvarhaus.Skilakodi,
                          48);
}

// The result matters here: on false the caller must leave the grid alone, as the assessment unit
// has not been moved.
bool FrmFasteignNotaein::SetjaMatseininguUndir(const QString& matseining, const QString& til) {
    if (core::SendaBeidni(543, core::RequestText{core::raw(matseining), core::raw(til)}, core::session().gBeidniFlagg) != 0) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að tengja matseiningu við notkunareiningu ") +
                          core::session().gSvarhaus.Skilakodi);
        return false;
    }
    return true;
}

// Decides what a drop means from the two rows. A usage unit dropped on a usage unit asks for a
// merge, and an assessment unit dropped on a usage unit asks for a move; any other target does
// nothing. Both need a Yes before a request is sent.
void FrmFasteignNotaein::vaSpread2_DragDrop(int X, int Y) {
    SpreadGrid* g = vaSpread2;
    int col = 0, til = 0;
    g->GetCellFromScreenCoord(col, til, X, Y);
    if (til < 1 || til > g->MaxRows()) return;
    if (til == DregnaLinan) {
        // a press on a usage unit's number that never left its row is a plain right click
        if (Hreyfiteljari == til) opnaValmynd(til);
        return;
    }
    const int fra = DregnaLinan;
    g->setActiveCell(kNotnum, til);
    if (fra <= 0 || fra > g->MaxRows() || g->GetText(kNotnum, til).isEmpty()) return;
    const QString fraNotnum = g->GetText(kNotnum, fra), tilNotnum = g->GetText(kNotnum, til);
    if (!fraNotnum.isEmpty()) {
        if (core::BirtaBodBox(QStringLiteral("Sameina notkunareiningu ") + fraNotnum + QStringLiteral(" við ") + tilNotnum,
                              4) != 6)
            return;
        SameinaEiningar(g->GetText(kNoteinnr, fra), g->GetText(kNoteinnr, til));
        // A merge affects whole groups of rows, so the list is fetched anew instead of being
        // patched.
        saekjaGognin();
        return;
    }
    // The assessment unit already belongs to the target, so there is nothing to send.
    if (g->GetText(kNoteinnr, til) == g->GetText(kNoteinnr, fra)) return;
    const QString spurning = QStringLiteral("setja matseiningu ") + g->GetText(kMatseining, fra) + u'-' +
                             g->GetText(kMerking, fra) + u'-' + g->GetText(kLysing, fra) + QStringLiteral(" undir ") +
                             tilNotnum;
    if (core::BirtaBodBox(spurning, 4) != 6) return;
    if (!SetjaMatseininguUndir(g->GetText(kMatseining, fra), g->GetText(kNoteinnr, til))) return;
    faeraMatseiningu(fra, til);
}

// Repeats in the grid what the server has just accepted, without a new fetch: the row moves under
// its new usage unit and its area moves from the old unit's sum to the new one's. The row must be
// an assessment unit and til a usage unit, as vaSpread2_DragDrop has checked.
void FrmFasteignNotaein::faeraMatseiningu(int fra, int til) {
    SpreadGrid* g = vaSpread2;
    // The target's state and keys are read before any row is deleted, while til still points at
    // it.
    const bool falin = skaletrad(til);
    const QString tilHeinum = g->GetText(kHeinum, til), tilNumer = g->GetText(kNoteinnr, til);
    const QString fraHeinum = g->GetText(kHeinum, fra);
    const double flat = flatarmal(fra);
    QStringList gildi;
    // The whole row is saved by value, hidden columns included, because it is about to be deleted.
    for (int c = 1; c <= g->MaxCols(); ++c) {
        g->setRow(fra);
        g->setCol(c);
        gildi << g->Value();
    }
    g->DeleteRows(fra);
    g->setMaxRows(g->MaxRows() - 1);
    const bool ofan = fra < til;
    // The new place is directly below the target. Moving row 3 to unit 7, the deletion shifts the
    // unit to 6, so the row goes in at 7. Moving row 9 to unit 4 shifts nothing above, so it goes
    // in at 5.
    const int ny = ofan ? til : til + 1;
    g->InsertRows(ny);
    for (int c = 1; c <= gildi.size(); ++c) {
        g->setRow(ny);
        g->setCol(c);
        g->setValue(gildi[c - 1]);
    }
    g->SetText(kNoteinnr, ny, tilNumer);
    // Under a folded unit the row must be hidden as well, or it would stand visible beneath a unit
    // marked as folded.
    g->setRowHidden(ny, falin);
    // The address is blank when it equals the new unit's and is looked up otherwise. The saved
    // text cannot be reused, since it was chosen by comparison with the old unit.
    g->SetText(kStadfang, ny, tilHeinum == fraHeinum ? QString() : core::SaekjaLysingu(fraHeinum));
    const double magn = flat > 0 ? flat : 0;
    // Without a positive area the sums do not change.
    if (magn == 0) return;
    // Reads the old sum before it sets the cell, because flatarmal moves the current cell itself.
    // 120.5 plus 30 is written as 150.50.
    auto baeta = [this, g](int row, double d) {
        const double summa = flatarmal(row) + d;
        g->setRow(row);
        g->setCol(kFlatarmal);
        g->setValue(QString::number(summa, 'f', 2));
    };
    // If the row came from above, the deletion moved the target up by one.
    baeta(ofan ? til - 1 : til, magn);
    // the usage unit the moved unit left: the nearest usage-unit row above where it lay
    int r = ofan ? fra - 1 : fra;
    while (r >= 1 && g->GetText(kNotnum, r).isEmpty()) --r;
    if (r >= 1) baeta(r, -magn);
}

bool opnaNotkunareiningar(const QString& numer) {
    FrmFasteignNotaein* f = FrmFasteignNotaein::instance();
    // The number has to be in place before the fetch, which sends it and puts it in the caption.
    // If the fetch fails the form is unloaded without having been shown; otherwise Show(1) holds
    // until the user closes it.
    f->fasteignnr = numer;
    if (!f->saekjaGognin()) {
        f->Unload();
        return false;
    }
    f->Show(1);
    return true;
}

}  // namespace properties
