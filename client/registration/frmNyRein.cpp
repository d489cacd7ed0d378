/*
 * Lets a clerk edit a structure's registration table and stores a changed row when the cursor
 * leaves it. A change puts its column in the session's gFaerslaBreytt; the grid's LeaveCell
 * handler then marks the cell red, checks the row, sends it through a skra method and paints it
 * black once accepted. That field is shared by the grids and the description, so only one change
 * is pending at a time. Command3_Click runs the calculation in Reikna, whose steps must succeed in
 * order before the rooms are loaded again. Edits depend on m_laest and on the session's edit mode,
 * which breytingarhamur() combines.
 */
#include "frmNyRein.h"

#include "beidni.h"
#include "clock.h"
#include "eignarhlutar.h"
#include "einingar.h"
#include "recordwindows.h"
#include "requesttext.h"
#include "samanburdur.h"
#include "settingsfiles.h"
#include "twips.h"
#include "uppflettingar.h"
#include "bodbox.h"
#include "fpedit.h"
#include "frmNyRein2.h"
#include "kodalistar.h"
#include "session.h"
#include "skilabod.h"
#include "formroutines.h"
#include "registernumbers.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbtab.h"
#include "vinnsla.h"
#include "vinnufaerslur.h"
#include "modHopvinnsla.h"
#include "frmBstig.h"
#include "velja.h"
#include "svarhaus.h"
#include "dates.h"
#include "toflur.h"
#include "innskra.h"
#include "propertyhooks.h"
#include "statusline.h"
#include "valmyndir.h"
#include "vberror.h"
#include "krokar.h"

#include <QBoxLayout>
#include <QTabBar>
#include <QGridLayout>
#include <QHBoxLayout>

namespace registration {

using namespace adapters;

frmNyRein* frmNyRein::instance() { return globalForm<frmNyRein>().get(); }
// Gives null when the window is not loaded, so callers test the result before using it.
frmNyRein* frmNyRein::ifLoaded() { return globalForm<frmNyRein>().ifLoaded(); }

// The base class builds what the table forms share; this adds the work table's own buttons and
// then connects everything. The handlers are connected last because connect takes the control
// pointers as they stand at that moment.
frmNyRein::frmNyRein(QWidget* parent) : RegistrationTableForm(QStringLiteral("frmNyRein"), Variant::Work, parent) {
    auto button = [this](const char* name, const char* caption, QWidget* on, const char* tip = "") {
        auto* b = named(new VbButton(QString::fromUtf8(caption), on), QString::fromUtf8(name));
        if (*tip) b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    cmdAnddyri = button("cmdAnddyri", "Senda í mannvirkjaskrá", this);
    skraningIVQ = button("skraningIVQ", "Skoða í Vistrel", this);
    Command3 = button("Command3", "&Reikna", this, "Reikna summur, mynda samantekt og eignir");
    Command1.add(button("Command1", "&Opna Excel", this, "Opna skráningartöflu í Excel"), 0);
    Command1.add(button("Command1", "E&xcel gögn", this, "Sækja skráningartölfu í Excel"), 1);
    auto* row = new QHBoxLayout;
    for (QWidget* b : std::initializer_list<QWidget*>{cmdAnddyri, Command3, Command1(0), Command1(1), skraningIVQ})
        row->addWidget(b);
    row->addStretch(1);
    // The cast is unchecked and relies on the base class using a box layout. Index 2 makes the
    // buttons the third item in it.
    static_cast<QBoxLayout*>(layout())->insertLayout(2, row);

    QWidget* units = tabLysing->page(5);
    buttVott = button("buttVott", "Fasteignir", units, "Stofna /skoða fasteignanúmer");
    butUppgj = button("butUppgj", "&Uppgjör", units, "Matshlutauppgjör");
    butMatsnr = button("butMatsnr", "&Nýtt matsnr.", units, "Úthluta mateiningarnúmerum");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // These start hidden and appear when mainPageChosen gets page 5. All but buttVott also start
    // disabled: butSkoda and butUppgj wait for Command3_Click, while butMatsnr follows the row as
    // well.
    for (VbButton* b : {buttVott, butSkoda, butUppgj, butMatsnr}) {
        buttons->addWidget(b);
        adapters::setVisible(b, false);
        if (b != buttVott) adapters::setEnabled(b, false);
    }
    static_cast<QGridLayout*>(units->layout())->addLayout(buttons, 1, 0);
    butMannv = button("butMannv", "Stað&festa", tabBygg->page(1), "Staðfesta breytingar");
    static_cast<QGridLayout*>(tabBygg->page(1)->layout())->addWidget(butMannv, 10, 3, Qt::AlignRight);
    adapters::setVisible(cmdSkrifaExcel, false);

    // a click on a page takes the focus to the strip, so leaving the description asks before the strip
    // gives the focus away, and the focus never falls into a grid of the page shown
    tabBygg->tabBar()->setFocusPolicy(Qt::StrongFocus);
    connect(tabBygg, &VbTab::LostFocus, this, &frmNyRein::tabBygg_LostFocus);
    connect(tabBygg, &VbTab::MouseUp, this, &frmNyRein::tabBygg_MouseUp);
    connect(datSkranDags, &EditBase::Validate, this, &frmNyRein::datSkranDags_Validate);
    connect(datSkranDags, &EditBase::LostFocus, this, &frmNyRein::datSkranDags_LostFocus);
    connect(datBdags, &EditBase::LostFocus, this, &frmNyRein::datBdags_LostFocus);
    connect(datSkranDags, &EditBase::Change, this, &frmNyRein::descriptionChanged);
    connect(skraningIVQ, &VbButton::Click, this, &frmNyRein::skraningIVQ_Click);
    // the work table's description as designed: its own two labels, each field's table column
    Label1(10)->setCaption(QStringLiteral("Heildarfjöldi hæða"));
    Label1(11)->setCaption(QStringLiteral("Þar af fjöldi kjallarahæða"));
    for (int i : {14, 19}) Label1(i)->setToolTip(QStringLiteral("Núverandi byggingarstig matshluta"));
    Label1(16)->setToolTip(QStringLiteral("Fokheldisár"));
    // Each tag has three parts split by semicolons: blys, the column, and a plus sign for the
    // combo boxes. Two pairs of fields share a column, bstig and bsaga.
    const std::pair<QWidget*, const char*> tags[] = {
        {cmbAfst, "blys;afst;+"},     {cmbUndir, "blys;undir;+"},   {cmbBotn, "blys;botn;+"},
        {cmbMilli, "blys;milli;+"},   {cmbThak, "blys;thak;+"},     {cmbEfnu, "blys;efnu;+"},
        {cmbEfnb, "blys;efnb;+"},     {cmbUpph_v, "blys;upph_v;+"}, {cmbUpph_k, "blys;upph_k;+"},
        {cmbFrav, "blys;frav;+"},     {txtIFjhaed, "blys;fjhaed;"}, {txtIFjkjal, "blys;fjkjal;"},
        {txtIFjser, "blys;fjser;"},   {txtIFjib, "blys;fjib;"},     {cmbBstig, "blys;bstig;+"},
        {datBdags, "blys;bsaga;"},    {txtPByggar, "blys;byggar;"}, {txtILyftur, "blys;lyfta;"},
        {datmbdags, "blys;bsaga;"},   {cmbmBstig, "blys;bstig;+"}};
    for (const auto& [field, tag] : tags) field->setProperty("vbTag", QString::fromUtf8(tag));
    wireGrids();
    // Has to come after butMatsnr, butUppgj and buttVott are created above, since it connects
    // their signals.
    tengjaEignarhluta(*this);
    wireButtons();
}

void frmNyRein::wireButtons() {
    connect(cmdAnddyri, &VbButton::Click, this, &frmNyRein::cmdAnddyri_Click);
    connect(butMannv, &VbButton::Click, this, &frmNyRein::butMannv_Click);
    connect(Command3, &VbButton::Click, this, &frmNyRein::Command3_Click);
    connect(cmdSkrifaExcel, &VbButton::Click, this, &frmNyRein::cmdSkrifaExcel_Click);
    // The index is captured by value, so both buttons of the array share one handler and tell it
    // which of them was clicked.
    Command1.wire([this](VbButton* b, int index) {
        connect(b, &VbButton::Click, this, [this, index] { Command1_Click(index); });
    });
}

// Both conditions must hold: a window opened for viewing stays closed to edits even if the session
// later switches to edit mode.
bool frmNyRein::breytingarhamur() const { return core::session().gBreytingarhamur != 0 && !m_laest; }

// Gives each grid its handlers. The leave handlers take the last argument by reference, so a
// Cancel set in them reaches the grid and holds the cursor in the cell.
void frmNyRein::wireGrids() {
    auto change = [this](int c, int) { gridChange(c); };
    for (SpreadGrid* g : {sprHaed, sprMannv, sprEiningar(0), sprSumir, sprRlys}) {
        g->onChange = change;
        g->onAdvance = [this, g](bool next) { gridAdvance(g, next); };
    }
    sprHaed->onLeaveCell = [this](int c, int r, int nc, int nr, bool& x) { sprHaed_LeaveCell(c, r, nc, nr, x); };
    sprMannv->onLeaveCell = [this](int c, int r, int nc, int nr, bool& x) { sprMannv_LeaveCell(c, r, nc, nr, x); };
    sprEiningar(0)->onLeaveCell = [this](int c, int r, int nc, int nr, bool& x) {
        sprEiningar_LeaveCell(0, c, r, nc, nr, x);
    };
    sprSumir->onLeaveCell = [this](int c, int r, int nc, int nr, bool& x) { sprSumir_LeaveCell(c, r, nc, nr, x); };
    sprRlys->onLeaveCell = [this](int c, int r, int nc, int nr, bool& x) { sprRlys_LeaveCell(c, r, nc, nr, x); };
    // Replaces the common change handler that the first loop gave this grid, because a change here
    // can cover several rows at once.
    sprRlys->onChange = [this](int c, int r) { sprRlys_Change(c, r); };
    sprRlys->onKeyPress = [this](int& k) { sprRlys_KeyPress(k); };
    sprRlys->onDblClick = [this](int c, int r) { sprRlys_DblClick(c, r); };
    sprRlys->onEditMode = [this](int c, int r, int m, bool ch) { sprRlys_EditMode(c, r, m, ch); };
    sprRlys->onGotFocus = [this] { sprRlys_GotFocus(); };
    sprRlys->onMouseDown = [this](int b, int s, int x, int y) { sprRlys_MouseDown(b, s, x, y); };
    sprRlys->onMouseUp = [this](int b, int s, int x, int y) { sprRlys_MouseUp(b, s, x, y); };
    // sprEignir is not in this list, and eydaLinu has no branch for it, so the delete key does not
    // act on ownership rows.
    for (SpreadGrid* g : {sprHaed, sprMannv, sprEiningar(0), sprRlys, sprSumir})
        g->onKeyDown = [this, g](int& k, int s) { gridKeyDown(g, k, s); };
    sprEignir->onChange = change;
    sprEignir->onAdvance = [this](bool next) { gridAdvance(sprEignir, next); };
    sprEignir->onLeaveCell = [this](int c, int r, int nc, int nr, bool& x) { sprEignir_LeaveCell(c, r, nc, nr, x); };
    sprEignir->onClick = [this](int c, int r) { sprEignir_Click(c, r); };
    // the press asks the clerk's rights before its popup: a command of the window, as a click is
    sprEignir->onRightClick = [this](int t, int c, int r, int x, int y) {
        adapters::raiseAsCommand(sprEignir, [&] { sprEignir_RightClick(t, c, r, x, y); });
    };
}

// A non-zero value means that something is waiting to be stored. Grid changes give the column
// number; tabBygg_LostFocus looks for -1, which no grid column gives.
void frmNyRein::gridChange(int Col) const { core::session().gFaerslaBreytt = Col; }

namespace {

// Paints only if the cell being left is in the column changed last. After a change in column 3,
// leaving column 4 of the same row paints nothing. The red stays until paintRow turns the row
// black.
void markRed(SpreadGrid* g, int col, int row) {
    if (core::session().gFaerslaBreytt != col) return;
    g->setBlockMode(false);
    g->setRow(row);
    g->setCol(col);
    g->setForeColor(kRed);
}

// Closes the key cell of a row that has been sent, so its key is not typed over afterwards;
// unlockKey opens the last row's key again after a delete.
void lockKey(SpreadGrid* g, int col, int row) {
    g->setBlockMode(false);
    g->setRow(row);
    g->setCol(col);
    g->setLock(true);
}

bool blank(SpreadGrid* g, int col, int row) { return vb::Trim(g->GetText(col, row)).isEmpty(); }

}  // namespace

namespace {
// A record of one field, the user's number, which the skra methods append after the row's own
// fields.
core::RequestText user() { return {core::number(core::session().gNotandaNr)}; }
}  // namespace

core::RequestText frmNyRein::rowRecord(SpreadGrid* grid, int row, int from, int to) const {
    // one field a cell, as the grid's copy of the row gives them; a code cell is typed as freely as a
    // text cell
    const int last = to > 0 ? to : grid->MaxCols();
    // A value of to that is zero or less means the grid's last column. With from 2 and five
    // columns the record gets four fields, and blank cells still count as fields, so positions do
    // not shift.
    core::RequestText record;
    for (int c = from; c <= last; ++c) record << core::typedCell(grid->GetText(c, row));
    return record;
}

// Makes 17 fields: columns 1 to 15, the header's name number, then column 16. sprEignir_LeaveCell
// and Eignir both build the record here, so request 616 gets one layout from either.
core::RequestText frmNyRein::unitRecord(int row) const {
    SpreadGrid* g = sprEignir;
    // the name number is the header's, filled by the program
    return core::RequestText(rowRecord(g, row, 1, 15)) << core::raw(labHeinum->Caption()) << core::typed(g->GetText(16, row));
}

// Stores a floor row when the row changes. Moves within the row only mark the cell and test the
// key, so several cells can be filled before one request is sent.
void frmNyRein::sprHaed_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    (void)NewCol;
    core::Session& s = core::session();
    if (s.gFaerslaBreytt == 0) return;
    SpreadGrid* g = sprHaed;
    // Row 1 stands for the whole structure and must have no floor number, while every other row
    // must have one. The result is the message to show, or an empty string when the row passes.
    auto floorRule = [g](int row) -> QString {
        if (row == 1 && !blank(g, 1, 1)) return QStringLiteral("Matshluti í fyrstu línu");
        if (row != 1 && blank(g, 1, row)) return QStringLiteral("Vantar hæðarnúmer");
        return {};
    };
    markRed(g, Col, Row);
    if (Col == 1) {
        const QString refused = floorRule(Row);
        if (!refused.isEmpty()) {
            core::SetjaStodu(refused);
            s.gFaerslaBreytt = 0;
            Cancel = true;
            return;
        }
    }
    if (NewRow == Row) return;
    // The row can be left from any column, so the key is tested again here before anything is
    // sent.
    const QString refused = floorRule(Row);
    if (!refused.isEmpty()) {
        core::SetjaStodu(refused);
        return;
    }
    const int result = skraHaed(rowRecord(g, Row, 1), landnr(), mhlnr());
    // skraHaed gives -1 for every failure, so the message then reads (-1), and the red cells stay
    // as they are.
    if (result != 0) core::SetjaStodu(QStringLiteral("Villa: (") + QString::number(result) + QStringLiteral(") skrá færslu"));
    else paintRow(g, Row, kBlack);
    lockKey(g, 1, Row);
    s.gFaerslaBreytt = 0;
}

void frmNyRein::sprMannv_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    (void)NewCol;
    // Row 1 is the structure's own size row. It is stored even when its first cell is blank,
    // because the text for it is filled in below; other rows need that cell.
    core::Session& s = core::session();
    if (s.gFaerslaBreytt == 0) return;
    SpreadGrid* g = sprMannv;
    markRed(g, Col, Row);
    if (Col == 1 && Row != 1 && blank(g, 1, Row)) {
        s.gFaerslaBreytt = 0;
        Cancel = true;
        return;
    }
    if (NewRow == Row || (Row != 1 && blank(g, 1, Row))) return;
    if (Row == 1 && blank(g, 1, 1)) g->SetText(1, 1, QStringLiteral("Matshluti"));
    // the table date is a date box
    const core::RequestText record = core::RequestText(rowRecord(g, Row, 1)) << core::raw(datSkranDags->Text());
    // No failure branch is needed, since skraEiningar shows its own message. A row that was not
    // accepted simply keeps its red.
    if (skraEiningar(618, record, landnr(), mhlnr()) == 0) paintRow(g, Row, kBlack);
    s.gFaerslaBreytt = 0;
}

void frmNyRein::sprEiningar_LeaveCell(int Index, int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    (void)NewCol;
    // Stores a room row. Columns 1 and 4 are checked as the cursor leaves them, the floor and room
    // in column 2 only when it leaves the row.
    core::Session& s = core::session();
    if (Index != 0 || s.gFaerslaBreytt == 0) return;
    SpreadGrid* g = sprEiningar(0);
    markRed(g, Col, Row);
    const QString refused = Col == 1 && blank(g, 1, Row)   ? QStringLiteral("Vantar lokun")
                            : Col == 4 && blank(g, 4, Row) ? QStringLiteral("Vantar höfuðflokk")
                                                           : QString();
    if (!refused.isEmpty()) {
        core::SetjaStodu(refused);
        s.gFaerslaBreytt = 0;
        Cancel = true;
        return;
    }
    if (NewRow == Row) return;
    s.gFaerslaBreytt = 0;
    if (blank(g, 2, Row)) {
        core::SetjaStodu(QStringLiteral("Vantar hæðarnúmer"));
        Cancel = true;
        return;
    }
    // Spaces inside the value are removed in the grid itself, so the cell shows what is sent: 1
    // 250 becomes 1250.
    g->SetText(5, Row, g->GetText(5, Row).remove(u' '));
    if (skraEiningar(614, rowRecord(g, Row, 1), landnr(), mhlnr()) == 0) paintRow(g, Row, kBlack);
}

void frmNyRein::sprSumir_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    (void)NewCol;
    core::Session& s = core::session();
    if (s.gFaerslaBreytt == 0) return;
    SpreadGrid* g = sprSumir;
    markRed(g, Col, Row);
    // Respects a Cancel that is already set on entry, so a move refused earlier stores nothing.
    if (NewRow == Row || Cancel) return;
    const QString refused = blank(g, 2, Row)   ? QStringLiteral("Vantar hæð og einingu")
                            : blank(g, 4, Row) ? QStringLiteral("Eignarhald vantar")
                                               : QString();
    s.gFaerslaBreytt = 0;
    if (!refused.isEmpty()) {
        core::SetjaStodu(refused);
        Cancel = true;
        return;
    }
    // The structure number takes the place of column 1, and the row's cells follow from column 2.
    const int result = skraTengi(core::RequestText{core::raw(mhlnr())}.add(rowRecord(g, Row, 2)), landnr(), mhlnr());
    // Result 99 also counts as stored and locks the key, but the row stays red so that it stands
    // apart from a row accepted with 0.
    if (result == 0 || result == 99) {
        paintRow(g, Row, result == 0 ? kBlack : kRed);
        lockKey(g, 2, Row);
    } else {
        core::SynaSkilabod(105);
        Cancel = true;
    }
}

void frmNyRein::sprRlys_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    (void)NewCol;
    // Stores a room description. sprRlys_Change and stillaBstigAllra also call this directly, row
    // by row, and rely on gFaerslaBreytt being set before each call.
    core::Session& s = core::session();
    if (s.gFaerslaBreytt == 0 || m_laest) return;
    SpreadGrid* g = sprRlys;
    markRed(g, Col, Row);
    if ((Col == 7 || Col == 18) && !blank(g, Col, Row)) {
        // a date typed in part is completed from today; the cell holds it as yyyymmdd
        const QString t = g->GetText(Col, Row);
        // For 05.03.2021 the parts are 05, 03 and 2021. The completed date comes back month first
        // as 03052021, and setValue below turns it into 20210305. A result shorter than eight
        // characters leaves the cell as typed.
        const QString d = core::SmidaDagsetningu(t.mid(0, 2), t.mid(3, 2), t.mid(6, 4));
        if (d.size() >= 8) {
            g->setBlockMode(false);
            g->setRow(Row);
            g->setCol(Col);
            g->setValue(d.mid(4, 4) + d.left(2) + d.mid(2, 2));
        }
    } else if (Col == 2) {
        // Classes 0 to 7 are accepted. Val gives 0 for a blank cell, so an empty class passes.
        const double v = vb::Val(g->GetText(2, Row));
        if (v < 0 || v > 7) {
            core::SetjaStodu(QStringLiteral("Ógild flokkun flatarmáls"));
            Cancel = true;
        }
    }
    // Staying on the same row stores nothing as long as it is the active row; the red mark and the
    // completed date have been set by then.
    if (Cancel || (NewRow == Row && Row == g->ActiveRow())) return;
    s.gFaerslaBreytt = 0;
    // The question appears only for a blank stage, since the left side is tested first. Style 4
    // asks yes or no and 6 is yes; any other answer keeps the cursor in the row.
    if (blank(g, 6, Row) && core::BirtaBodBox(QStringLiteral("Er ætlunin að hafa ekkert byggingarstig?"), 4,
                                              QStringLiteral("Byggingarstig")) != 6) {
        Cancel = true;
        return;
    }
    // skraRlys also fails without sending when the room cannot be split into floor and unit, and
    // the cursor then stays in the row as for a refused request.
    if (skraRlys(rowRecord(g, Row, 1), landnr(), mhlnr()) == 0) paintRow(g, Row, kBlack);
    else Cancel = true;
}

// ---------------------------------------------------------------------------------------------
// Row deletes

void frmNyRein::gridKeyDown(SpreadGrid* grid, int& KeyCode, int Shift) {
    // Key 68 with shift state 4 is Alt+D. It deletes only in edit mode, so a table opened for
    // viewing ignores it.
    if (KeyCode == 68 && Shift == 4 && breytingarhamur()) adapters::raiseAsCommand(grid, [&] { eydaLinu(grid); });
}

namespace {
// The unit part of a room key: the last three characters of a long key, else the last two.
QString unitOf(const QString& key, bool shortIsOne) {
    const QString k = vb::Trim(key);
    // Key 0102 gives 02 and 010101 gives 101. A three-character key such as 011 gives 1 when
    // shortIsOne is set and 11 when it is not.
    if (shortIsOne && k.size() == 3) return k.right(1);
    return k.size() > 4 ? k.right(3) : k.right(2);
}
void afterFailedDelete(int result) {
    // a key refused before sending has no reply to explain
    if (result != core::kNotSent) core::SynaSkilabod(core::returnCode(core::session().gSvarhaus));
}
// After a delete the last row may be one whose key lockKey has closed; it is opened so that a new
// key can be typed. An empty grid is left alone.
void unlockKey(SpreadGrid* g, int col) {
    if (g->MaxRows() < 1) return;
    g->setBlockMode(false);
    g->setRow(g->MaxRows());
    g->setCol(col);
    g->setLock(false);
}
}  // namespace

// Deletes the active row of the given grid. The server goes first, and the grid row is removed
// only on result 0, so a refused delete leaves the row on the screen.
void frmNyRein::eydaLinu(SpreadGrid* g) {
    const int row = g->ActiveRow();
    auto cell = [g, row](int c) { return g->GetText(c, row); };
    const QString l = landnr(), m = mhlnr();
    // The row count is lowered as well, because deleting moves the rows below up and would
    // otherwise leave an extra blank row at the end.
    auto removeRow = [g, row] {
        g->DeleteRows(row, 1);
        g->setMaxRows(g->MaxRows() - 1);
    };
    int result = 0;
    if (g == sprHaed) {
        g->setRow(row);
        g->setCol(1);
        // A row without a floor number, such as the structure's own, is judged by column 2
        // instead. If both cells are blank there is nothing to delete.
        const QString tested = vb::Trim(cell(1)).isEmpty() ? cell(2) : cell(1);
        if (row < 1 || vb::Trim(tested).isEmpty()) return;
        result = EydaVinnufaerslum(QStringLiteral("tmat:haedir"), l, m, cell(1));
        if (result != 0) return afterFailedDelete(result);
        core::SynaSkilabod(111);
        removeRow();
        unlockKey(g, 1);
    } else if (g == sprMannv) {
        if (row < 1 || blank(g, 1, row)) return;
        // This result decides the rest: only when it is 0 are the structure's rows in blys and
        // bsaga deleted too and the grid row removed.
        result = EydaVinnufaerslum(QStringLiteral("tmat:bbygg"), l, m);
        if (result != 0) return afterFailedDelete(result);
        EydaVinnufaerslum(QStringLiteral("tmat:blys"), l, m);
        EydaVinnufaerslum(QStringLiteral("tmat:bsaga"), l, m);
        core::SynaSkilabod(111);
        removeRow();
    } else if (g == sprEiningar(0)) {
        const QString room = cell(2);
        // Room 0102 is split into floor 01 and unit 02. A row with no room is addressed as floor
        // 99 and unit 99.
        const bool none = vb::Trim(room).isEmpty();
        const QString floor = none ? QStringLiteral("99") : room.left(2);
        const QString unit = none ? QStringLiteral("99") : room.mid(2);
        result = EydaVinnufaerslum(QStringLiteral("tmat:brein"), l, m, floor, unit, vb::Trim(cell(4)));
        if (result != 0) return afterFailedDelete(result);
        // The room's description row goes with it, and only after the room itself has been
        // deleted.
        EydaVinnufaerslum(QStringLiteral("tmat:rlys"), l, m, room.left(2), room.mid(2));
        removeRow();
        core::SynaSkilabod(111);
    } else if (g == sprRlys) {
        if (row < 1 || blank(g, 1, row)) return;
        result = EydaVinnufaerslum(QStringLiteral("tmat:rlys"), l, m, cell(1).left(2), unitOf(cell(1), false));
        if (result != 0) return afterFailedDelete(result);
        removeRow();
        core::SynaSkilabod(111);
    } else if (g == sprSumir) {
        if (row < 1 || blank(g, 2, row)) return;
        // The key here can be three characters long, which is why unitOf is told to take a single
        // character for the unit: 011 gives floor 01 and unit 1.
        result = EydaVinnufaerslum(QStringLiteral("tmat:sstengi"), l, m, cell(2).left(2), unitOf(cell(2), true),
                                   vb::RTrim(cell(4)));
        if (result != 0) return afterFailedDelete(result);
        removeRow();
        core::SynaSkilabod(111);
        unlockKey(g, 2);
    }
}

// ---------------------------------------------------------------------------------------------
// Room descriptions: construction stages

void frmNyRein::sprRlys_Change(int Col, int Row) {
    (void)Row;
    SpreadGrid* g = sprRlys;
    core::session().gFaerslaBreytt = Col;
    const int first = g->SelBlockRow(), last = g->SelBlockRow2();
    // Without a block of at least two rows the change just waits for the cursor to leave the row.
    if (first < 1 || last <= first) return;
    // a change over a block of rows stores every row of it
    adapters::raiseAsCommand(g, [&] {
        for (int r = first; r <= last; ++r) {
            // Set again for each row because sprRlys_LeaveCell clears it when it stores. The new
            // row r + 1 makes the handler treat the row as left.
            core::session().gFaerslaBreytt = Col;
            bool cancel = false;
            sprRlys_LeaveCell(Col, r, 1, r + 1, cancel);
        }
    });
}

namespace {
bool stageListFilled(VbList* list) {
    return core::FyllaKodalista(*list, QStringLiteral("BSTIG2"), 2, true);
}
}  // namespace

void frmNyRein::sprRlys_KeyPress(int& KeyAscii) {
    SpreadGrid* g = sprRlys;
    // Filters typing in the stage column only. A question mark opens the list and is swallowed,
    // backspace passes, and any other key passes only if the text so far still begins some entry
    // of cmbBstig. If 45 is the only entry beginning with 4, then 4 and 45 pass and 46 is refused.
    if (g->ActiveCol() != 6) return;
    const int row = g->ActiveRow();
    if (KeyAscii == '?') {
        KeyAscii = 0;
        if (breytingarhamur()) adapters::raiseAsCommand(g, [&] { pickStage(row); });
        return;
    }
    if (KeyAscii == 8) return;
    const QString typed = g->EditText() + QChar(KeyAscii);
    for (int i = 0; i < cmbBstig->ListCount(); ++i)
        if (cmbBstig->List(i).left(int(typed.size())) == typed) return;
    KeyAscii = 0;
}

void frmNyRein::pickStage(int row) {
    SpreadGrid* g = sprRlys;
    g->setActiveCell(6, row);
    core::PickerState& p = core::pickers();
    // Tells the picker's shared state which grid is asking; sprRlys_GotFocus clears it again after
    // a choice.
    p.gMarkreitur = g;
    core::frmBstig* picker = core::frmBstig::instance();
    if (!stageListFilled(picker->lstBstig)) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að sækja byggingarstig, hætti í kerfi"), 48);
        core::endProgram();
    }
    const QString before = g->GetText(6, row);
    picker->Show(1);
    // Compared with the text from before the dialog, so closing it without a new choice does not
    // mark the row as changed.
    if (g->GetText(6, row) != before) core::session().gFaerslaBreytt = 6;
}

void frmNyRein::sprRlys_DblClick(int Col, int Row) {
    (void)Row;
    if (Col != 6 || !breytingarhamur()) return;
    // Takes the same way as typing a question mark, so the column test and the opening of the list
    // stay in sprRlys_KeyPress.
    int key = '?';
    sprRlys_KeyPress(key);
}

void frmNyRein::sprRlys_EditMode(int Col, int Row, int Mode, bool ChangeMade) {
    (void)ChangeMade;
    // a new stage date is typed from scratch
    if (Mode == 1 && Col == 7) sprRlys->SetText(7, Row, QString());
}

void frmNyRein::sprRlys_GotFocus() {
    core::PickerState& p = core::pickers();
    // Picks up a choice left in the picker state: the active column counts as changed and the
    // state is emptied, so the next focus does not mark the row again.
    if (p.gValinnKodi == 0) return;
    core::session().gFaerslaBreytt = sprRlys->ActiveCol();
    p.gValinnKodi = 0;
    p.gValinnTexti.clear();
    p.gMarkreitur = nullptr;
}

void frmNyRein::sprRlys_MouseDown(int Button, int Shift, int X, int Y) {
    (void)Shift;
    if (Button != 2 || m_laest) return;
    SpreadGrid* g = sprRlys;
    int col = 0, row = -1;
    // Only the right button on the heading (row 0) of the stage column goes on. The row starts at
    // -1, so it cannot pass for the heading unless the grid sets it.
    if (!g->GetCellFromScreenCoord(col, row, X, Y) || row != 0 || col != 6) return;
    adapters::raiseAsCommand(g, [this] { stillaBstigAllra(); });
}

// Gives all rooms one stage chosen from a list and stores each row at once through
// sprRlys_LeaveCell.
void frmNyRein::stillaBstigAllra() {
    SpreadGrid* g = sprRlys;
    core::frmMStilla* pick = core::frmMStilla::instance();
    pick->setMStillaGerd(1);
    if (!stageListFilled(pick->lstListi)) return;
    pick->setCaption(QStringLiteral("Stilla byggingarstig fyrir allar línur"));
    pick->Show(1);
    if (!pick->MStillaVal.isEmpty()) {
        // The code is the part before the colon: a choice of B2: text gives B2.
        const QString code = vb::Trim(core::SaekjaSvid(pick->MStillaVal, 1, QStringLiteral(":")));
        for (int r = 1; r <= g->MaxRows(); ++r) {
            // Rows without a room, such as the blank one at the end, are passed over since they
            // have no key to store under.
            if (g->GetText(1, r).isEmpty()) continue;
            g->SetText(6, r, code);
            // Needed on every turn, because the store in sprRlys_LeaveCell resets it and would
            // skip the next row.
            core::session().gFaerslaBreytt = 6;
            bool cancel = false;
            sprRlys_LeaveCell(6, r, 6, r + 1, cancel);
        }
    }
    // Unloaded only here, after the chosen value has been read from it. The test covers a dialog
    // that is already gone.
    if (core::frmMStilla* loaded = core::frmMStilla::ifLoaded()) loaded->Unload();
}

void frmNyRein::sprRlys_MouseUp(int Button, int Shift, int X, int Y) {
    (void)Shift, (void)X, (void)Y;
    SpreadGrid* g = sprRlys;
    const int row = g->ActiveRow();
    if (Button != 2 || row < 1) return;
    // the history of the active row, not of the row under the pointer
    core::Session& s = core::session();
    const QString room = g->GetText(1, row);
    // The row's key is placed in the session before the menu opens. Room 0102 gives floor 01 and
    // unit 02.
    s.gMhlLandnr = landnr();
    s.gMhlNumer = mhlnr();
    s.gMhlHaed = room.left(2);
    s.gMhlEining = room.right(2);
    core::synaSprettivalmynd(QStringLiteral("mnuTalvorn"));
}

// ---------------------------------------------------------------------------------------------
// The structure register

void frmNyRein::cmdAnddyri_Click() {
    // The key ends with a semicolon too, and the same text is used for the check and for the
    // action itself, both under number 308.
    const QString key = landnr() + u';' + mhlnr() + u';';
    search::AthugaAdgerdir(key, 308, false);
    if (core::BirtaBodBox(QStringLiteral("Senda nýtt mannvirki í mannvirkjaskrá"), 4 + 48,
                          QStringLiteral("Skráning mannvirkis")) == 6)
        search::SkraAdgerd(key, 308);
}

void frmNyRein::gridAdvance(SpreadGrid* grid, bool AdvanceNext) {
    // A new row is added only when the cursor advances from the last row with a change pending, so
    // stepping past the end of an unchanged grid adds no blank rows.
    if (!AdvanceNext || grid->ActiveRow() != grid->MaxRows() || core::session().gFaerslaBreytt == 0) return;
    // the last row is stored before a new one is added: a command of the window, as a cell left is
    adapters::raiseAsCommand(grid, [&] { storeAndAppend(grid); });
}

void frmNyRein::storeAndAppend(SpreadGrid* grid) {
    bool cancel = false;
    // Position is read once, before the handler runs, because the handler can move the grid's
    // current cell. The new row is row + 1, so the handler stores as for a real row change.
    const int col = grid->ActiveCol(), row = grid->ActiveRow();
    if (grid == sprHaed) sprHaed_LeaveCell(col, row, 1, row + 1, cancel);
    else if (grid == sprMannv) sprMannv_LeaveCell(col, row, 1, row + 1, cancel);
    else if (grid == sprSumir) sprSumir_LeaveCell(col, row, 1, row + 1, cancel);
    else if (grid == sprEignir) sprEignir_LeaveCell(col, row, 1, row + 1, cancel);
    else if (grid == sprRlys) sprRlys_LeaveCell(col, row, 1, row + 1, cancel);
    else sprEiningar_LeaveCell(0, col, row, 1, row + 1, cancel);
    if (grid == sprMannv) return;   // a fixed set of rows
    grid->setMaxRows(grid->MaxRows() + 1);
    grid->setActiveCell(1, grid->MaxRows());
    if (grid == sprEiningar(0) || grid == sprEignir || grid == sprRlys) grid->setLeftCol(1);
}

// ---------------------------------------------------------------------------------------------
// Ownership parts

void frmNyRein::sprEignir_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    // Looks up names as cells are left, stores the row when it changes, and then prepares the row
    // being entered. That last part runs even when nothing was changed, so the header label and
    // the number button follow the cursor.
    core::Session& s = core::session();
    SpreadGrid* g = sprEignir;
    if (m_laest) return;
    if (s.gFaerslaBreytt != 0) {
        markRed(g, Col, Row);
        if (Col == 4 && !blank(g, 4, Row)) {
            g->SetText(5, Row, core::SaekjaLysingu(vb::Trim(g->GetText(4, Row))));
        } else if (Col == 6 && s.gFaerslaBreytt == 6 && vb::Val(g->GetText(6, Row)) > 0) {
            const QString code = vb::Trim(g->GetText(6, Row));
            // The text is cut to 21 characters for column 7. A blank text means the code is
            // unknown, and the cursor is then held in the cell.
            const QString text = core::FaHeitiKoda(code, 3).left(21);
            g->SetText(7, Row, text);
            if (vb::Trim(text).isEmpty()) {
                core::SetjaStodu(QStringLiteral("Notkunarkódi ") + code + QStringLiteral(" ekki til"));
                Cancel = true;
            }
        } else if (Col == 10) {
            g->SetText(10, Row, g->GetText(10, Row).toUpper());
        }
    }
    // the name is looked up, never typed: from the name number straight on to the usage code
    if (Col == 4 && NewCol == 5 && NewRow == Row && !Cancel) {
        Cancel = true;
        g->setActiveCell(6, Row);
    }
    if (s.gFaerslaBreytt != 0 && NewRow != Row) {
        const QString fnum = vb::Trim(g->GetText(1, Row));
        bool numeric = false;
        const qlonglong number = fnum.toLongLong(&numeric);
        // Only a whole number from 2000000 up is accepted: 1999999 or a blank cell drops the
        // pending change and sends nothing.
        if (!numeric || number < 2000000) {
            s.gFaerslaBreytt = 0;
            core::SetjaStodu(QStringLiteral("Ólöglegt matsnúmer"));
            return;
        }
        if (g->GetText(13, Row).isEmpty()) g->SetText(13, Row, QStringLiteral("m²"));
        const core::RequestText record = unitRecord(Row);
        core::SkrifaLogg(QStringLiteral("UPDMATEIN grunnur=") + QString::number(s.gGrunnur));
        const int result = skraEiningar(616, record, landnr(), mhlnr());
        if (result == 0) paintRow(g, Row, kBlack);
        else if (result == 1) FaMatseiningar(landnr(), mhlnr(), false);
        s.gFaerslaBreytt = 0;
    }
    if (breytingarhamur() && NewRow >= 1 && NewCol == 10 && athugaSfl) {
        g->setBlockMode(false);
        g->setRow(NewRow);
        g->setCol(10);
        // Column 10 of the row being entered is open only if AthugaFasteignanumer accepts that
        // row's unit number. It is tested only in edit mode, with athugaSfl set and the cursor
        // going to that column.
        g->setLock(!core::AthugaFasteignanumer(g->GetText(1, NewRow)));
    }
    // The header's second name number follows the new row. A blank one leaves the label as it was.
    if (NewRow >= 1 && NewRow != Row) {
        const QString heinum = g->GetText(4, NewRow);
        if (!vb::Trim(heinum).isEmpty() && heinum != labHeinum2->Caption()) labHeinum2->setCaption(heinum);
        setjaMatsnrHnapp(NewRow);
    }
}

void frmNyRein::setjaMatsnrHnapp(int row) {
    // read through the grid's current cell, which stays on the number, or on the room of a row without one:
    // the name list ("?" in column 4) asks that cell
    SpreadGrid* g = sprEignir;
    g->setBlockMode(false);
    g->setRow(row);
    g->setCol(1);
    const QString fnum = vb::Trim(g->Text());
    // A blank number and 0 both count as not numbered. The button is enabled only if such a row
    // has a room and the session has the right to assign numbers.
    const bool nyr = fnum.isEmpty() || fnum == QStringLiteral("0");
    bool rymi = false;
    if (nyr) {
        g->setCol(3);
        rymi = !vb::Trim(g->Text()).isEmpty();
    }
    adapters::setEnabled(butMatsnr, nyr && rymi && core::session().gRettUthlMatsnr);
}

void frmNyRein::sprEignir_Click(int Col, int Row) {
    (void)Col;
    if (Row >= 1) setjaMatsnrHnapp(Row);
}

void frmNyRein::sprEignir_RightClick(int ClickType, int Col, int Row, int MouseX, int MouseY) {
    (void)ClickType, (void)Col, (void)Row, (void)MouseX, (void)MouseY;
    // Done before the lock test, so the parcel is passed on even from a window opened for viewing;
    // the menu itself needs an unlocked table and the right.
    core::callHook(core::propertyHooks().setjaBrFnumLandnr, "setjaBrFnumLandnr", landnr());
    if (m_laest) return;
    const core::Session& s = core::session();
    if (core::AthugaRettindi(s.gNotandaNr, QStringLiteral("BREYTAFASTNUM"), 114, QStringLiteral("0")) != 0)
        core::synaSprettivalmynd(QStringLiteral("mnuBrFnum"));
}

// ---------------------------------------------------------------------------------------------
// Building description

void frmNyRein::butMannv_Click() {
    // Checks the stage and the building year, then sends the whole description as one record.
    // tabBygg_LostFocus reaches the same code by clicking the button.
    vb::Steps steps(vb::passOver);
    core::Session& s = core::session();
    if (m_laest) return;
    m_bstig = core::kodiFaerslu(cmbBstig->Text());
    bool stop = false;
    steps.run([&] {
        if (m_bstig.isEmpty() &&
            core::BirtaBodBox(QStringLiteral("Er ætlunin að hafa ekkert byggingarstig?"), 4,
                              QStringLiteral("Byggingarstig")) != 6)
            stop = true;
    });
    if (stop) return;
    const QString year = vb::Trim(txtPByggar->Text());
    // an empty or non-numeric year is not in the future
    bool numeric = false;
    const int y = year.toInt(&numeric);
    // The current year is still accepted; next year is refused, and the cursor returns to the
    // field.
    if (numeric && y > adapters::today().year()) {
        core::BirtaBodBox(QStringLiteral("Byggingarár getur ekki verið fram í tímann!"), 16, QStringLiteral("Villa"));
        structures::gefaFokus(txtPByggar);
        return;
    }
    if (needsBuildingYear(m_bstig) && (year.isEmpty() || year == QStringLiteral("0")))
        core::BirtaBodBox(QStringLiteral("Byggingarár verður að vera sett ef byggingarstig orðið >=4 (B2)"), 64,
                          QStringLiteral("Villa"));
    // the drop-down lists, number boxes, dates and the digit mask cannot hold a ';'; the four combos
    // that take typing can
    auto first = [](VbCombo* c) { return c->Text().left(1); };
    core::RequestText f;
    // Only the first character of each list text is sent, as in 2 from 2 Text. The server reads
    // the fields by position, so the order of these lines is part of the request.
    for (VbCombo* c : {cmbAfst, cmbUndir, cmbBotn, cmbMilli, cmbThak}) f << core::raw(first(c));
    f << core::typed(first(cmbEfnu)) << core::typed(first(cmbEfnb));
    for (VbCombo* c : {cmbUpph_v, cmbUpph_k, cmbFrav}) f << core::raw(first(c));
    for (FpLongInteger* n : {txtIFjhaed, txtIFjkjal, txtIFjser, txtIFjib}) f << core::raw(n->Text());
    f << core::typed(core::kodiFaerslu(cmbmBstig->Text())) << core::raw(datmbdags->Text()) << core::raw(txtPByggar->Text())
      << core::raw(txtILyftur->Text());
    // The two constants hold the 19th and 20th places, which puts the stage 21st and its date 22nd
    // in the record.
    f << core::raw(QStringLiteral("xxxx")) << core::raw(QStringLiteral("x")) << core::typed(m_bstig)
      << core::raw(datBdags->Text());
    steps.run([&] {
        if (skraEiningar(418, f, landnr(), mhlnr()) != 0)
            core::SetjaStodu(QStringLiteral("Villa: skrá lýsingu"));
    });
    // Cleared at the end, so leaving the page afterwards does not ask about the same change again.
    s.gFaerslaBreytt = 0;
}

// ---------------------------------------------------------------------------------------------
// Calculation

void frmNyRein::Command3_Click() {
    // Each part runs as a step of its own, so an error in one does not keep the later ones from
    // running.
    vb::Steps steps(vb::passOver);
    // The page comes first: mainPageChosen turns butMatsnr off for page 5, and the last step then
    // sets it by the first row.
    steps.run([&] { tabLysing->setTab(5); });
    steps.run([&] { Reikna(); });
    steps.run([&] {
        SpreadGrid* g = sprEignir;
        g->setActiveCell(1, 1);
        const QString fnum = vb::Trim(g->GetText(1, 1));
        const bool right = core::session().gRettUthlMatsnr;
        // Row 1 is the active one after a calculation, so it decides: the button opens for a row
        // that has a room but no number, if the session has the right.
        if (fnum.isEmpty() || fnum == QStringLiteral("0"))
            adapters::setEnabled(butMatsnr, !blank(g, 3, 1) && right);
        else
            adapters::setEnabled(butMatsnr, false);
        adapters::setEnabled(butSkoda, right);
        adapters::setEnabled(butUppgj, right);
    });
}

// Runs three calculations, each building on the one before, and stops with a message at the first
// that fails.
void frmNyRein::Reikna() {
    vb::Steps steps(vb::report);
    core::showProgress(QStringLiteral("Er að reikna"));
    core::StatusLine& line = core::statusLine();
    const QString bas = line.panelText(core::StatusPanel::panBas);
    // the database panel shows the hourglass while the server works, and its caption again on every way out
    core::ScopedHourglass busy;
    struct Restore {
        core::StatusLine& line;
        QString text;
        ~Restore() { line.setPanelText(core::StatusPanel::panBas, text); }
    } restore{line, bas};
    core::showProgress(QStringLiteral("Reikna einingar."));
    // Starts at -1 so that a step ended by an error, which never assigns r, counts as failed just
    // like a non-zero result. It is reset before each step for the same reason.
    int r = -1;
    steps.run([&] { r = Einingar(); });
    if (r != 0) {
        core::SetjaStodu(QStringLiteral("Tókst ekki að reikna einingar"));
        return;
    }
    r = -1;
    steps.run([&] { r = Samantekt(); });
    if (r != 0) {
        core::SetjaStodu(QStringLiteral("Vantar byggingar- eða hæðarfærslur"));
        return;
    }
    r = -1;
    steps.run([&] { r = Eignir(); });
    if (r != 0) {
        core::SetjaStodu(QStringLiteral("Tókst ekki að mynda eignir"));
        return;
    }
    steps.run([&] {
        // The rooms are fetched again last, so the grid shows the figures as they stand after the
        // calculation.
        FyllaEiningar(this, landnr(), mhlnr());
        core::SetjaStodu(QStringLiteral("Reikningi lokið"));
    });
}

// Only starts the work on the server and returns its code. The results reach the grid later,
// through FyllaEiningar.
int frmNyRein::Einingar() { return core::SendaBeidni(512, keyText(landnr(), mhlnr()), 0); }

int frmNyRein::Eignir() {
    core::showProgress(QStringLiteral("Mynda eignir."));
    SpreadGrid* g = sprEignir;
    // Sized after the rooms grid to begin with; the loop below adds rows if the reply has more
    // records.
    g->setMaxRows(sprEiningar(0)->MaxRows());
    core::HreinsaToflu(g);
    const int result = core::SendaBeidni(514, keyText(landnr(), mhlnr()), core::session().gBeidniFlagg);
    if (result == 0) {
        QString rec;
        int row = 1, n = 0;
        while (core::getRec(rec, 286) == 0) {
            if (row > g->MaxRows()) g->setMaxRows(row);
            core::pasteRegisterRow(*g, row, 1, g->MaxCols(), rec);
            ++row;
            ++n;
        }
        // One blank row stays below the records: five records give six rows. With none, a single
        // row is left.
        g->setMaxRows(n + 1);
    }
    FaMatseiningar(landnr(), mhlnr(), true);
    // the merged rows with a unit number go back as the row store sends them
    const int last = g->MaxRows() - 1;
    // The last row is left out as the one kept for entry. Each numbered row is sent on its own, in
    // the same form as when the cursor leaves it.
    for (int row = 1; row <= last; ++row)
        if (!blank(g, 1, row)) skraEiningar(616, unitRecord(row), landnr(), mhlnr());
    return result;
}

bool frmNyRein::Villutekk(int haedRod, int samRod) {
    // Compares a floor's two entered sizes with the computed sums: column 3 with sum column 6, and
    // column 4 with 14. A size that differs turns red and makes the result true, while a blank one
    // is not compared and keeps its colour.
    bool villa = false;
    vb::Steps steps(vb::report);
    steps.run([&] {
        for (const auto& [floorCol, sumCol] : {std::pair{3, 6}, std::pair{4, 14}}) {
            if (blank(sprHaed, floorCol, haedRod)) continue;
            // Compared as numbers and not as text, so 12,50 and 12,5 count as equal when the
            // decimal sign is a comma.
            const bool same = talaP(sprHaed->GetText(floorCol, haedRod)) == talaP(sprEiningar(1)->GetText(sumCol, samRod));
            sprHaed->setBlockMode(false);
            sprHaed->setRow(haedRod);
            sprHaed->setCol(floorCol);
            sprHaed->setForeColor(same ? kBlack : kRed);
            if (!same) villa = true;
        }
    });
    return villa;
}

void frmNyRein::Form_Load() {
    // a run-time error anywhere in the set-up ends it: logged, told, and the window goes again
    vb::Steps trap(vb::passOver);
    if (trap.run([this] { setUp(); })) return;
    core::SkrifaLogg(QStringLiteral("Villa í upphafsstillingur"));
    core::BirtaBodBox(QStringLiteral("Villa við upphafsstillingu myndar"), 16, QStringLiteral("Villa"));
    Unload();
}

void frmNyRein::setUp() {
    // At 96 dots per inch a pixel is 15 twips, which makes the window 769 by 474 pixels.
    resize(twipsToPixels(11535, this), twipsToPixels(7110, this));
    core::SynaForm(this);
    athugaSfl = true;
    styleGrids();
    // the entered sizes of row 1 are typed; the estimated values and the volumes come from the server
    const int last = sprMannv->MaxCols();
    sprMannv->setBlockMode(true);
    sprMannv->setRow(1);
    sprMannv->setRow2(1);
    sprMannv->setCol(2);
    sprMannv->setCol2(last);
    sprMannv->setLock(false);
    sprMannv->setBlockMode(false);
    // Has to follow the unlocking above, which opened these columns together with the rest of the
    // row.
    for (int col : {8, 10, 12, 14, 16, 17}) {
        sprMannv->setRow(1);
        sprMannv->setCol(col);
        sprMannv->setLock(true);
    }
    fillFixedLists();
    if (!core::FyllaKodalista(*cmbEfnu, QStringLiteral("BYGGEFNI"), 2, true))
        core::BirtaBodBox(QStringLiteral("Tókst ekki að setja inn byggingarefni"), 48);
    if (!core::FyllaKodalista(*cmbEfnb, QStringLiteral("BYGGEFNI"), 2, true))
        core::BirtaBodBox(QStringLiteral("Tókst ekki að setja inn byggingarefni(2)"), 48);
    core::SkrifaLogg(QStringLiteral("sækja matsstig"));
    core::FyllaMatsstigalista(*cmbmBstig);
    core::SkrifaLogg(QStringLiteral("sækja byggstig"));
    // sprRlys_KeyPress checks typed stages against this list, so the program ends without it. The
    // material lists above only give a message when they fail.
    if (!core::FyllaKodalista(*cmbBstig, QStringLiteral("BSTIG2"), 2, true)) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að setja inn byggingarstig, hætti í kerfi"), 48);
        core::endProgram();
    }
    const bool right = core::session().gRettSkrSkraningartoflu;
    adapters::setVisible(cmdSkrifaExcel, right);
    // Without the right the date gets control type 1, and datSkranDags_LostFocus sends the date
    // only for type 0.
    if (!right) datSkranDags->setControlType(1);
}

void frmNyRein::Form_Activate() {
    core::session().gFaerslaBreytt = 0;
    // Coming back to this window returns to base 1, as skraningIVQ_Click switches to 0 before it
    // opens the other table.
    core::SkiptaUmGrunn(1);
    adapters::setVisible(cmdAnddyri, true);
}

void frmNyRein::mainPageChosen(int page) {
    // the ownership page's buttons show on it alone; its numbering waits for a calculation
    for (VbButton* b : {butSkoda, butUppgj, butMatsnr}) adapters::setVisible(b, page == 5);
    // Once shown on page 5, buttVott stays visible on other pages until page 2 is chosen.
    if (page == 2) adapters::setVisible(buttVott, false);
    if (page == 5) {
        adapters::setVisible(buttVott, true);
        adapters::setEnabled(butMatsnr, false);
    }
}

void frmNyRein::tabBygg_LostFocus() {
    core::Session& s = core::session();
    // Asks only about a change in the description, marked by -1. A positive value belongs to a
    // grid, whose leave handler deals with it.
    if (!breytingarhamur() || s.gFaerslaBreytt != -1) return;
    // Goes back to the description page first, so the user sees the fields the question is about.
    // Either answer then clears the mark.
    tabBygg->setTab(1);
    if (core::BirtaBodBox(QStringLiteral("Færslu breytt, geyma breytingar ?"), 4) == 6) butMannv->click();
    s.gFaerslaBreytt = 0;
}

void frmNyRein::tabBygg_MouseUp(int Button, int Shift, int X, int Y) {
    // the structure's construction history, as over the description's labels
    if (tabBygg->Tab() == 1) Label1_MouseUp(0, Button, Shift, float(X), float(Y));
}

void frmNyRein::datSkranDags_LostFocus() {
    // the table date travels with the structure's size row
    if (datSkranDags->ControlType() != 0) return;
    adapters::raiseAsCommand(datSkranDags, [this] {
        bool cancel = false;
        // Acts as if the cursor moved from row 1 to row 2, which makes the handler store row 1
        // with the date. With no change pending it returns at once.
        sprMannv_LeaveCell(1, 1, 2, 2, cancel);
    });
}

void frmNyRein::datBdags_LostFocus() {
    const QString t = datBdags->Text();
    if (vb::Trim(t).isEmpty() || core::session().gFaerslaBreytt == 0) return;
    const QString d = core::SmidaDagsetningu(t.mid(0, 2), t.mid(3, 2), t.mid(6, 4));
    const QString sep = core::session().gDagsSkil.left(1);
    // the completed date comes month first (mmddyyyy); the field shows day, month, year
    if (d.size() < 8) return;
    // With a full stop as separator, 03052021 becomes 05.03.2021. A shorter result has already
    // left the field as typed.
    datBdags->setText(d.mid(2, 2) + sep + d.left(2) + sep + d.mid(4, 4));
}

void frmNyRein::datSkranDags_Validate(bool& Cancel) {
    const QDate d = datSkranDags->DateValue();
    // Today is the latest date accepted; an unreadable date is refused as well, and the cursor
    // stays in the field.
    if (!d.isValid() || d > adapters::today()) {
        core::BirtaBodBox(QStringLiteral("Villa í dagsetningu"));
        Cancel = true;
    }
}

int frmNyRein::skraAth(const core::RequestText& athBuff, const QString& lnr, const QString& mnr) {
    // the remark record, an empty field, the user
    if (core::SendaBeidni(617, keyText(lnr, mnr).add(athBuff).empty().add(user()), 0) != 0) {
        core::SynaSkilabod(105);
        return -1;
    }
    core::SynaSkilabod(106);
    return 0;
}

int frmNyRein::skraEiningar(int adg, const core::RequestText& einBuff, const QString& lnr, const QString& mnr) {
    // Sends key, record and user in that order for requests 418, 614, 616 and 618, and shows the
    // outcome itself, so callers only need the code.
    const int result = core::SendaBeidni(adg, keyText(lnr, mnr).add(einBuff).add(user()), 0);
    if (result == 0) {
        core::SynaSkilabod(106);
        return 0;
    }
    // Code 1 has this meaning for request 616 alone; for the others it is an ordinary failure.
    if (adg == 616 && result == 1) {
        core::BirtaBodBox(QStringLiteral("Ekki leyfilegt að breyta heiti á undireignum!"), 48);
        return 1;
    }
    core::SynaSkilabod(105);
    return result;
}

int frmNyRein::skraHaed(const core::RequestText& haedBuf, const QString& lnr, const QString& mnr) {
    // Shows nothing on failure and returns -1; sprHaed_LeaveCell writes the message.
    if (core::SendaBeidni(613, keyText(lnr, mnr).add(haedBuf).add(user()), 0) != 0) return -1;
    core::SynaSkilabod(106);
    return 0;
}

int frmNyRein::skraRlys(const core::RequestText& rlBuff, const QString& lnr, const QString& mnr) {
    const QString room = core::SaekjaSvid(rlBuff.text(), 1);
    // Room 0102 gives floor 01 and unit 02. A cell holding only 01 has no unit and is refused
    // before anything is sent.
    const QString floor = room.left(2), unit = room.mid(2);
    if (vb::Trim(floor).isEmpty() || vb::Trim(unit).isEmpty()) {
        core::SetjaStodu(QStringLiteral("Vantar rými ekki rétt"));
        return -1;
    }
    // floor and unit are the record's typed room cell
    const core::RequestText texti = keyText(lnr, mnr) << core::typed(floor) << core::typed(unit);
    // Floor and unit go ahead of the row's own fields, where the undivided room still stands
    // first.
    if (core::SendaBeidni(419, core::RequestText(texti).add(rlBuff).add(user()), 0) != 0) return -1;
    core::SynaSkilabod(106);
    return 0;
}

int frmNyRein::skraTengi(const core::RequestText& tenBuf, const QString& lnr, const QString& mnr) {
    const int result = core::SendaBeidni(615, keyText(lnr, mnr).add(tenBuf).add(user()) << core::number(1), 0);
    // 99 is passed on as accepted, so the caller can tell it from 0; any other code becomes -1.
    if (result != 0 && result != 99) return -1;
    core::SynaSkilabod(106);
    return result;
}

// With a comma as decimal sign, 12,5 gives 12.5. Blank text and text that is not a number give 0.
double frmNyRein::talaP(const QString& t) {
    bool ok = false;
    QString s = vb::Trim(t);
    // numbers are typed with the session's decimal sign, never the machine's locale
    s.replace(core::session().gTugamerki.left(1), QStringLiteral("."));
    const double v = s.toDouble(&ok);
    return ok ? v : 0;
}

void frmNyRein::storeRemark(int row) {
    QString line = vb::Trim(sprAth->GetText(2, row));
    if (line.isEmpty()) line = QString::number(row);
    // the line number is the server's or the row's; the remark is typed
    const core::RequestText record{core::raw(line), core::typed(sprAth->GetText(1, row))};
    if (skraAth(record, landnr(), mhlnr()) != 0) return;
    sprAth->setBlockMode(false);
    sprAth->setRow(row);
    sprAth->setCol(1);
    sprAth->setForeColor(kBlack);
}

void frmNyRein::skraningIVQ_Click() {
    // The base is switched before the other window opens. The heading is then copied over field by
    // field, with the parcel number in both caption and tag as FaEiningar sets them.
    core::SkiptaUmGrunn(0);
    frmNyRein2* vq = frmNyRein2::instance();
    vq->labHeiti->setCaption(labHeiti->Caption());
    vq->labMhlnr->setCaption(labMhlnr->Caption());
    vq->labsveit->setCaption(labsveit->Caption());
    vq->labLandnr->setCaption(labLandnr->Caption());
    vq->labHeinum->setCaption(labHeinum->Caption());
    vq->labLandnr->setTag(labLandnr->Tag());
    vq->datSkranDags->setText(datSkranDags->Text());
    vq->Show();
    vq->tabLysing->setTab(0);
    vq->tabLysing->setTab(2);
    vq->tabEin->setTab(1);
    vq->tabEin->setTab(0);
}

}  // namespace registration
