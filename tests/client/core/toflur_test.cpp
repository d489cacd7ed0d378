/*
 * Drives the grid helpers in core with real SpreadGrid widgets and checks the cells, flags and
 * printed output they leave behind. The first half formats headings, clears, locks and selects
 * combo entries on grids that are not shown. The second half builds a main window with a child
 * window, because PrentaToflu receives just the main window and finds the grid through keyboard
 * focus. There, printing goes to a recording device or a PDF file, and message boxes go to a
 * recorder whose answer is set before the call.
 */
#include "directprinter.h"
#include "fixedclock.h"
#include "messagesinkrecorder.h"
#include "qtprint.h"
#include "session.h"
#include "spreadgrid.h"
#include "spreadmodel.h"
#include "toflur.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using adapters::SpreadGrid;

// SnidaReit takes the text, the column, the width and an optional horizontal alignment. Headings
// live in row 0, so the row is not a parameter.
TEST(SnidaReit, FormatsTheHeadingCellAndWritesItsText) {
    SpreadGrid grid;
    grid.setMaxCols(3);
    core::SnidaReit(&grid, QStringLiteral("Mhl Hæð Ein"), 1, 10);
    core::SnidaReit(&grid, QStringLiteral("Mat%   "), 3, 8, 1);
    // CellType, Text and the other properties describe the cell that Row and Col point at, so both
    // are set before each group of checks.
    grid.setRow(0);
    grid.setCol(1);
    EXPECT_EQ(grid.CellType(), int(adapters::SpreadCellType::StaticText));
    EXPECT_TRUE(grid.TypeTextShadow());
    EXPECT_TRUE(grid.TypeTextWordWrap());
    EXPECT_EQ(grid.TypeTextAlignVert(), 1);
    EXPECT_DOUBLE_EQ(grid.ColWidth(1), 10);
    EXPECT_EQ(grid.Text(), QStringLiteral("Mhl Hæð Ein"));
    EXPECT_EQ(grid.spreadModel().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Mhl Hæð Ein"));
    grid.setCol(3);
    EXPECT_EQ(grid.TypeHAlign(), 1);
    EXPECT_EQ(grid.Text(), QStringLiteral("Mat%   "));
    grid.setRow(1);
    grid.setCol(1);
    EXPECT_EQ(grid.CellType(), int(adapters::SpreadCellType::Edit));  // data cells keep their type
}

TEST(HreinsaToflu, ClearsDataCellsAndKeepsHeadingsRowsAndFormats) {
    SpreadGrid grid;
    grid.setMaxCols(3);
    grid.setMaxRows(4);
    core::SnidaReit(&grid, QStringLiteral("Heiti"), 1, 10);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) grid.SetText(c, r, QStringLiteral("x"));
    // The colour is put on one data cell beforehand to show that clearing removes text and leaves
    // formats in place.
    grid.setCol(2);
    grid.setRow(2);
    grid.setBackColor(0xFFFF);
    core::HreinsaToflu(&grid);
    EXPECT_EQ(grid.MaxRows(), 4);
    EXPECT_EQ(grid.MaxCols(), 3);
    EXPECT_EQ(grid.GetText(1, 0), QStringLiteral("Heiti"));
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(grid.GetText(c, r), QString()) << c << r;
    // Pointing at the cell again keeps this check independent of where HreinsaToflu left Row and
    // Col.
    grid.setCol(2);
    grid.setRow(2);
    EXPECT_EQ(grid.BackColor(), 0xFFFF);
    EXPECT_FALSE(grid.BlockMode());
}

// Lock state is checked both through isLocked, which counts cells from 1, and through the model's
// item flags, which count from 0. Model index (0, 0) is therefore grid cell (1, 1), and the loop
// over 0 to 3 covers the same rows as 1 to 4.
TEST(LaesaToflu, LocksEveryDataCellAndUnlocksThemAllAgain) {
    SpreadGrid grid;
    grid.setMaxCols(3);
    grid.setMaxRows(4);
    grid.setCol(2);
    grid.setRow(3);
    // A mixed starting state shows that LaesaToflu sets the lock instead of toggling it: this cell
    // must be locked after the first call and open after the second.
    grid.setLock(true);  // one cell locked before
    core::LaesaToflu(&grid, true);
    const auto& m = grid.spreadModel();
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_TRUE(grid.isLocked(c, r)) << c << r;
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.isLocked(1, 0));
    core::LaesaToflu(&grid, false);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(m.flags(m.index(r, c)) & Qt::ItemIsEditable) << c << r;
    EXPECT_FALSE(grid.BlockMode());
}

// With no rows, the data range would run from row 1 to row 0. The helpers must treat that as empty
// and not fall back on row 0, where the headings are.
TEST(HreinsaToflu, OnAGridWithoutRowsKeepsTheHeadingsAndLaesaTofluLocksNone) {
    SpreadGrid grid;
    grid.setMaxCols(3);
    grid.setMaxRows(0);
    core::SnidaReit(&grid, QStringLiteral("Heiti"), 1, 10);
    core::SnidaReit(&grid, QStringLiteral("Fl."), 3, 5);
    core::HreinsaToflu(&grid);
    EXPECT_EQ(grid.GetText(1, 0), QStringLiteral("Heiti"));
    EXPECT_EQ(grid.GetText(3, 0), QStringLiteral("Fl."));
    core::LaesaToflu(&grid, true);
    for (int c = 0; c <= 3; ++c) EXPECT_FALSE(grid.isLocked(c, 0)) << c;
    EXPECT_EQ(grid.MaxRows(), 0);
    // rows added later are open for input
    grid.setMaxRows(2);
    EXPECT_FALSE(grid.isLocked(1, 1));
}

namespace {

// Turns column 2 into combo cells. Row -1 addresses the whole column, which is why the tests can
// use row 2 or row 3 without formatting it first. The tab-separated list gives entry 0 "10: A",
// entry 1 "1: B", entry 2 "2: C" and entry 3 a single blank.
SpreadGrid* comboGrid(SpreadGrid& grid) {
    grid.setMaxCols(3);
    grid.setMaxRows(3);
    grid.setCol(2);
    grid.setRow(-1);
    grid.setCellType(int(adapters::SpreadCellType::ComboBox));
    grid.setTypeComboBoxList(QStringLiteral("10: A\t1: B\t2: C\t \t"));
    return &grid;
}

}  // namespace

// The search runs from entry 0 and stops at the first text that starts with the code. Code "1"
// therefore lands on "10: A" at entry 0, and it takes "1: " to reach entry 1. An empty code is a
// prefix of any text, so it gives entry 0. The numbers before and after are entry positions, with
// -1 for no selection.
TEST(VeljaKodaIReit, ChoosesTheFirstEntryBeginningWithTheCode) {
    struct Case { const char* name; const char* code; int before; int after; };
    const Case cases[] = {
        {"a prefix that an earlier entry shares", "1", -1, 0},
        {"its own entry", "2", -1, 2},
        {"the longer code", "1: ", -1, 1},
        {"no entry begins with it: the earlier choice stays", "9", 1, 1},
        {"no match on a fresh row shows none", "X", -1, -1},
        {"the empty code picks entry 0", "", 2, 0},
        {"the blank entry", " ", 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpreadGrid grid;
        comboGrid(grid);
        grid.setCol(2);
        grid.setRow(2);
        grid.setTypeComboBoxCurSel(c.before);
        core::VeljaKodaIReit(&grid, 2, 2, QString::fromUtf8(c.code));
        EXPECT_EQ(grid.TypeComboBoxCurSel(), c.after);
    }
}

TEST(VeljaNumerIReit, SelectsTheEntryAndReportsABadNumber) {
    // Must exist before the helper runs, so that the error box is recorded instead of being shown.
    MessageSinkRecorder boxes;
    SpreadGrid grid;
    comboGrid(grid);
    qint16 col = 2;
    qint32 row = 3;
    core::VeljaNumerIReit(&grid, col, row, 2);
    EXPECT_EQ(grid.TypeComboBoxCurSel(), 2);
    EXPECT_EQ(grid.Text(), QStringLiteral("2: C"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // Position 9 lies beyond the list. The error is reported in a box and the earlier selection,
    // 2, has to survive.
    core::VeljaNumerIReit(&grid, col, row, 9);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes().first().plain);
    EXPECT_TRUE(boxes.boxes().first().text.startsWith(QStringLiteral("Villa: 380")));
    EXPECT_EQ(grid.TypeComboBoxCurSel(), 2);
}

// ---------------------------------------------------------------------------------------------

namespace {

// The main window with one child window holding a grid and a text box.
struct PrintWindow : ::testing::Test {
    // Builds the window tree, fills the grid, gives it the focus and swaps in the recording
    // printer. The order matters: focus can be given reliably only once the window is active. A
    // failed ASSERT here makes gtest skip the test body, though TearDown still runs.
    void SetUp() override {
        core::session() = {};
        main = std::make_unique<QMainWindow>();
        auto* area = new QMdiArea;
        main->setCentralWidget(area);
        form = new QWidget;
        form->setWindowTitle(QStringLiteral("Skráningartafla"));
        auto* layout = new QVBoxLayout(form);
        grid = new SpreadGrid;
        text = new QLineEdit;
        layout->addWidget(grid);
        layout->addWidget(text);
        sub = area->addSubWindow(form);
        grid->setMaxCols(6);
        grid->setMaxRows(20);
        grid->setColWidth(0, 0);
        // Each cell's text names its own column and row, so the printed output tells exactly which
        // cells were drawn and in what order.
        for (int r = 1; r <= 20; ++r)
            for (int c = 1; c <= 6; ++c) grid->SetText(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
        main->resize(900, 700);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        sub->show();
        area->setActiveSubWindow(sub);
        grid->setFocus();
        QCoreApplication::processEvents();
        recorder = std::make_shared<adapters::RecordingPrintDevice>();
        adapters::Printer().setDevice(recorder);
    }
    // The printer object is shared by the whole process, so the device is taken out again before
    // the next test.
    void TearDown() override {
        adapters::Printer().setDevice(nullptr);
        main.reset();
    }
    // Filters out headings, page numbers and other text, leaving just the grid cells in the order
    // they were drawn.
    QStringList printedCells() const {
        return recorder->texts().filter(QRegularExpression(QStringLiteral("^c\\d+r\\d+$")));
    }

    // Owns the whole widget tree. The raw pointers below belong to it through Qt parentage and
    // dangle once it is reset.
    std::unique_ptr<QMainWindow> main;
    QWidget* form = nullptr;
    QMdiSubWindow* sub = nullptr;
    SpreadGrid* grid = nullptr;
    QLineEdit* text = nullptr;
    MessageSinkRecorder boxes;
    std::shared_ptr<adapters::RecordingPrintDevice> recorder;
};

// Lists the expected texts row by row with both ends included, so cells(2, 3, 5, 9) starts c2r5,
// c3r5, c2r6 and has ten entries.
QStringList cells(int col1, int col2, int row1, int row2) {
    QStringList out;
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) out << QStringLiteral("c%1r%2").arg(c).arg(r);
    return out;
}

}  // namespace

TEST_F(PrintWindow, WithATextBoxFocusedNothingHappens) {
    text->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(text->hasFocus());
    core::PrentaToflu(main.get(), QStringLiteral("Jón"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(recorder->jobCount(), 0);
}

TEST_F(PrintWindow, ASelectedBlockPrintsExactlyThatBlockWithoutAsking) {
    // SetSelection takes column, row, column, row, whereas cells() takes both columns first. This
    // selects columns 2 to 3 and rows 5 to 9.
    grid->SetSelection(2, 5, 3, 9);
    core::PrentaToflu(main.get(), QStringLiteral("Jón"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    ASSERT_EQ(recorder->jobCount(), 1);
    EXPECT_EQ(printedCells(), cells(2, 3, 5, 9));
    EXPECT_FALSE(grid->BlockMode());
    EXPECT_FALSE(grid->PrintGrid());
    EXPECT_DOUBLE_EQ(grid->PrintMarginLeft(), 1440);
}

// The selection ends at column 3, but in this mode the print runs on to column 6. The first column
// is still taken from the selection.
TEST_F(PrintWindow, InRowModeTheBlockPrintsToTheLastColumn) {
    grid->setOperationMode(2);
    grid->SetSelection(2, 5, 3, 9);
    core::PrentaToflu(main.get(), QStringLiteral("Jón"));
    EXPECT_EQ(printedCells(), cells(2, 6, 5, 9));
}

TEST_F(PrintWindow, WithoutABlockItAsksAndNoPrintsNothing) {
    // The answer is queued before the call, since the question is asked and answered inside
    // PrentaToflu. 7 stands for No, and 6 in the later tests for Yes.
    boxes.answer(7);
    core::PrentaToflu(main.get(), QStringLiteral("Jón"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().text, QStringLiteral("Prenta öll gögn í töflu "));
    EXPECT_EQ(boxes.boxes().first().style, 36);
    EXPECT_FALSE(boxes.boxes().first().plain);
    EXPECT_EQ(recorder->jobCount(), 0);
    EXPECT_FALSE(grid->BlockMode());
}

TEST_F(PrintWindow, YesPrintsTheFilledRowsUnderTheHeadingLines) {
    FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 5)));
    grid->setMaxRows(25);  // five empty rows at the end stay out
    boxes.answer(6);
    // The user name carries a NUL with further text behind it. The printed name has to stop at the
    // NUL.
    core::session().gNotandi = QStringLiteral("Jón Jónsson") + QChar(0) + QStringLiteral("rusl");
    core::PrentaToflu(main.get(), core::session().gNotandi);
    ASSERT_EQ(recorder->jobCount(), 1);
    EXPECT_EQ(printedCells(), cells(1, 6, 1, 20));
    const QStringList t = recorder->texts();
    EXPECT_TRUE(t.filter(QStringLiteral("Prentun úr skrám Vistrel Íslands")).size() == 1);
    EXPECT_TRUE(t.contains(QStringLiteral("Bls. -1-")));
    EXPECT_FALSE(t.join(u' ').contains(QStringLiteral("rusl")));

    // the caption centred and bold, the date and user at the right edge
    const QSizeF page = recorder->printableSize(QPageLayout::Portrait);
    const adapters::PrintRecord* caption = nullptr;
    double rightEnd = 0;
    QString right;
    for (const auto& r : recorder->records) {
        if (r.kind != adapters::PrintRecord::Text) continue;
        if (r.text == QStringLiteral("Skráningartafla")) caption = &r;
        if (r.text.contains(QStringLiteral("Jónsson"))) {
            rightEnd = r.rect.right();
            right = r.text;
        }
    }
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->font.bold());
    EXPECT_EQ(caption->font.family(), QStringLiteral("Times New Roman"));
    // The caption is centred between the left margin of 1440 and the right edge of the page, not
    // on the middle of the page.
    const double centre = (1440 + page.width()) / 2;
    EXPECT_NEAR(caption->rect.center().x(), centre, 400);  // the blanks after the caption are centred with it
    EXPECT_NEAR(rightEnd, page.width(), 5);
    EXPECT_EQ(right, QStringLiteral("14-des-26 09:05 Jón Jónsson"));
}

// Reads a real PDF back as text, which needs the pdftotext program on the machine. 700 filled rows
// are enough for at least twelve pages, so the page number is also checked with two digits.
TEST_F(PrintWindow, PdfCarriesTheHeadingTheUserAndPageTwelve) {
    FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 5)));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tafla.pdf"));
    // Replaces the recorder set in SetUp, so printedCells() has nothing to show in this test.
    adapters::Printer().setDevice(adapters::pdfFileDevice(pdf));
    grid->setMaxRows(700);
    for (int r = 21; r <= 700; ++r) grid->SetText(1, r, QStringLiteral("lína %1").arg(r));
    boxes.answer(6);
    core::PrentaToflu(main.get(), QStringLiteral("Jón Jónsson"));
    ASSERT_TRUE(QFile::exists(pdf));
    // Setting the variable to a path keeps a copy for viewing. QFile::copy does not overwrite, so
    // an existing file there stays as it is.
    if (!qEnvironmentVariableIsEmpty("TALVORN_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("TALVORN_KEEP_PDF"));
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Also false when the program cannot be started, so a machine without pdftotext fails here.
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    // pdftotext ends each page with a form feed. Skipping empty parts drops the piece after the
    // last one, and pages[11] is page 12.
    const QStringList pages = out.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 12);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Prentun úr skrám Vistrel Íslands")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Skráningartafla")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("14-des-26 09:05 Jón Jónsson")));
    EXPECT_TRUE(pages[11].contains(QStringLiteral("Bls. -12-"))) << pages[11].toStdString();
    EXPECT_TRUE(pages[11].contains(QStringLiteral("Skráningartafla")));
}
