/*
 * Tests the printing side of the adapters: print codes parsed into lines, parts and fonts, a grid
 * printed page by page onto a surface, and a printer object that draws at a current position.
 * Apart from the PDF test, which reads its file back with pdftotext, what is drawn goes into a
 * RecordingPrintDevice, and the tests check the records it kept. The grid tests share a fixture
 * whose cell texts name their own column and row, so a lost or repeated cell shows. The last test
 * changes program-wide state and has to put it back.
 */
#include "commondialog.h"
#include "directprinter.h"
#include "qtprint.h"
#include "spreadgrid.h"
#include "spreadmodel.h"
#include "spreadprint.h"
#include "vberror.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace adapters;

namespace {

QFont baseFont() {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    return f;
}

}  // namespace

TEST(PrintCodes, SplitLinesPartsAndFonts) {
    const QString header = QStringLiteral("/n /fn\"Times New Roman\"/fz\"10\"/fb0 /fu0") +
                           QStringLiteral("Prentun úr skrám Vistrel Íslands") + QStringLiteral("/n") +
                           QStringLiteral("/n /fn\"Times New Roman\"/fz\"12\"/fb1 /fu0 /c") + QStringLiteral("Gluggi") +
                           QStringLiteral("/fn\"MS Sans Serif\"/fz\"9.75\"/fb0 /fu0 /r") +
                           QStringLiteral("14-des-26 09:05") + QStringLiteral(" ") + QStringLiteral("Jón") +
                           QStringLiteral("/n /n");
    const auto lines = parsePrintCodes(header, baseFont(), 1);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_TRUE(lines[0].plainText().isEmpty());
    EXPECT_EQ(lines[1].plainText().trimmed(), QStringLiteral("Prentun úr skrám Vistrel Íslands"));
    // The blank between /n and /fn is text read before the font changes, so the first run need not
    // carry Times New Roman. The last run does.
    EXPECT_EQ(lines[1].parts[0].back().font.family(), QStringLiteral("Times New Roman"));
    EXPECT_DOUBLE_EQ(lines[1].parts[0].back().font.pointSizeF(), 10);
    EXPECT_TRUE(lines[2].plainText().isEmpty());
    // blanks between codes are text, so the centred part ends in two
    ASSERT_FALSE(lines[3].parts[1].empty());
    QString centre;
    for (const auto& run : lines[3].parts[1]) centre += run.text;
    // One blank follows /fb0 and one follows /fu0. Both are read before /r moves on to the right
    // part, so they still count as centred text.
    EXPECT_EQ(centre, QStringLiteral("Gluggi  "));
    // Bold and size 12 were set before /c, so a font stays in force when the part changes.
    EXPECT_TRUE(lines[3].parts[1][0].font.bold());
    EXPECT_DOUBLE_EQ(lines[3].parts[1][0].font.pointSizeF(), 12);
    QString right;
    for (const auto& run : lines[3].parts[2]) right += run.text;
    EXPECT_EQ(right, QStringLiteral("14-des-26 09:05 Jón"));
    // This is the blank between the last two /n codes, kept as a line of its own.
    EXPECT_EQ(lines[4].plainText(), QStringLiteral(" "));
    EXPECT_EQ(lines[3].parts[2][0].font.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(lines[3].parts[2][0].font.pointSizeF(), 9.75);
    EXPECT_FALSE(lines[3].parts[2][0].font.bold());
}

TEST(PrintCodes, PageNumbersSlashesAndUnknownCodes) {
    // The page is the number the parser puts in for /p, and part says which of the three parts the
    // text has to land in.
    struct Case { const char* codes; int page; int part; const char* text; };
    const Case cases[] = {
        {"/cBls. -/p-", 12, 1, "Bls. -12-"},
        {"/cBls. -/p-", 3, 1, "Bls. -3-"},
        {"a//b", 1, 0, "a/b"},
        {"/x/fb", 1, 0, "/x/fb"},
        {"/rHægri", 1, 2, "Hægri"},
        {"/c/lVinstri", 1, 0, "Vinstri"},
    };
    // A double slash gives one slash. An unknown /x and a /fb without its digit stay in the text
    // as written. In "/c/lVinstri" the later code wins, so the text lands in part 0 and not in the
    // centre.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        const auto lines = parsePrintCodes(QString::fromUtf8(c.codes), baseFont(), c.page);
        ASSERT_EQ(lines.size(), 1u);
        QString t;
        for (const auto& run : lines[0].parts[c.part]) t += run.text;
        EXPECT_EQ(t, QString::fromUtf8(c.text));
    }
    // A font code starts a new run, so a, b and c become runs 0, 1 and 2 of the left part, and
    // each can be checked for its own font.
    const auto u = parsePrintCodes(QStringLiteral("/fu1a/fu0b/fi1c"), baseFont(), 1);
    EXPECT_TRUE(u[0].parts[0][0].font.underline());
    EXPECT_FALSE(u[0].parts[0][1].font.underline());
    EXPECT_TRUE(u[0].parts[0][2].font.italic());
}

namespace {

// Sixty rows of five columns make 300 cells, each holding its own address: column 2 of row 5 reads
// c2r5.
struct PrintFixture : ::testing::Test {
    void SetUp() override {
        grid.setMaxCols(5);
        grid.setMaxRows(60);
        for (int r = 1; r <= 60; ++r)
            for (int c = 1; c <= 5; ++c) grid.SetText(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
        // Column 0 takes no width, so the bound on line ends in the DataMax test has just the five
        // filled columns to count.
        grid.setColWidth(0, 0);
    }
    // The pattern must match a whole text, so headings, page headers and footers drop out, while
    // the order of printing is kept.
    QStringList cellTexts(const RecordingPrintDevice& d) const {
        return d.texts().filter(QRegularExpression(QStringLiteral("^c\\d+r\\d+$")));
    }
    // A NewPage record stands between two pages, so the count starts at 1: two such records mean
    // three pages.
    int pages(const RecordingPrintDevice& d) const {
        int n = 1;
        for (const auto& r : d.records) n += r.kind == PrintRecord::NewPage;
        return n;
    }
    SpreadGrid grid;
    SpreadPrintSettings settings;
};

}  // namespace

TEST_F(PrintFixture, ABlockPrintsExactlyItsCellsAndHiddenColumnsStayOut) {
    RecordingPrintDevice dev;
    auto surface = dev.open(QStringLiteral("job"), QPageLayout::Portrait);
    grid.setColHidden(3, true);
    settings.useDataMax = false;
    // The block reads first column, first row, last column, last row: columns 2 to 4 of rows 5 to
    // 9. With column 3 hidden that leaves ten texts, printed row by row: c2r5, c4r5, c2r6 and so
    // on.
    printSpread(grid.spreadModel(), settings, {2, 5, 4, 9}, *surface, baseFont(), 8, 12.75);
    QStringList expected;
    for (int r = 5; r <= 9; ++r) expected << QStringLiteral("c2r%1").arg(r) << QStringLiteral("c4r%1").arg(r);
    EXPECT_EQ(cellTexts(dev), expected);
    EXPECT_TRUE(dev.texts().contains(QStringLiteral("B")));  // the column heading
}

TEST_F(PrintFixture, DataMaxStopsAtTheLastFilledRowAndColumn) {
    // The sheet grows after the cells were filled, so columns 6 to 9 and rows 61 to 100 are empty.
    // The block passed below covers all of it, and still only 5 times 60 cells may come out.
    grid.setMaxRows(100);
    grid.setMaxCols(9);
    RecordingPrintDevice dev;
    auto surface = dev.open(QStringLiteral("job"), QPageLayout::Portrait);
    settings.useDataMax = true;
    settings.colHeaders = false;
    printSpread(grid.spreadModel(), settings, {1, 1, 9, 100}, *surface, baseFont(), 8, 12.75);
    EXPECT_EQ(cellTexts(dev).size(), 300);
    EXPECT_FALSE(dev.texts().contains(QStringLiteral("F")));
    for (const auto& r : dev.records)
        if (r.kind == PrintRecord::Line) {
            // Five columns of width 8 at 105 units a character make 4200, so a line may end at
            // 4201 at most.
            EXPECT_LE(r.rect.right(), 5 * 8 * 105 + 1) << "no empty columns";
        }
}

TEST_F(PrintFixture, RowsThatDoNotFitGoOnNextPagesWithTheirOwnFooter) {
    // The page is made low, 6000 units, so that sixty rows cannot fit and the job has to break.
    RecordingPrintDevice dev(QSizeF(11000, 6000));
    auto surface = dev.open(QStringLiteral("job"), QPageLayout::Portrait);
    settings.footer = QStringLiteral("/cBls. -/p-");
    settings.header = QStringLiteral("Haus");
    // The result is the number of pages drawn. The page breaks, the headers and the number in the
    // last footer must all agree with it: three pages would end with "Bls. -3-".
    const int drawn = printSpread(grid.spreadModel(), settings, {1, 1, 5, 60}, *surface, baseFont(), 8, 12.75);
    EXPECT_GT(drawn, 2);
    EXPECT_EQ(pages(dev), drawn);
    EXPECT_EQ(dev.texts().filter(QStringLiteral("Haus")).size(), drawn);
    EXPECT_TRUE(dev.texts().contains(QStringLiteral("Bls. -%1-").arg(drawn)));
    // No row may be lost or drawn twice where a page ends.
    EXPECT_EQ(cellTexts(dev).size(), 300);
    // every cell lies between the header and the footer
    for (const auto& r : dev.records)
        if (r.kind == PrintRecord::Text && r.text.startsWith(u'c')) {
            EXPECT_LT(r.rect.bottom(), 6000);
        }
}

TEST_F(PrintFixture, KeepGoingFalseStopsTheJob) {
    RecordingPrintDevice dev(QSizeF(11000, 6000));
    auto surface = dev.open(QStringLiteral("job"), QPageLayout::Portrait);
    // The callback hears a page's number before that page is drawn. It agrees to page 1 and
    // refuses page 2, so one page is drawn and counted.
    const int drawn = printSpread(grid.spreadModel(), settings, {1, 1, 5, 60}, *surface, baseFont(), 8, 12.75,
                                  [](int page) { return page < 2; });
    EXPECT_EQ(drawn, 1);
}

// ---------------------------------------------------------------------------------------------

TEST(DirectPrinterObject, PrintsAtTheCurrentPositionAndMovesDownALine) {
    auto dev = std::make_shared<RecordingPrintDevice>();
    DirectPrinter p;
    p.setDevice(dev);
    // The place on the paper is CurrentX less ScaleLeft: -600 lands on 0, and 1000 further down
    // lands on 1600.
    p.setScaleLeft(-600);
    p.setCurrentX(-600);
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(10);
    p.Print(QStringLiteral("Fyrsta"));
    const double line = p.TextHeight();
    EXPECT_NEAR(p.CurrentY(), line, 0.01);
    EXPECT_DOUBLE_EQ(p.CurrentX(), -600);
    p.setCurrentX(1000);
    // With false the line stays open: CurrentX moves to the end of the text, and the tab in the
    // next Print goes on from there.
    p.Print(QStringLiteral("Önnur"), false);
    EXPECT_NEAR(p.CurrentX(), 1000 + p.TextWidth(QStringLiteral("Önnur")), 0.01);
    p.Print(QStringLiteral("\tflipi"));
    ASSERT_EQ(dev->records.size(), 3u);
    EXPECT_DOUBLE_EQ(dev->records[0].rect.x(), 0);   // x = ScaleLeft is the edge
    EXPECT_DOUBLE_EQ(dev->records[1].rect.x(), 1600);
    EXPECT_NEAR(dev->records[1].rect.y(), line, 0.01);
    EXPECT_GT(dev->records[2].rect.x(), dev->records[1].rect.x() + p.TextWidth(QStringLiteral("Önnur")) - 1);
    EXPECT_EQ(dev->records[0].font.family(), QStringLiteral("Courier New"));
    EXPECT_GT(p.TextWidth(QStringLiteral("WWWW")), p.TextWidth(QStringLiteral("WW")));
}

TEST(DirectPrinterObject, PagesLinesAndTheEndOfTheDocument) {
    auto dev = std::make_shared<RecordingPrintDevice>(QSizeF(11000, 15000));
    DirectPrinter p;
    p.setDevice(dev);
    // A job opens with the first thing drawn, so this EndDoc has nothing to close. For the same
    // reason the orientation set below is still in time to be the one the job opens with.
    p.EndDoc();
    EXPECT_EQ(dev->jobCount(), 0);  // nothing drawn, no job
    EXPECT_DOUBLE_EQ(p.ScaleWidth(), 11000);
    p.setOrientation(2);
    EXPECT_DOUBLE_EQ(p.ScaleWidth(), 15000);
    EXPECT_DOUBLE_EQ(p.ScaleHeight(), 11000);
    p.Print(QStringLiteral("a"));
    EXPECT_EQ(p.Page(), 1);
    p.NewPage();
    EXPECT_EQ(p.Page(), 2);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 0);
    p.Line(0, 500, 3000, 500);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 3000);
    p.EndDoc();
    // Ending the document adds the Finish record and sets the page number back to 1 for the next
    // job.
    EXPECT_EQ(p.Page(), 1);
    ASSERT_EQ(dev->jobCount(), 1);
    EXPECT_EQ(dev->orientations[0], QPageLayout::Landscape);
    std::vector<PrintRecord::Kind> kinds;
    for (const auto& r : dev->records) kinds.push_back(r.kind);
    EXPECT_EQ(kinds, (std::vector<PrintRecord::Kind>{PrintRecord::Text, PrintRecord::NewPage, PrintRecord::Line,
                                                     PrintRecord::Finish}));
    EXPECT_THROW(p.setOrientation(3), vb::Error);
}

TEST(DirectPrinterObject, PrinterListEndsWithThePdfPrinterAndFontsAreListed) {
    const auto printers = DirectPrinter::Printers();
    // last() must not be called on an empty list, so the test stops here if there is none.
    ASSERT_FALSE(printers.isEmpty());
    EXPECT_EQ(printers.last().DeviceName, QStringLiteral("PDF"));
    EXPECT_EQ(printers.last().Port, QStringLiteral("FILE:"));
    DirectPrinter p;
    EXPECT_FALSE(p.setPrinter(QStringLiteral("no such printer")));
    EXPECT_TRUE(p.setPrinter(QStringLiteral("PDF")));
    EXPECT_EQ(p.DeviceName(), QStringLiteral("PDF"));
    ASSERT_GT(p.FontCount(), 0);
    EXPECT_FALSE(p.Fonts(0).isEmpty());
}

TEST(DirectPrinterObject, PdfFileHoldsThePrintedText) {
    // The folder is declared before the printer and so is destroyed after it; the file's place
    // outlives the object that writes there.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("p.pdf"));
    DirectPrinter p;
    p.setDevice(pdfFileDevice(pdf));
    p.setFontName(QStringLiteral("Arial"));
    p.Print(QStringLiteral("Halló heimur"));
    p.NewPage();
    p.Print(QStringLiteral("Önnur síða"));
    // The PDF is complete only once the document has ended, so pdftotext must not be started
    // earlier.
    p.EndDoc();
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // This also fails where pdftotext cannot be started. The "-" above sends its text to standard
    // output.
    ASSERT_TRUE(tool.waitForFinished(20000));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Halló heimur"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Önnur síða")));
    // pdftotext closes each page with a form feed, so the count of them is the count of pages.
    EXPECT_EQ(text.count(u'\f'), 2);  // two pages
}

// The printer set-up works on the program's printer, which follows the system's default once asked to.
TEST(PrinterSetUp, TheChosenPrinterBecomesTheProgramsAndTheDefaultIsFollowed) {
    QString systemDefault = QStringLiteral("");
    const auto oldSource = adapters::systemDefaultPrinter();
    // The source of the default is shared by the whole program, and this one reads a local
    // variable by reference. It must be replaced before the test returns, or later callers would
    // read a dead string.
    adapters::systemDefaultPrinter() = [&] { return systemDefault; };
    adapters::DirectPrinter& printer = adapters::Printer();
    printer.setDevice(std::make_shared<adapters::RecordingPrintDevice>(QSizeF(11000, 15500), QStringLiteral("Fyrri")));

    auto dialogs = std::make_unique<adapters::RecordingCommonDialogs>();
    // The pointer is taken before the move gives the object away, and it must not be used once
    // another backend is set.
    auto* recorder = dialogs.get();
    adapters::setCommonDialogBackend(std::move(dialogs));
    adapters::CommonDialog dialog;
    recorder->printerAnswer = QStringLiteral("PDF");
    dialog.ShowPrinter();
    EXPECT_EQ(recorder->printerOffered, QStringLiteral("Fyrri"));
    EXPECT_EQ(printer.DeviceName(), QStringLiteral("PDF"));
    recorder->printerAnswer.reset();   // cancelled: the printer stays
    dialog.ShowPrinter();
    EXPECT_EQ(printer.DeviceName(), QStringLiteral("PDF"));

    // off: a new system default changes nothing; on: the next use takes it
    printer.setTrackDefault(false);
    systemDefault = QStringLiteral("Skrifstofa");
    EXPECT_EQ(printer.DeviceName(), QStringLiteral("PDF"));
    printer.setTrackDefault(true);
    EXPECT_EQ(printer.DeviceName(), QStringLiteral("PDF"));  // the default as it is now is where following starts
    systemDefault = QStringLiteral("Afgreidsla");
    // Following started at "Skrifstofa". The default now differs from that, and asking for the
    // name is already a use that takes the new printer.
    EXPECT_EQ(printer.DeviceName(), QStringLiteral("Afgreidsla"));

    // The checks above are all EXPECT, which go on after a failure, so a failed one does not skip
    // this clean-up of shared state.
    adapters::setCommonDialogBackend(nullptr);
    printer.setDevice(nullptr);
    adapters::systemDefaultPrinter() = oldSource;
}
