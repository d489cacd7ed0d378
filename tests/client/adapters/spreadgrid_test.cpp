/*
 * Drives a SpreadGrid in a real, shown window from two sides: as program code does, through a
 * cursor (Col, Row) that Col2 and Row2 widen to a block, and as a user does, with simulated keys
 * and clicks that act on the active cell. User input raises the grid's events, which EventLog
 * notes in order, while writes by code stay silent. Data cells count from 1, row 0 and column 0
 * are headings and -1 stands for all data rows or columns, whereas the Qt model and view
 * underneath count from 0. Focus and repaints settle in the event loop, so many checks run it
 * first.
 */
#include "directprinter.h"
#include "fpedit.h"
#include "mdiframe.h"
#include "messagesinkrecorder.h"
#include "qtprint.h"
#include "spreadgrid.h"
#include "spreadmodel.h"
#include "vberror.h"
#include "vbform.h"
#include "vbcontrols.h"
#include "vbscreen.h"
#include "pointer.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace adapters;

namespace {

// A window with a grid and a text box, shown and active, so focus and keys behave as on the desktop.
struct GridWindow : ::testing::Test {
    // The window must be active before a test sends keys: until then there is no focus widget for
    // type and key to aim at. Focus is given to the grid last, and the events this causes are run
    // here, before a test hangs its handlers on the grid.
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Prófun"));
        auto* layout = new QVBoxLayout(window.get());
        grid = new SpreadGrid;
        grid->setObjectName(QStringLiteral("sprProfun"));
        text = new QLineEdit;
        text->setObjectName(QStringLiteral("txtProfun"));
        // Adding the widgets to the layout makes them children of the window, which from then on
        // deletes them.
        layout->addWidget(grid);
        layout->addWidget(text);
        // Four columns and five rows: tests about edges count on (4,5) being the last cell.
        grid->setMaxCols(4);
        grid->setMaxRows(5);
        window->resize(600, 400);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override { window.reset(); }

    // Moves the cursor and leaves it on the cell, so a following Text, Value or BackColor speaks
    // of this cell, and a block begun before has to set its first corner again.
    void set(int col, int row, const QString& t) {
        grid->setCol(col);
        grid->setRow(row);
        grid->setText(t);
    }
    QString at(int col, int row) const { return grid->GetText(col, row); }
    // cellRect answers in the grid's coordinates, but mouse events go to the viewport, which lies
    // beside and below the headings; without the mapping a click would land off its cell.
    QPoint centre(int col, int row) const {
        const QRect r = grid->cellRect(col, row);
        return grid->viewport()->mapFrom(grid, r.center());
    }
    void click(int col, int row, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(grid->viewport(), b, Qt::NoModifier, centre(col, row));
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
    // keys go where the focus is, as typed
    void type(const QString& keys) {
        // The focus is asked for anew with each character, because the first one opens an editor
        // that takes the focus and must get the rest. Characters have to be Latin-1, since
        // toLatin1 turns others into 0.
        for (QChar c : keys) QTest::keyClick(focus(), c.toLatin1());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(focus(), k, m);
        QCoreApplication::processEvents();  // an editor commits Enter through the event loop
    }

    // Owns the grid and the text box through Qt's parent and child tie; the two plain pointers
    // below must not be used after TearDown.
    std::unique_ptr<QWidget> window;
    SpreadGrid* grid = nullptr;
    QLineEdit* text = nullptr;
    // Collects the messages put up during a test; a handler that raises an error is found out
    // through it.
    MessageSinkRecorder boxes;
};

// Records every event the grid raises, by name and arguments.
struct EventLog {
    // Takes over the grid's handlers by assignment. A test that wants its own must set it after
    // making the log, and the log then no longer hears that event unless the new handler calls the
    // old one.
    explicit EventLog(SpreadGrid* g) {
        g->onLeaveCell = [this](int c, int r, int nc, int nr, bool& cancel) {
            add("LeaveCell", {c, r, nc, nr});
            // The event is noted first and refused afterwards, so a refused leave shows in the log
            // as well.
            cancel = cancelLeave;
        };
        g->onAdvance = [this](bool next) { add("Advance", {next ? 1 : 0}); };
        g->onChange = [this](int c, int r) { add("Change", {c, r}); };
        g->onEditMode = [this](int c, int r, int mode, bool changed) { add("EditMode", {c, r, mode, changed ? 1 : 0}); };
        g->onClick = [this](int c, int r) { add("Click", {c, r}); };
        g->onDblClick = [this](int c, int r) { add("DblClick", {c, r}); };
        g->onRightClick = [this](int type, int c, int r, int, int) { add("RightClick", {type, c, r}); };
        g->onButtonClicked = [this](int c, int r, int down) { add("ButtonClicked", {c, r, down}); };
        // The key code comes by reference, and setting it to 0 tells the grid to drop the key. It
        // is logged before that, so a discarded key still appears.
        g->onKeyDown = [this](int& code, int shift) {
            if (logKeys) add("KeyDown", {code, shift});
            if (code == discardKey) code = 0;
        };
        // Comes after KeyDown with the character itself: the A key gives 65 there and 97 here.
        // Setting it to 0 swallows the character.
        g->onKeyPress = [this](int& ascii) {
            if (logKeys) add("KeyPress", {ascii});
            if (ascii == swallowChar) ascii = 0;
        };
        g->onGotFocus = [this] { add("GotFocus", {}); };
        g->onLostFocus = [this] { add("LostFocus", {}); };
    }
    // Joins name and numbers to texts such as "LeaveCell(2,2,3,4)"; an event without arguments is
    // its bare name.
    void add(const QString& name, const QList<int>& args) {
        QStringList parts;
        for (int a : args) parts << QString::number(a);
        events << (args.isEmpty() ? name : name + u'(' + parts.join(u',') + u')');
    }
    // Matches from the start of the entry, so "Click" does not bring in "DblClick(2,3)". The
    // prefix is escaped because callers pass an open bracket, as in "KeyDown(68".
    QStringList named(const QString& prefix) const {
        return events.filter(QRegularExpression(u'^' + QRegularExpression::escape(prefix)));
    }
    QStringList events;
    bool cancelLeave = false;
    bool logKeys = false;
    // -1 matches no key or character, so nothing is dropped until a test sets these.
    int discardKey = -1;
    int swallowChar = -1;
};

}  // namespace

TEST_F(GridWindow, CursorIsApartFromTheActiveCellAndPersists) {
    // The cell written next, (3,4), differs from the active one in both numbers, so a grid that
    // moved both places at once would show it.
    grid->setActiveCell(1, 1);
    set(3, 4, QStringLiteral("x"));
    EXPECT_EQ(grid->ActiveRow(), 1);
    EXPECT_EQ(grid->ActiveCol(), 1);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Text(), QStringLiteral("x"));
    // Action 0 carries the cursor's place over to the active cell; the click after it goes the
    // other way and must not touch the cursor.
    grid->setAction(0);  // makes the cursor cell active
    EXPECT_EQ(grid->ActiveRow(), 4);
    EXPECT_EQ(grid->ActiveCol(), 3);
    click(2, 2);
    EXPECT_EQ(grid->ActiveRow(), 2);
    EXPECT_EQ(grid->Row(), 4);  // a user click leaves the cursor alone
    EXPECT_EQ(grid->Col(), 3);
}

TEST_F(GridWindow, MinusOneAddressesWholeRowsColumnsAndSheetButNeverTheHeadings) {
    set(0, 0, QString());
    set(1, 0, QStringLiteral("Heiti"));
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c) set(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
    // Column -1 with row 2 colours the four cells of that row, then column 3 with row -1 makes
    // rows 1 to 5 of that column bold. Neither may reach row 0 or column 0, though a plain loop
    // over all rows of the grid might start there.
    grid->setCol(-1);
    grid->setRow(2);
    grid->setBackColor(255);
    grid->setCol(3);
    grid->setRow(-1);
    grid->setFontBold(true);
    for (int c = 1; c <= 4; ++c) {
        grid->setCol(c);
        grid->setRow(2);
        EXPECT_EQ(grid->BackColor(), 255) << c;
    }
    // A cell next to the coloured row and the heading above the bold column show where the two
    // settings end.
    grid->setRow(3);
    grid->setCol(1);
    EXPECT_NE(grid->BackColor(), 255);
    grid->setCol(3);
    EXPECT_TRUE(grid->FontBold());
    grid->setRow(0);
    EXPECT_FALSE(grid->FontBold());  // the heading of column 3 is not a data row

    // a block with -1 rows: columns 2-3 of every data row
    grid->setRow(-1);
    grid->setRow2(-1);
    grid->setCol(2);
    grid->setCol2(3);
    grid->setBlockMode(true);
    // Action 12 empties the texts of the block. The rows stay, as MaxRows shows, and so do the
    // colours.
    grid->setAction(12);
    grid->setBlockMode(false);
    EXPECT_EQ(at(1, 0), QStringLiteral("Heiti"));
    EXPECT_EQ(at(1, 5), QStringLiteral("1.5"));
    EXPECT_EQ(at(2, 1), QString());
    EXPECT_EQ(at(3, 5), QString());
    EXPECT_EQ(at(4, 5), QStringLiteral("4.5"));
    EXPECT_EQ(grid->MaxRows(), 5);
    grid->setRow(2);
    grid->setCol(2);
    EXPECT_EQ(grid->BackColor(), 255);  // clearing keeps colours
}

// The cells of a block coloured at once hold one format between them; a later change to one cell, or a
// column's setting that reaches some of them, gives those cells a format of their own and leaves the rest;
// clearRowFormat gives the row a fresh row's format back and keeps its texts.
TEST_F(GridWindow, ABlocksCellsShareTheirFormatUntilOneOfThemChanges) {
    grid->setMaxCols(4);
    grid->setMaxRows(3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c) set(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
    // The block is row 2 from column 1 to 4, coloured in two steps; the cells should share one
    // format after both.
    grid->setRow(2);
    grid->setRow2(2);
    grid->setCol(1);
    grid->setCol2(4);
    grid->setBlockMode(true);
    grid->setForeColor(0x0000FF);
    grid->setBackColor(0x00FF00);
    grid->setBlockMode(false);
    const SpreadModel& m = grid->spreadModel();
    // Compares addresses and not contents: equal formats held in separate copies would fail here.
    EXPECT_EQ(m.cell(1, 2)->attrs.data(), m.cell(4, 2)->attrs.data());

    // Two ways out of sharing: bold for the cell (3,2) alone, then a background for the whole of
    // column 2, which also reaches (2,2) inside the block.
    grid->setCol(3);
    grid->setFontBold(true);
    grid->setRow(-1);
    grid->setCol(2);
    grid->setBackColor(0x123456);
    struct Expected { int col, row; long fore, back; bool bold; };
    // What a cell that was given no colour reads back for its text and its background.
    const long text = 0x80000008, window = 0x80000005;
    // (2,2) shows both settings at once: the text colour came with the block, the background with
    // its column. (2,3) lies outside the block and has the column's background alone.
    const Expected before[] = {
        {1, 2, 0x0000FF, 0x00FF00, false}, {2, 2, 0x0000FF, 0x123456, false}, {3, 2, 0x0000FF, 0x00FF00, true},
        {4, 2, 0x0000FF, 0x00FF00, false}, {1, 1, text, window, false},       {2, 3, text, 0x123456, false},
    };
    const Expected after[] = {
        {1, 2, text, window, false}, {2, 2, text, 0x123456, false}, {3, 2, text, window, false},
    };
    // Moves the cursor to the cell it checks, so code after it cannot count on an earlier place.
    auto check = [this](const Expected& e) {
        SCOPED_TRACE(QStringLiteral("cell %1, %2").arg(e.col).arg(e.row).toStdString());
        grid->setRow(e.row);
        grid->setCol(e.col);
        EXPECT_EQ(grid->ForeColor(), e.fore);
        EXPECT_EQ(grid->BackColor(), e.back);
        EXPECT_EQ(grid->FontBold(), e.bold);
    };
    for (const Expected& e : before) check(e);
    // The row is hidden first, to show that clearing its format brings it back into view too. A
    // fresh row takes its column's format, so (2,2) keeps 0x123456 as background while the block's
    // colours go.
    grid->setRowHidden(2, true);
    grid->clearRowFormat(2);
    for (const Expected& e : after) check(e);
    EXPECT_FALSE(grid->RowHidden(2));
    // The view counts from 0, so 1 is the grid's row 2.
    EXPECT_FALSE(grid->isRowHidden(1));
    EXPECT_EQ(at(3, 2), QStringLiteral("3.2"));
}

// Texts short enough to stay in the cell and longer ones read back as written, from a string or a view,
// over each other and through a sort; a view into an upper-case cell is converted as a string is.
TEST_F(GridWindow, ShortAndLongTextsReadBackAsWritten) {
    grid->setMaxCols(2);
    grid->setMaxRows(4);
    // The lengths are 0, 1, 15, 16 and 200 characters; the two in the middle differ by a single
    // blank.
    const QString texts[] = {QString(), QStringLiteral("G"), QStringLiteral("Íbúðarhúsalóð12"),
                             QStringLiteral("Íbúðarhúsalóð 12"), QString(200, QChar(u'þ'))};
    for (const QString& first : texts)
        for (const QString& second : texts) {
            // Each pair is written through both calls, which change columns for the second text,
            // so long over short and short over long are tried with SetText and with setCellText.
            grid->SetText(1, 1, first);
            grid->setCellText(2, 1, first);
            EXPECT_EQ(at(1, 1), first);
            EXPECT_EQ(at(2, 1), first);
            grid->setCellText(1, 1, second);
            grid->SetText(2, 1, second);
            EXPECT_EQ(at(1, 1), second);
            EXPECT_EQ(at(2, 1), second);
        }
    // Written in backward order, texts[4] in row 1 down to texts[1] in row 4, so the rising sort
    // must move rows of both kinds of length.
    for (int r = 1; r <= 4; ++r) grid->SetText(1, r, texts[4 - r + 1]);
    grid->setSortKey(1, 1);
    grid->setSortKeyOrder(1, 1);
    grid->setRow(1);
    grid->setRow2(4);
    grid->setCol(1);
    grid->setCol2(2);
    grid->setBlockMode(true);
    grid->Sort();
    grid->setBlockMode(false);
    EXPECT_EQ(at(1, 1), texts[1]);
    EXPECT_EQ(at(1, 4), texts[4]);
    grid->setRow(-1);
    grid->setCol(2);
    // Set for the whole column, so the view written to row 3 below must pass the upper-casing on
    // its way in.
    grid->setTypeEditCharCase(2);
    grid->setCellText(2, 3, u"abc");
    EXPECT_EQ(at(2, 3), QStringLiteral("ABC"));
}

TEST_F(GridWindow, ABlockThatEndsBeforeItBeginsReachesNoCell) {
    set(1, 0, QStringLiteral("Heiti"));
    set(0, 1, QStringLiteral("R1"));
    set(2, 2, QStringLiteral("2.2"));
    // A caller meets such a block when it names rows 1 to MaxRows of a grid without rows, which is
    // 1 to 0. Swapping the corners into order would then clear, lock and colour the headings in
    // row 0; the block has to be taken as empty.
    struct Case { int col, row, col2, row2; };
    // rows 1..0 and columns 1..0 are empty blocks, whatever the other corner
    for (const Case& c : {Case{1, 1, 4, 0}, Case{1, 1, 0, 5}, Case{-1, 1, -1, 0}, Case{1, -1, 0, -1}, Case{3, 4, 4, 2}}) {
        grid->setCol(c.col);
        grid->setRow(c.row);
        grid->setCol2(c.col2);
        grid->setRow2(c.row2);
        // Block mode goes on after both corners are set, so that clearing, locking and colouring
        // all meet the same empty block.
        grid->setBlockMode(true);
        grid->setAction(12);
        grid->setLock(true);
        grid->setBackColor(255);
        grid->setBlockMode(false);
        EXPECT_EQ(at(1, 0), QStringLiteral("Heiti")) << c.col << c.row << c.col2 << c.row2;
        EXPECT_EQ(at(0, 1), QStringLiteral("R1"));
        EXPECT_EQ(at(2, 2), QStringLiteral("2.2"));
        // Both runs of headings are asked, since a swapped block could have reached row 0 or
        // column 0 depending on the case.
        for (int col = 0; col <= 4; ++col) EXPECT_FALSE(grid->isLocked(col, 0)) << col;
        for (int row = 0; row <= 5; ++row) EXPECT_FALSE(grid->isLocked(0, row)) << row;
        grid->setCol(1);
        grid->setRow(0);
        EXPECT_NE(grid->BackColor(), 255);
    }
}

TEST_F(GridWindow, NewRowsTakeTheColumnFormatsAndRowsMoveOnInsertAndDelete) {
    // Row -1 gives the type to the column itself and not just to the five rows there are, so the
    // rows added by setMaxRows(8) are number cells with one decimal as well: "3,14" becomes "3,1".
    grid->setCol(2);
    grid->setRow(-1);
    grid->setCellType(int(SpreadCellType::Float));
    grid->setTypeFloatDecimalPlaces(1);
    grid->setMaxRows(8);
    set(2, 8, QStringLiteral("3,14"));
    EXPECT_EQ(at(2, 8), QStringLiteral("3,1"));
    grid->setRow(8);
    EXPECT_EQ(grid->Value(), QStringLiteral("3.1"));

    for (int r = 1; r <= 4; ++r) set(1, r, QString::number(r));
    grid->setCol(1);
    grid->setRow(2);
    grid->setForeColor(255);
    // Rows 1, 2, 3, 4 become 1, 3, 4. Deleting keeps MaxRows at 8 and leaves an empty row at the
    // end.
    grid->setAction(5);  // delete row 2
    EXPECT_EQ(grid->MaxRows(), 8);
    EXPECT_EQ(at(1, 2), QStringLiteral("3"));
    EXPECT_EQ(at(1, 8), QString());
    grid->setRow(2);
    EXPECT_NE(grid->ForeColor(), 255);  // the deleted row's colour went with it


    // Inserting does add to the count, 8 to 9, unlike deleting, and pushes the old first row down
    // to row 2.
    grid->InsertRows(1);
    EXPECT_EQ(grid->MaxRows(), 9);
    EXPECT_EQ(at(1, 1), QString());
    EXPECT_EQ(at(1, 2), QStringLiteral("1"));
    EXPECT_EQ(at(1, 3), QStringLiteral("3"));
    // Rows cut off by a smaller MaxRows lose their texts, and reading outside the grid gives an
    // empty text.
    grid->setMaxRows(2);
    EXPECT_EQ(at(1, 3), QString());
    EXPECT_EQ(grid->spreadModel().rowCount(), 2);

    // the active cell keeps its place whether its own row or one above it goes
    grid->setMaxRows(6);
    // Row 3 is the active row itself, row 1 lies above it. In both cases the active cell stays at
    // (2,3), now over what was row 4.
    for (int deleted : {3, 1}) {
        grid->setActiveCell(2, 3);
        grid->DeleteRows(deleted, 1);
        EXPECT_EQ(grid->ActiveRow(), 3) << deleted;
        EXPECT_EQ(grid->ActiveCol(), 2) << deleted;
    }
}

TEST_F(GridWindow, ClipPastesTabsAndLinesIntoTheBlockAndReadsBack) {
    grid->setCol(1);
    grid->setRow(1);
    grid->setCol2(3);
    grid->setRow2(2);
    set(3, 2, QStringLiteral("keep"));
    // Writing "keep" moved the cursor, so the first corner is set again; Col2 and Row2 stay as
    // they were.
    grid->setCol(1);
    grid->setRow(1);
    grid->setBlockMode(true);
    // The block is three columns by two rows. The second line brings two fields for three cells,
    // and the missing one leaves "keep" where it is instead of emptying it.
    grid->setClip(QStringLiteral("a\tb\tc\td\r\ne\tf\r\ng\th\r\n"));  // d and the third row fall outside
    EXPECT_EQ(grid->Clip(), QStringLiteral("a\tb\tc\r\ne\tf\tkeep\r\n"));
    grid->setBlockMode(false);
    EXPECT_EQ(at(4, 1), QString());
    EXPECT_EQ(at(1, 3), QString());

    grid->setCol(2);
    grid->setRow(-1);
    grid->setCellType(int(SpreadCellType::Float));
    grid->setCol(1);
    grid->setRow(3);
    grid->setCol2(2);
    grid->setRow2(3);
    grid->setBlockMode(true);
    // ClipValue speaks in stored values, 1234.5 with a dot, and Clip in shown texts, 1234,50 with
    // a comma. Each is written and then read through the other to show that they meet in the same
    // cell.
    grid->setClipValue(QStringLiteral("x\t1234.5\r\n"));
    EXPECT_EQ(grid->Clip(), QStringLiteral("x\t1234,50\r\n"));
    EXPECT_EQ(grid->ClipValue(), QStringLiteral("x\t1234.50\r\n"));
    grid->setClip(QStringLiteral("y\t7,25\r\n"));
    EXPECT_EQ(grid->ClipValue(), QStringLiteral("y\t7.25\r\n"));
}

TEST_F(GridWindow, ComboCellListAndChoiceReadBackAsSet) {
    grid->setCol(2);
    grid->setRow(3);
    grid->setCellType(int(SpreadCellType::ComboBox));
    // Tabs part the entries. Giving a list chooses none of them, so the selection is -1 and the
    // text empty.
    grid->setTypeComboBoxList(QStringLiteral("m²\tha\t%"));
    EXPECT_EQ(grid->TypeComboBoxCount(), 3);
    EXPECT_EQ(grid->TypeComboBoxCurSel(), -1);
    EXPECT_EQ(grid->Text(), QString());
    grid->setTypeComboBoxCurSel(1);
    EXPECT_EQ(grid->Text(), QStringLiteral("ha"));
    EXPECT_EQ(grid->TypeComboBoxList(), QStringLiteral("m²\tha\t%"));
    // The index says which entry TypeComboBoxString means: 2 reads the third one, and -1 makes the
    // next assignment append a new entry. Neither changes which entry the cell holds.
    grid->setTypeComboBoxIndex(2);
    EXPECT_EQ(grid->TypeComboBoxString(), QStringLiteral("%"));
    grid->setTypeComboBoxIndex(-1);
    grid->setTypeComboBoxString(QStringLiteral("km²"));
    EXPECT_EQ(grid->TypeComboBoxCount(), 4);
    EXPECT_EQ(grid->Text(), QStringLiteral("ha"));  // adding an entry keeps the choice
    // A text is looked up in the list, and "%" is found at 2.
    grid->setText(QStringLiteral("%"));
    EXPECT_EQ(grid->TypeComboBoxCurSel(), 2);
    // The list has four entries by now, so 9 lies outside it and is an error for the caller
    // instead of being ignored.
    EXPECT_THROW(grid->setTypeComboBoxCurSel(9), vb::Error);
    grid->setRow(4);
    EXPECT_EQ(grid->TypeComboBoxCount(), 0);  // a neighbour keeps its own type
}

TEST_F(GridWindow, LockedCellsTakeNoUserInputButCodeStillWrites) {
    // -1 in both places means the whole sheet and sets the default for later rows too, as the lock
    // on row 7 shows.
    grid->setCol(-1);
    grid->setRow(-1);
    grid->setLock(true);
    set(1, 1, QStringLiteral("code"));
    EXPECT_EQ(at(1, 1), QStringLiteral("code"));
    // The model's (0, 0) is the grid's cell (1,1). Its flags are what keeps the view from opening
    // an editor.
    const QModelIndex i = grid->spreadModel().index(0, 0);
    EXPECT_FALSE(grid->spreadModel().flags(i) & Qt::ItemIsEditable);
    grid->setActiveCell(1, 1);
    // Typing on a locked cell must neither open an editor nor change the text; Enter would store
    // whatever had been opened.
    type(QStringLiteral("zz"));
    key(Qt::Key_Return);
    EXPECT_EQ(at(1, 1), QStringLiteral("code"));
    grid->setMaxRows(7);  // rows added later are locked too
    EXPECT_TRUE(grid->isLocked(2, 7));
    grid->setCol(-1);
    grid->setRow(-1);
    grid->setLock(false);
    EXPECT_TRUE(grid->spreadModel().flags(i) & Qt::ItemIsEditable);
}

TEST_F(GridWindow, HiddenRowsAndColumnsKeepTheirDataAndWidthsReadBackInUnits) {
    set(2, 3, QStringLiteral("hidden"));
    grid->setRowHidden(3, true);
    grid->setColHidden(2, true);
    EXPECT_TRUE(grid->RowHidden(3));
    EXPECT_TRUE(grid->ColHidden(2));
    // The grid's row 3 is row 2 to the view, and the grid's column 4 below is column 3.
    EXPECT_TRUE(grid->isRowHidden(2));
    EXPECT_EQ(at(2, 3), QStringLiteral("hidden"));
    grid->setColWidth(3, 10);
    EXPECT_DOUBLE_EQ(grid->ColWidth(3), 10);
    EXPECT_EQ(grid->columnWidth(2), grid->columnPixels(10));
    // Width 0 is a second way to hide a column, and for column 0 it takes away the row headings.
    grid->setColWidth(4, 0);
    EXPECT_TRUE(grid->isColumnHidden(3));
    grid->setColWidth(0, 0);
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
    // Row 0 is the heading row. Heights are given in points, so the pixels depend on the screen's
    // resolution.
    grid->setRowHeight(0, 40);
    EXPECT_EQ(grid->horizontalHeader()->height(), rowHeightToPixels(40, grid->logicalDpiY()));
}

TEST_F(GridWindow, HeadingsWrapToTheirColumnInARowTallEnoughForThem) {
    // Height of the heading row before there is a text to wrap, to compare with the grown one.
    const int oneLine = grid->horizontalHeader()->height();
    grid->setColWidth(1, 9);
    set(1, 0, QStringLiteral("Innan hæða  A"));
    set(2, 0, QStringLiteral("------------------------- Texti"));
    set(3, 0, QStringLiteral("Kt."));
    // The heading row's height is settled in the event loop, not in the call that sets the text.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->headingLinesShown(1), (QStringList{"Innan hæða", "A"}));
    EXPECT_EQ(grid->headingLinesShown(2), (QStringList{"", "Texti"}));
    EXPECT_EQ(grid->headingLinesShown(3), QStringList{"Kt."});
    // The cursor still stands on (3,0) after the last write, so Text reads that heading.
    EXPECT_EQ(grid->Text(), QStringLiteral("Kt."));   // the text itself is as written
    EXPECT_GE(grid->horizontalHeader()->height(), 2 * QFontMetrics(grid->font()).height());
    EXPECT_GT(grid->horizontalHeader()->height(), oneLine);
    // a wider column takes the text on one line again
    grid->setColWidth(1, 20);
    EXPECT_EQ(grid->headingLinesShown(1), QStringList{"Innan hæða  A"});
    // a height the window gives is kept
    grid->setRowHeight(0, 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->horizontalHeader()->height(), rowHeightToPixels(40, grid->logicalDpiY()));
}

// The designed widths hold the texts the designs put in them, whole and in the cell's own letters; a
// text wider than its cell is cut, never narrowed.
TEST_F(GridWindow, DataTextsTheDesignedWidthHoldsShowWholeInTheirOwnLetters) {
    struct Case {
        double width;
        const char* text;
        bool fits;
    };
    const Case cases[] = {
        {8.75, "01.05.1998", true},      // a date in the structure list
        {9.75, "2004/03/09", true},      // a delivery date in the parcel list
        {5.62, "0000-00", true},         // a municipality and locality number
        {6, "L123456", true},            // a parcel number as shown
        {10, "Laugavegur 12", true},     // a unit's address name
        {6.25, "100,0000", true},        // a share
        {2, "B4", true},                 // a building stage
        {4, "Íbúðarhúsalóð við Aðalgötu", false},
    };
    // The grid's font before a text is set; each case must still show this one, also the last,
    // whose text is too wide.
    const QFont designed = grid->font();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString shown = QString::fromUtf8(c.text);
        grid->setColWidth(1, c.width);
        set(1, 1, shown);
        // Compares the text's width in that font with the room the cell has for text, and expects
        // the answer named in the case, so the too-wide text must truly be too wide.
        EXPECT_EQ(QFontMetricsF(designed).horizontalAdvance(shown) <= grid->cellTextRoom(1, 1), c.fits);
        EXPECT_EQ(grid->cellFontShown(1, 1), designed);
    }
}

// A text wider than its cell shows every letter from its start that fits whole, with no ellipsis, and the
// cell's tip holds the whole text; one that fits has no tip of its own. (Numbers: the forms' sweep.)
TEST_F(GridWindow, ATextWiderThanItsCellKeepsTheLettersThatFitAndTipsTheWhole) {
    grid->setToolTip(QStringLiteral("Listi landeigna"));
    // reads is null where the number of letters that fit is left open; the other checks still hold
    // for that case.
    struct Case {
        const char* text;
        double width;
        int align;   // 0 left, 1 right, 2 centre
        const char* reads;   // the letters that must show
    };
    const Case cases[] = {
        {"0000-00 01234560", 5.62, 0, "0000-00"},     // the parcel list's municipality column
        {"0000-00 01234560", 5.62, 1, "0000-00"},     // cut from the left edge whatever the alignment
        {"Hnit 1234567,1234", 5, 1, "Hnit"},          // a text that holds a number is a text
        {"Breytt skráning", 7, 0, nullptr},
        {"L123456", 6, 0, "L123456"},                 // fits: whole, no tip of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        grid->setColWidth(2, c.width);
        grid->setCol(2);
        grid->setRow(1);
        grid->setTypeHAlign(c.align);
        set(2, 1, text);
        QCoreApplication::processEvents();
        // shown is the part that is painted. It must be a beginning of the text, hold no ellipsis,
        // fit the room and be as long as possible, so that one more letter would overflow.
        const QString shown = grid->cellTextShown(2, 1);
        const QFontMetrics fm(grid->cellFontShown(2, 1));
        if (c.reads) EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.reads))) << shown.toStdString();
        EXPECT_TRUE(text.startsWith(shown));
        EXPECT_FALSE(shown.contains(QChar(0x2026)));
        EXPECT_LE(fm.horizontalAdvance(shown), grid->cellTextRoom(2, 1));
        if (shown.size() < text.size())   // one letter more would not fit
            EXPECT_GT(fm.horizontalAdvance(text.left(shown.size() + 1)), grid->cellTextRoom(2, 1));

        // as painted: the cut text draws as its kept letters alone, left-aligned, would
        const QRect cell(grid->viewport()->mapFrom(grid, grid->cellRect(2, 1).topLeft()), grid->cellRect(2, 1).size());
        const QImage painted = grid->viewport()->grab(cell).toImage();
        // Writes the kept letters alone, left-aligned, and compares the pictures pixel by pixel: a
        // half letter at the edge or a cut from the wrong side would differ. Text and alignment
        // are put back for the tool tip check.
        if (shown.size() < text.size()) {
            grid->setTypeHAlign(0);
            set(2, 1, shown);
            QCoreApplication::processEvents();
            EXPECT_EQ(grid->viewport()->grab(cell).toImage(), painted);
            set(2, 1, text);
            grid->setTypeHAlign(c.align);
        }

        // The tip of the case before would otherwise still be there and could be read as this
        // one's.
        QToolTip::hideText();
        const QPoint at = centre(2, 1);
        // Sent straight to the viewport, as the wait for a resting mouse would only slow the test.
        // A cut text gives its whole wording; otherwise the grid's own tip shows.
        QHelpEvent tip(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &tip);
        EXPECT_EQ(QToolTip::text(), shown.size() < text.size() ? text : QStringLiteral("Listi landeigna"));
    }
    QToolTip::hideText();
}

// Headings wrap at their blanks within the style's label rectangle, the heading row growing where the
// window sized it a little short of their lines; only a word wider than that has its letters narrowed.
TEST_F(GridWindow, HeadingsFitTheStylesLabelAndNarrowOnlyAWordTooWide) {
    struct Case {
        double width;
        const char* text;
        QStringList lines;
        bool narrowed = false;
    };
    // "Skráð/ staðf. af" can break at a blank and keeps its letters. "Lok." and "Fasteignanúmer"
    // are single words with nowhere to break, so their letters are narrowed instead.
    const Case cases[] = {
        {5.62, "Skráð/ staðf. af", {"Skráð/", "staðf. af"}},
        {2.62, "Lok.", {"Lok."}, true},   // one word, a pixel too wide
        {12, "Fasteignanúmer / Kennitala", {"Fasteignanúmer /", "Kennitala"}},
        {9, "Fasteignanúmer", {"Fasteignanúmer"}, true},
        {8, "Merking / Eignr", {"Merking /", "Eignr"}},
    };
    grid->setRowHeight(0, 20);   // as the overview's owners size theirs: two lines but for the style's margins
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        grid->setColWidth(1, c.width);
        set(1, 0, QString::fromUtf8(c.text));
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->headingLinesShown(1), c.lines);
        const QFont font = grid->headingFontShown(1);
        // An unset stretch is AnyStretch, which is 0 and so below 100 as well; it has to be ruled
        // out before a lower number can mean narrowed.
        EXPECT_EQ(font.stretch() != QFont::AnyStretch && font.stretch() < 100, c.narrowed);
        const QFontMetrics fm(font);
        // The space the style leaves for the label, smaller than the heading cell. Every line must
        // fit its width after narrowing, and all lines together its height.
        const QRect label = grid->headingLabelRectShown(1);
        for (const QString& line : grid->headingLinesShown(1)) EXPECT_LE(fm.horizontalAdvance(line), label.width()) << qPrintable(line);
        EXPECT_LE(int(grid->headingLinesShown(1).size()) * fm.height(), label.height());
    }
    // a row the window sized for four lines of its own keeps them all, taller where the style needs it
    grid->setRowHeight(0, 40);
    set(2, 0, QString::fromUtf8("Úti\nhurð\nir\nFGÁ"));
    QCoreApplication::processEvents();
    // The text carries its own line breaks, and all four lines must stay although 40 points may be
    // short of them.
    EXPECT_EQ(grid->headingLinesShown(2).size(), 4);
    EXPECT_LE(4 * QFontMetrics(grid->headingFontShown(2)).height(), grid->headingLabelRectShown(2).height());
    EXPECT_GE(grid->horizontalHeader()->height(), rowHeightToPixels(40, grid->logicalDpiY()));
}

TEST_F(GridWindow, SortMovesWholeRowsStablyByUpToThreeKeys) {
    // Sorted by the letter rising and the digit falling, these come out as a 9, a 3, b 2, b 1, c
    // 0, which were rows 2, 4, 1, 3, 5. Column 3 keeps the old row number to show that whole rows
    // moved.
    const char* rows[][2] = {{"b", "2"}, {"a", "9"}, {"b", "1"}, {"a", "3"}, {"c", "0"}};
    for (int r = 0; r < 5; ++r) {
        set(1, r + 1, QString::fromUtf8(rows[r][0]));
        set(2, r + 1, QString::fromUtf8(rows[r][1]));
        set(3, r + 1, QString::number(r + 1));  // original position
    }
    // Colours and a height of its own mark row 3, "b 1", which ends up in row 4 and must bring
    // both along.
    grid->setCol(-1);
    grid->setRow(3);
    grid->setBackColor(0xFFFF);  // row "b 1" is yellow
    grid->setRowHeight(3, 30);
    grid->setRow(1);
    grid->setRow2(5);
    grid->setCol(1);
    grid->setCol2(grid->MaxCols());
    grid->setBlockMode(true);
    grid->setSortKey(1, 1);
    // Order 1 is rising and 2 is falling; keys are numbered from 1, the first being the strongest.
    grid->setSortKeyOrder(1, 1);
    grid->setSortKey(2, 2);
    grid->setSortKeyOrder(2, 2);
    grid->Sort();
    grid->setBlockMode(false);
    QStringList order;
    for (int r = 1; r <= 5; ++r) order << at(3, r);
    EXPECT_EQ(order, QStringList({"2", "4", "1", "3", "5"}));
    grid->setCol(1);
    grid->setRow(4);
    EXPECT_EQ(grid->BackColor(), 0xFFFF);
    EXPECT_DOUBLE_EQ(grid->RowHeight(4), 30);
    // The height has to reach the view too, where the grid's row 4 is row 3.
    EXPECT_EQ(grid->rowHeight(3), rowHeightToPixels(30, grid->logicalDpiY()));
}

TEST_F(GridWindow, HitTestsFindCellsHeadingsAndNothing) {
    // Two data cells, a column heading and a row heading. Taking the middle of a cell's rectangle
    // and asking what lies there must lead back to the cell.
    for (auto [c, r] : {std::pair{1, 1}, {3, 2}, {2, 0}, {0, 4}}) {
        SCOPED_TRACE(c * 10 + r);
        const QRect rect = grid->cellRect(c, r);
        ASSERT_TRUE(rect.isValid());
        EXPECT_EQ(grid->cellAt(rect.center()), std::pair(c, r));
        int col = 0, row = 0;
        EXPECT_TRUE(grid->GetCellFromScreenCoord(col, row, rect.center().x(), rect.center().y()));
        EXPECT_EQ(std::pair(col, row), std::pair(c, r));
    }
    // Four columns and five rows leave the lower right corner empty, and a miss is (-1,-1), since
    // 0 already means a heading.
    EXPECT_EQ(grid->cellAt(QPoint(grid->width() - 3, grid->height() - 3)), std::pair(-1, -1));
}

TEST_F(GridWindow, ScrollingSetsTheFirstRowAndColumnInViewAndGoToCellMovesThere) {
    grid->setMaxRows(200);
    grid->setMaxCols(40);
    grid->setTopRow(50);
    EXPECT_EQ(grid->TopRow(), 50);
    grid->setLeftCol(11);
    EXPECT_EQ(grid->LeftCol(), 11);
    // A hidden row just above the target tells a row number from a count of visible rows: TopRow
    // must be 121 and not be thrown off by one.
    grid->setRowHidden(120, true);
    grid->setCol(5);
    grid->setRow(121);
    // GoToCell makes the cursor's cell active and scrolls it to the upper left; ShowCell below
    // just has to bring its cell into view, wherever that is.
    grid->GoToCell();
    EXPECT_EQ(grid->ActiveRow(), 121);
    EXPECT_EQ(grid->TopRow(), 121);
    EXPECT_EQ(grid->LeftCol(), 5);
    grid->setTopRow(1);
    grid->ShowCell(30, 180);
    const QRect r = grid->cellRect(30, 180);
    EXPECT_TRUE(grid->viewport()->geometry().contains(r.center()));
}

// How fast a fill is the benchmark's business (tests/bench/grid_bench); here only that a fill with
// redraw off costs the view nothing: no repaint and no change signal per cell, one repaint after.
TEST_F(GridWindow, AFillWithRedrawOffNeitherRepaintsNorSignalsPerCell) {
    // Watches the viewport from outside. Returning false lets the paint event go on to its widget,
    // so counting changes nothing.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    grid->viewport()->installEventFilter(&counter);
    int changes = 0;
    // Counts both ways the model can tell the view of new contents, a change of cells and a full
    // reset, so neither can hide behind the other.
    QObject::connect(grid->model(), &QAbstractItemModel::dataChanged, grid, [&] { ++changes; });
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, [&] { ++changes; });
    grid->setMaxCols(20);
    // Starts with no rows, so the loop below has to grow the grid itself.
    grid->setMaxRows(0);
    // the new size is laid out and painted over a few rounds of the event loop
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    // Layout and painting from the resize are over, and counting starts afresh.
    counter.paints = 0;
    changes = 0;

    grid->setRedraw(false);
    // The grid grows by 41 rows when it is full: 41, 82, 123, 164, 205. The last step overshoots,
    // and MaxRows is cut back to 200 after the loop.
    for (int r = 1; r <= 200; ++r) {
        // grown a page at a time, as the loaders grow it
        if (r > grid->MaxRows()) grid->setMaxRows(grid->MaxRows() + 41);
        grid->setRow(r);
        for (int c = 1; c <= 20; ++c) {
            grid->setCol(c);
            grid->setText(QStringLiteral("R%1C%2").arg(r).arg(c));
        }
        // Colours the finished row as one block, so format changes are part of the fill and must
        // stay as quiet as the texts.
        grid->setRow2(r);
        grid->setCol(1);
        grid->setCol2(20);
        grid->setBlockMode(true);
        grid->setForeColor(0x0000FF);
        grid->setBlockMode(false);
        if (r % 50 == 0) QCoreApplication::processEvents();   // a pending repaint would be painted here
    }
    grid->setMaxRows(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(changes, 0);

    // Turning redraw on has to make up for what was held back: at least one paint, and no more
    // than one signal for all 4000 cells.
    grid->setRedraw(true);
    QCoreApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
    EXPECT_LE(changes, 1);
    EXPECT_EQ(at(20, 200), QStringLiteral("R200C20"));
    grid->setRow(200);
    grid->setCol(20);
    EXPECT_EQ(grid->ForeColor(), 0x0000FF);
    grid->viewport()->removeEventFilter(&counter);
}

// ---------------------------------------------------------------------------------------------
// Events

TEST_F(GridWindow, LeaveCellThatCancelsKeepsTheActiveCellForKeysClicksAndFocus) {
    grid->setActiveCell(2, 2);
    // LeaveCell gives the column and row being left, then those being entered.
    EventLog log(grid);
    log.cancelLeave = true;
    // Tries the three ways out of a cell in turn, a key, a click and the focus going elsewhere;
    // where there is no new cell, the target is (-1,-1).
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->ActiveRow(), 2);
    click(3, 4);
    EXPECT_EQ(grid->ActiveRow(), 2);
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_FALSE(grid->IsCellSelected(3, 4));
    text->setFocus();
    // The focus is brought back while the event loop runs, so it is checked after that.
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(log.named("LeaveCell"), QStringList({"LeaveCell(2,2,2,3)", "LeaveCell(2,2,3,4)", "LeaveCell(2,2,-1,-1)"}));
    EXPECT_TRUE(log.named("Click").isEmpty());  // a refused click is no click
    EXPECT_TRUE(log.named("LostFocus").isEmpty());

    log.cancelLeave = false;
    log.events.clear();
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->ActiveCol(), 3);
    text->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(text->hasFocus());
    // LeaveCell comes before LostFocus, so a handler can still refuse while the grid has the
    // focus.
    EXPECT_EQ(log.events, QStringList({"LeaveCell(2,2,3,2)", "LeaveCell(3,2,-1,-1)", "LostFocus"}));
    grid->setFocus();
    EXPECT_EQ(log.events.last(), QStringLiteral("GotFocus"));
}

// One key or click is one leave: a refused one keeps the cell, edited or not, with the focus in the grid,
// and nothing more arrives once the window's events have run.
TEST_F(GridWindow, ARefusedLeaveKeepsTheCellWithOneEventPerKeyOrClick) {
    struct Case {
        const char* name;
        bool editing;
        Qt::Key key;   // Key_unknown: a click on cell (3,4)
        QStringList leaves;
    };
    // Right moves the caret inside an open editor, and Enter ends the edit without moving on, so
    // neither asks to leave. Outside the editor Right does ask.
    const Case cases[] = {
        {"Tab in the editor", true, Qt::Key_Tab, {"LeaveCell(2,2,3,2)"}},
        {"Down in the editor", true, Qt::Key_Down, {"LeaveCell(2,2,2,3)"}},
        {"Right in the editor moves in its text", true, Qt::Key_Right, {}},
        {"Enter in the editor ends the edit in the cell", true, Qt::Key_Return, {}},
        {"a click while editing", true, Qt::Key_unknown, {"LeaveCell(2,2,3,4)"}},
        {"Tab", false, Qt::Key_Tab, {"LeaveCell(2,2,3,2)"}},
        {"Right", false, Qt::Key_Right, {"LeaveCell(2,2,3,2)"}},
        {"Down", false, Qt::Key_Down, {"LeaveCell(2,2,2,3)"}},
        {"Enter", false, Qt::Key_Return, {}},
        {"a click", false, Qt::Key_unknown, {"LeaveCell(2,2,3,4)"}},
    };
    EventLog log(grid);
    log.cancelLeave = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cell is emptied and made active again, so that no case inherits text or place from
        // the one before.
        grid->SetText(2, 2, QString());
        grid->setActiveCell(2, 2);
        focus()->setFocus();
        log.events.clear();
        if (c.editing) type(QStringLiteral("12"));
        ASSERT_EQ(grid->EditMode(), c.editing);
        if (c.key == Qt::Key_unknown) click(3, 4);
        else key(c.key);
        // A few more rounds give a late second LeaveCell the chance to turn up and fail the case.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(log.named("LeaveCell"), c.leaves);
        EXPECT_EQ(std::make_pair(grid->ActiveCol(), grid->ActiveRow()), std::make_pair(2, 2));
        // The focus may rest in the grid itself or in an editor inside it.
        EXPECT_TRUE(grid->hasFocus() || grid->isAncestorOf(focus()));
        EXPECT_TRUE(log.named("Click").isEmpty());
        // A refused leave may close the editor, but what was typed must then be in the cell. An
        // editor still open is closed with Escape, so the next case starts without one.
        if (c.editing && !grid->EditMode()) { EXPECT_EQ(at(2, 2), QStringLiteral("12")); }
        if (grid->EditMode()) key(Qt::Key_Escape);
    }
}

// A field that refuses to let the focus go keeps it: the click on the grid that would have taken it
// reaches no cell and raises nothing, neither as the focus passes through nor as it goes back.
TEST_F(GridWindow, AClickWhileAFieldRefusesToLetTheFocusGoReachesNoCell) {
    auto* field = new VbTextBox;
    window->layout()->addWidget(field);
    bool refuse = true;
    // refuse is held by reference, so the test can change the field's answer later without
    // connecting again.
    QObject::connect(field, &EditBase::Validate, [&](bool& cancel) { cancel = refuse; });
    grid->setActiveCell(1, 1);
    field->editor()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    // Made once the field has the focus, so the grid's loss of it on the way there is not in the
    // log.
    EventLog log(grid);
    click(3, 4);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(field->editor()->hasFocus());
    // The click takes the focus to the grid for a moment before the field gets it back; handlers
    // must see nothing of that.
    EXPECT_EQ(log.events, QStringList());
    EXPECT_EQ(std::make_pair(grid->ActiveCol(), grid->ActiveRow()), std::make_pair(1, 1));

    refuse = false;
    click(3, 4);
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid->hasFocus());
    // With the field willing, the same click gives the full run in this order: focus arrives, the
    // old cell is left, and then the click is reported.
    EXPECT_EQ(log.events, QStringList({"GotFocus", "LeaveCell(1,1,3,4)", "Click(3,4)"}));
    EXPECT_EQ(std::make_pair(grid->ActiveCol(), grid->ActiveRow()), std::make_pair(3, 4));
}

TEST_F(GridWindow, FocusThatALeaveHandlerMovesAndBringsBackIsNoFurtherLeave) {
    grid->setActiveCell(1, 1);
    EventLog log(grid);
    // A copy of the log's handler, taken before it is replaced, so the events are still noted.
    auto record = grid->onLeaveCell;
    grid->onLeaveCell = [&](int c, int r, int nc, int nr, bool& cancel) {
        record(c, r, nc, nr, cancel);
        // Moving the focus inside the handler would by itself count as leaving the cell and call
        // the handler again. One key and one change of focus must give one event each.
        text->setFocus();  // as a box in front would, and back
        grid->setFocus();
        cancel = true;
    };
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->ActiveRow(), 1);
    text->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(log.events, QStringList({"LeaveCell(1,1,1,2)", "LeaveCell(1,1,-1,-1)"}));
}

TEST_F(GridWindow, AComboPickIsAChangeAndReadsBack) {
    grid->setCol(3);
    grid->setRow(-1);
    grid->setCellType(int(SpreadCellType::ComboBox));
    grid->setTypeComboBoxList(QStringLiteral("A\tB\tC"));
    grid->setActiveCell(3, 2);
    EventLog log(grid);
    // F2 opens the cell's editor, which for this type is a combo box.
    key(Qt::Key_F2);
    ASSERT_TRUE(qobject_cast<QComboBox*>(focus()));
    // Nothing is chosen yet, so Down picks the first entry, index 0. The pick is stored at once
    // and ends the edit without Enter.
    key(Qt::Key_Down);
    EXPECT_EQ(at(3, 2), QStringLiteral("A"));
    grid->setCol(3);
    grid->setRow(2);
    EXPECT_EQ(grid->TypeComboBoxCurSel(), 0);
    EXPECT_EQ(log.named("Change"), QStringList({"Change(3,2)"}));
    EXPECT_FALSE(grid->EditMode());
}

TEST_F(GridWindow, CodeWritesRaiseNoEvents) {
    grid->setCol(4);
    grid->setRow(-1);
    grid->setCellType(int(SpreadCellType::CheckBox));
    // Made after the cell type is set, so the log starts with the writes under test.
    EventLog log(grid);
    set(1, 1, QStringLiteral("a"));
    grid->setValue(QStringLiteral("b"));
    grid->setCol(1);
    grid->setRow(1);
    grid->setBlockMode(true);
    grid->setClip(QStringLiteral("c\td\r\n"));
    grid->setAction(12);
    grid->setBlockMode(false);
    set(4, 2, QStringLiteral("1"));  // a tick written by code
    // Moving the active cell, selecting and sorting by code are as silent as writing: no
    // LeaveCell, Change or ButtonClicked.
    grid->setActiveCell(3, 3);
    grid->setCol(2);
    grid->setRow(2);
    grid->setAction(0);
    grid->SetSelection(1, 1, 2, 2);
    grid->Sort();
    EXPECT_EQ(log.events, QStringList());
}

TEST_F(GridWindow, UserEditRaisesEditModeAndChangeOnlyWhenTheValueChanged) {
    grid->setActiveCell(2, 1);
    EventLog log(grid);
    log.logKeys = true;
    // The first letter reaches the grid and opens the editor, the second goes to the editor, and
    // yet both must give KeyDown and KeyPress alike.
    type(QStringLiteral("ab"));
    ASSERT_TRUE(grid->EditMode());
    key(Qt::Key_Return);
    EXPECT_EQ(at(2, 1), QStringLiteral("ab"));
    // EditMode carries the cell, 1 for opening or 0 for closing, and whether the value changed. It
    // opens after the KeyPress of the first letter, and Change follows once the editor has closed.
    EXPECT_EQ(log.events, QStringList({"KeyDown(65,0)", "KeyPress(97)", "EditMode(2,1,1,0)", "KeyDown(66,0)",
                                       "KeyPress(98)", "KeyDown(13,0)", "KeyPress(13)", "EditMode(2,1,0,1)",
                                       "Change(2,1)"}));
    log.events.clear();
    key(Qt::Key_F2);
    ASSERT_TRUE(grid->EditMode());
    key(Qt::Key_Escape);
    // Opened with F2 and given up with Escape, the edit closes with 0 for changed and raises no
    // Change.
    EXPECT_EQ(log.named("EditMode"), QStringList({"EditMode(2,1,1,0)", "EditMode(2,1,0,0)"}));
    EXPECT_TRUE(log.named("Change").isEmpty());
}

TEST_F(GridWindow, AnEditIsStoredBeforeTheCellIsLeft) {
    grid->setActiveCell(1, 1);
    EventLog log(grid);
    QString seen;
    // Reads the cell from inside the event: a handler that checks the input must find the new text
    // there, not the old one.
    grid->onLeaveCell = [&](int c, int r, int, int, bool&) { seen = grid->GetText(c, r); };
    type(QStringLiteral("17"));
    key(Qt::Key_Tab);
    EXPECT_EQ(seen, QStringLiteral("17"));
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_FALSE(grid->EditMode());  // Tab moves on without opening the next editor
}

// Down in the last row and Up in the first move nowhere: the typed text is stored before Advance reads it.
TEST_F(GridWindow, AnEditIsStoredBeforeAnAdvanceAtTheEdge) {
    QStringList seen;
    // Reads the active cell, which still has to be the one edited, as there is no row to move to.
    grid->onAdvance = [&](bool) { seen << grid->GetText(grid->ActiveCol(), grid->ActiveRow()); };
    // Row 5 is the last row and row 1 below the first, so Down and Up each run into their edge.
    grid->setActiveCell(2, 5);
    type(QStringLiteral("17"));
    key(Qt::Key_Down);
    grid->setActiveCell(3, 1);
    type(QStringLiteral("4"));
    key(Qt::Key_Up);
    EXPECT_EQ(seen, (QStringList{"17", "4"}));
    EXPECT_FALSE(grid->EditMode());
}

TEST_F(GridWindow, ADateTypedWithoutItsYearReachesTheLeaveHandlerAsTyped) {
    grid->setCol(1);
    grid->setRow(1);
    grid->setCellType(int(SpreadCellType::Date));
    grid->setTypeDateSeparator(QStringLiteral("."));
    grid->setActiveCell(1, 1);
    QStringList seen;
    // Sees what a window's own check would see. A date lacking its year arrives as typed, so the
    // window can complete it; a lone "5" is no date and arrives empty.
    grid->onLeaveCell = [&](int c, int r, int, int, bool&) { seen << grid->GetText(c, r); };
    type(QStringLiteral("05.03."));
    key(Qt::Key_Tab);
    // Back to the same cell; typing replaces the text left from the round before.
    grid->setActiveCell(1, 1);
    type(QStringLiteral("05.03.2021"));
    key(Qt::Key_Tab);
    grid->setActiveCell(1, 1);
    type(QStringLiteral("5"));
    key(Qt::Key_Tab);
    EXPECT_EQ(seen, (QStringList{"05.03.", "05.03.2021", ""}));
}

TEST_F(GridWindow, AdvanceAtTheEdgesInsteadOfMoving) {
    EventLog log(grid);
    // The last cell of the grid: Down has no next row, and Tab has neither a next column nor a
    // next row.
    grid->setActiveCell(4, 5);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(grid->ActiveRow(), 5);
    EXPECT_EQ(grid->ActiveCol(), 4);
    grid->setActiveCell(1, 1);
    QTest::keyClick(grid, Qt::Key_Up);
    // 1 means onward and 0 back. Since no cell is left, LeaveCell must not come along with it.
    EXPECT_EQ(log.named("Advance"), QStringList({"Advance(1)", "Advance(1)", "Advance(0)"}));
    EXPECT_TRUE(log.named("LeaveCell").isEmpty()) << log.events.join(u' ').toStdString();
}

TEST_F(GridWindow, AnAdvanceHandlerThatAppendsARowLeavesTheCursorThere) {
    grid->setActiveCell(2, 5);
    EventLog log(grid);
    // Replaces the log's handler and appends row 6 as a window does for a new entry. Once it
    // returns, the grid must not carry out the key as a move of its own, or the cursor would leave
    // (1,6).
    grid->onAdvance = [this](bool) {
        grid->setMaxRows(grid->MaxRows() + 1);
        grid->setActiveCell(1, grid->MaxRows());
    };
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(std::make_pair(grid->ActiveCol(), grid->ActiveRow()), std::make_pair(1, 6));
    EXPECT_TRUE(log.named("LeaveCell").isEmpty()) << log.events.join(u' ').toStdString();
}

TEST_F(GridWindow, KeyHandlersDiscardAndSwallowKeys) {
    grid->setActiveCell(1, 1);
    EventLog log(grid);
    // A swallowed '?' never becomes text, and the D key is stopped earlier, at KeyDown, so it
    // cannot open an editor.
    log.swallowChar = '?';
    log.discardKey = 'D';
    log.logKeys = true;
    type(QStringLiteral("?"));
    EXPECT_FALSE(grid->EditMode());
    // The second number of KeyDown is the state of the shift keys: 4 with Alt held, 0 without.
    key(Qt::Key_D, Qt::AltModifier);
    key(Qt::Key_D);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(at(1, 1), QString());
    type(QStringLiteral("e"));
    ASSERT_TRUE(grid->EditMode());
    // Now the keys go to an open editor, and the same handler must work there: '?' is dropped and
    // f is kept, giving "ef".
    type(QStringLiteral("?f"));
    key(Qt::Key_Return);
    EXPECT_EQ(at(1, 1), QStringLiteral("ef"));
    EXPECT_EQ(log.named("KeyDown(68"), QStringList({"KeyDown(68,4)", "KeyDown(68,0)"}));
}

TEST_F(GridWindow, ClicksAndDoubleClicksIncludeTheHeadingRow) {
    EventLog log(grid);
    click(2, 3);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre(2, 3));
    // The heading is a widget with a viewport of its own, so the point is mapped to that one and
    // not to the grid's.
    const QPoint head = grid->horizontalHeader()->viewport()->mapFrom(grid, grid->cellRect(3, 0).center());
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, head);
    QTest::mouseDClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, head);
    click(1, 4, Qt::RightButton);
    // A click and a double click on (2,3) leave a single Click in the log; the double click adds
    // just its DblClick.
    EXPECT_EQ(log.named("Click"), QStringList({"Click(2,3)", "Click(3,0)"}));
    EXPECT_EQ(log.named("DblClick"), QStringList({"DblClick(2,3)", "DblClick(3,0)"}));
    EXPECT_EQ(log.named("RightClick"), QStringList({"RightClick(1,1,4)"}));
    EXPECT_EQ(grid->ActiveRow(), 3);  // neither the heading nor the right button moves it
    EXPECT_EQ(grid->ActiveCol(), 2);
}

TEST_F(GridWindow, CheckAndButtonCellsRaiseButtonClickedForTheUserOnly) {
    grid->setCol(1);
    grid->setRow(-1);
    grid->setCellType(int(SpreadCellType::CheckBox));
    grid->setCol(2);
    grid->setCellType(int(SpreadCellType::Button));
    grid->setTypeButtonText(QStringLiteral("Opna"));
    EventLog log(grid);
    // A check box reports its new state, 1 for ticked, whether by mouse or by the space key; a
    // button cell reports 0.
    click(1, 2);
    grid->setActiveCell(1, 3);
    QTest::keyClick(grid, Qt::Key_Space);
    click(2, 2);
    grid->setCol(1);
    grid->setRow(2);
    EXPECT_EQ(grid->Value(), QStringLiteral("1"));
    // Unticking by code raises nothing. The locked box in row 4 is then clicked, and it must
    // neither change nor report.
    grid->setValue(QStringLiteral("0"));
    grid->setRow(4);
    grid->setLock(true);
    click(1, 4);
    EXPECT_EQ(grid->Value(), QStringLiteral("0"));
    EXPECT_EQ(log.named("ButtonClicked"), QStringList({"ButtonClicked(1,2,1)", "ButtonClicked(1,3,1)", "ButtonClicked(2,2,0)"}));
}

TEST_F(GridWindow, AnErrorInAHandlerIsReportedAndStaysInside) {
    // The error is thrown inside a Qt event, which an exception must not pass through, so the grid
    // has to catch it and show it. 11 is the number of a division by zero.
    grid->onClick = [](int, int) { vb::raise(vb::DivisionByZero); };
    click(1, 1);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes().first().text.startsWith(QStringLiteral("Villa: 11")));
}

TEST_F(GridWindow, RightButtonDragDropsOnAnotherRowOfTheSameGrid) {
    std::pair<int, int> dropped{-1, -1};
    QWidget* from = nullptr;
    int overs = 0;
    // Button 2 is the right one; the drag is started by the handler, as a window does, and not by
    // the grid itself.
    grid->onMouseDown = [&](int button, int, int, int) {
        if (button == 2) grid->Drag(1);
    };
    grid->onDragOver = [&](QWidget*, int, int, int) { ++overs; };
    // The position comes in the grid's own coordinates, the ones cellAt expects, so the drop can
    // be traced to its row.
    grid->onDragDrop = [&](QWidget* source, int x, int y) {
        from = source;
        dropped = grid->cellAt(QPoint(x, y));
    };
    const QPoint a = centre(2, 1), b = centre(2, 4);
    QTest::mousePress(grid->viewport(), Qt::RightButton, Qt::NoModifier, a);
    // Built by hand because QTest::mouseMove cannot say that a button is held, and a move without
    // the right button down would be no drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(b), grid->viewport()->mapToGlobal(QPointF(b)), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, Qt::NoModifier, b);
    EXPECT_EQ(from, grid);
    EXPECT_EQ(dropped, std::pair(2, 4));
    EXPECT_GE(overs, 1);
    EXPECT_FALSE(grid->isDragging());
}

TEST_F(GridWindow, ActionThirtyTwoPrintsTheBlockOnThePrinter) {
    auto rec = std::make_shared<RecordingPrintDevice>();
    // Printer() is shared by the whole program, so the recording device is taken out again at the
    // end.
    Printer().setDevice(rec);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c) set(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
    // "/c" is a layout code and does not print, and "/p" stands for the page number: "/cBls. -/p-"
    // comes out as "Bls. -1-".
    grid->setPrintHeader(QStringLiteral("/cYfirskrift"));
    grid->setPrintFooter(QStringLiteral("/cBls. -/p-"));
    grid->setPrintUseDataMax(false);
    // Print type 1 limits the job to the block, here columns 2 to 3 of rows 2 to 3.
    grid->setPrintType(1);
    grid->setCol(2);
    grid->setCol2(3);
    grid->setRow(2);
    grid->setRow2(3);
    grid->setBlockMode(true);
    grid->setAction(32);
    grid->setBlockMode(false);
    ASSERT_EQ(rec->jobCount(), 1);
    EXPECT_EQ(rec->jobNames.first(), QStringLiteral("Prófun"));
    // Keeps texts made of c and a digit, which leaves out headings, header and footer. The cells
    // come row by row, left to right.
    QStringList cells = rec->texts().filter(QRegularExpression(QStringLiteral("^c\\d")));
    EXPECT_EQ(cells, QStringList({"c2r2", "c3r2", "c2r3", "c3r3"}));
    EXPECT_TRUE(rec->texts().contains(QStringLiteral("Yfirskrift")));
    EXPECT_TRUE(rec->texts().contains(QStringLiteral("Bls. -1-")));
    EXPECT_EQ(grid->lastPrintPages(), 1);
    Printer().setDevice(nullptr);
}

namespace {

// A window of the program with a grid whose handlers keep what they see in the window's own data, as the
// windows' handlers do; a window deleted outright has no data left for them.
class GridForm : public VbForm {
public:
    // The grid is a child of the form, so it is destroyed by the base class, after the form's own
    // members are gone. An event raised that late would write into a destroyed list.
    GridForm() : VbForm(QStringLiteral("frmRist")) {
        setMdiChild(true);
        resize(400, 300);
        grid = new SpreadGrid(this);
        grid->setObjectName(QStringLiteral("sprRist"));
        grid->setGeometry(10, 10, 380, 200);
        grid->setMaxCols(3);
        grid->setMaxRows(3);
        seen.reserve(16);
        auto note = [this](const char* what) {
            // Counted in a static number, which is still there when the form is not.
            if (gone) ++raisedWhenGone;
            seen.emplace_back(QString::fromLatin1(what));
        };
        grid->onLeaveCell = [note](int, int, int, int, bool&) { note("LeaveCell"); };
        grid->onEditMode = [note](int, int, int, bool) { note("EditMode"); };
        grid->onChange = [note](int, int) { note("Change"); };
        grid->onLostFocus = [note] { note("LostFocus"); };
    }
    // Runs before the members and the child widgets are destroyed, and so marks the moment from
    // which no handler may be called.
    ~GridForm() override { gone = true; }

    SpreadGrid* grid = nullptr;
    std::vector<QString> seen;
    bool gone = false;
    static inline int raisedWhenGone = 0;
};

}  // namespace

// A cell's button or check box may open what reads the register: its ButtonClicked is a command of the
// window, and a button of the window pressed while it works is dropped.
TEST(GridInAWindow, ACellsButtonIsACommandOfItsWindow) {
    MessageSinkRecorder boxes;
    VbForm form(QStringLiteral("frmRist"));
    form.resize(400, 300);
    auto* grid = new SpreadGrid(&form);
    grid->setGeometry(10, 10, 380, 200);
    grid->setMaxCols(2);
    grid->setMaxRows(3);
    // Row -1 gives both columns their type in every row; the cursor's row stays for column 2.
    grid->setCol(1);
    grid->setRow(-1);
    grid->setCellType(int(SpreadCellType::CheckBox));
    grid->setCol(2);
    grid->setCellType(int(SpreadCellType::Button));
    auto* other = new VbButton(QStringLiteral("Annað"), &form);
    other->move(10, 240);
    QStringList seen;
    // Queues a click on the other button and runs the event loop while this handler is still at
    // work, so the click arrives in the middle of the command. It must be dropped, not kept for
    // later.
    grid->onButtonClicked = [&](int c, int r, int) {
        seen << QStringLiteral("ButtonClicked(%1,%2)").arg(c).arg(r);
        pointer::clickLater(other);
        doEvents();   // as the register's answer is waited for
    };
    QObject::connect(other, &VbButton::Click, [&] { seen << QStringLiteral("Annað"); });
    form.Load();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The button cell first, then the check box: both count as commands of the window.
    for (int col : {2, 1}) {
        const QRect cell = grid->cellRect(col, 2);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, cell.center()));
        // Extra rounds after each command, in which a click that had merely been put off would
        // show as "Annað".
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    EXPECT_EQ(seen, (QStringList{"ButtonClicked(2,2)", "ButtonClicked(1,2)"}));
    form.Unload();
}

TEST(GridInAWindow, AWindowDeletedOutrightRaisesNoCellEventsOnItsWayOut) {
    MessageSinkRecorder boxes;
    auto* frame = new MdiFrame(QStringLiteral("Mat"));
    frame->resize(800, 600);
    frame->Show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    // another window in the frame, for the focus to go to
    auto* other = new VbForm(QStringLiteral("frmAnnar"));
    other->setMdiChild(true);
    other->resize(300, 200);
    auto* box = new VbTextBox(other);
    box->setGeometry(10, 10, 200, 24);
    other->Show();
    auto* form = new GridForm;
    form->Show();
    QApplication::processEvents();
    form->grid->setActiveCell(2, 1);
    // The grid gets the focus inside a shown frame, so that deleting the form takes the focus away
    // from a live editor.
    form->grid->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // Typing opens an editor, and its unsaved text is what could raise EditMode, Change, LeaveCell
    // or LostFocus during the deletion.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("17"));
    ASSERT_TRUE(form->grid->EditMode());   // a cell is being edited

    GridForm::raisedWhenGone = 0;
    // Deleted without Unload, so no orderly closing ends the edit first; the destructors alone
    // have to keep the handlers quiet.
    delete form;
    QApplication::processEvents();
    EXPECT_EQ(GridForm::raisedWhenGone, 0);
    // The focus may be nowhere or somewhere in the frame, but not on a part of the deleted form.
    EXPECT_TRUE(QApplication::focusWidget() == nullptr || frame->isAncestorOf(QApplication::focusWidget()));
    other->Unload();
    frame->Unload();
    // Carries out deletions that the Unload calls may have put off, so that nothing of this test
    // is left for a later one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
