/*
 * Exercises the report preview: the band at the top of its pages, the repeated section headings,
 * the PDF file, closing and printing. Tests write a document between StartDoc and EndDoc and then
 * read the laid-out pages, the saved file or the jobs caught by a recording print device. The
 * values given to the frame outlive the window, so SetUp resets them before each test; they must
 * be in place before StartDoc if they are to affect page one.
 */
#include "frmskyrslur.h"

#include "directprinter.h"
#include "messagesinkrecorder.h"
#include "pointer.h"
#include "qtprint.h"
#include "scopedenv.h"
#include "testfiles.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using adapters::ReportItem;

int blankBandLines(const adapters::ReportDocument& doc, int page, double firstBodyTop) {
    // the band is 17-point blank lines from the top margin down to the first thing written
    (void)page;
    // A 17-point line is 17 * 20 = 340 twips, and 374 with the line spacing of 1.1. With a top
    // margin of 1000 and the body at 1748, 748 / 374 gives 2 lines. Adding 0.5 before the cut to
    // int rounds to the nearest line. A text that was not found (top -1) comes out as -2, which
    // matches no expected count.
    const double lh17 = 17 * 20 * 1.1;
    return int((firstBodyTop - doc.MarginTop()) / lh17 + 0.5);
}

// The window is fetched through instance() and not owned here. Once a test has closed it, w must
// not be used again.
struct FrmskyrslurTest : ::testing::Test {
    void SetUp() override {
        reports::installHooks();
        w = reports::frmskyrslur::instance();
        w->sMarginTop = 1000;
        w->sMarginLeft = 400;
        w->sAukalinur = 0;
        w->sHaus.clear();
        w->sHeader.clear();
        w->sFormat.clear();
        w->vidbskra.clear();
        w->sNewPageTable = false;
        w->HausFontName = QStringLiteral("Arial Narrow");
        w->HausFontsize = 12;
    }
    void TearDown() override {
        // Looked up by name and not through w, because a test may already have closed the window
        // and left w pointing at nothing.
        if (auto* f = adapters::findForm(QStringLiteral("frmskyrslur"))) f->Unload();
    }
    // The page counts from 0 and the text must match a whole item. Returns the top of the first
    // match, or -1 if the page has none.
    double firstTop(int page, const QString& text) {
        for (const auto& it : w->VSskyrsla().pages()[size_t(page)].items)
            if (it.kind == ReportItem::Text && it.text == text) return it.rect.top();
        return -1;
    }
    MessageSinkRecorder boxes;
    reports::frmskyrslur* w = nullptr;
};

TEST_F(FrmskyrslurTest, TheBandHasTwoBlankLinesAndTheExtraOnes) {
    struct Case { int extra; int lines; };
    for (const Case c : {Case{0, 2}, Case{3, 5}}) {
        SCOPED_TRACE(c.extra);
        // Set before StartDoc, which writes the first band. The extra lines add to the fixed two:
        // 0 gives 2 and 3 gives 5.
        w->sAukalinur = c.extra;
        auto& d = w->VSskyrsla();
        d.StartDoc();
        d.setFontSize(10);
        d.Paragraph(QStringLiteral("meginmál"));
        d.EndDoc();
        EXPECT_DOUBLE_EQ(d.MarginTop(), 1000);
        // Nothing in the fixture or this test sets a bottom margin; 540 comes from the window
        // itself.
        EXPECT_DOUBLE_EQ(d.MarginBottom(), 540);
        EXPECT_EQ(blankBandLines(d, 0, firstTop(0, QStringLiteral("meginmál"))), c.lines);
        EXPECT_EQ(d.FontSize(), 10);  // the band's font does not leak into the body
    }
}

TEST_F(FrmskyrslurTest, AnArmedSectionWritesWhatItHasOnceAtTheNextPageTop) {
    auto& d = w->VSskyrsla();
    // armed with nothing to repeat: one more blank line and nothing else
    w->sNewPageTable = true;
    d.StartDoc();
    d.Paragraph(QStringLiteral("a"));
    d.EndDoc();
    EXPECT_EQ(d.texts(), QStringList{QStringLiteral("a")});
    // The usual two blank lines plus one for the armed section. Writing the band also disarms the
    // section, as the flag check below shows.
    EXPECT_EQ(blankBandLines(d, 0, firstTop(0, QStringLiteral("a"))), 3);
    EXPECT_FALSE(w->sNewPageTable);

    // a format without a header: the heading alone
    w->sHaus = QStringLiteral("Kafli");
    w->sFormat = QStringLiteral("4700|1240;");
    w->sNewPageTable = true;
    // No paragraph is needed: starting the document is enough to write the band and the heading.
    d.StartDoc();
    d.EndDoc();
    EXPECT_EQ(d.texts(), QStringList{QStringLiteral("Kafli")});

    // a section over two page breaks repeats heading and header only at the first new page
    w->sHaus.clear();
    w->sHeader = QStringLiteral("Heiti|Númer");
    // The document starts unarmed, so page one gets no heading; arming afterwards leaves it to the
    // next page top. The format is still the one set above, without which the header could not be
    // laid out as a table.
    d.StartDoc();
    w->sHaus = QStringLiteral("Stofnaðar landeignir");
    w->sNewPageTable = true;
    for (int i = 0; i < 200; ++i) d.Paragraph(QStringLiteral("lína %1").arg(i));
    d.EndDoc();
    // Asserted because pages()[2] is read below and would be out of range in a shorter document.
    ASSERT_GE(d.PageCount(), 3);
    EXPECT_EQ(d.texts().count(QStringLiteral("Stofnaðar landeignir")), 1);
    EXPECT_EQ(d.pages()[1].texts().mid(0, 3),
              (QStringList{QStringLiteral("Stofnaðar landeignir"), QStringLiteral("Heiti"), QStringLiteral("Númer")}));
    EXPECT_FALSE(d.pages()[2].texts().contains(QStringLiteral("Heiti")));
}

TEST_F(FrmskyrslurTest, ASectionArmedBeforeTheDocumentStartsShowsOnPageOne) {
    w->sHaus = QStringLiteral("Skjöl");
    w->sFormat = QStringLiteral("900|1200;");
    w->sHeader = QStringLiteral("Nr|Heiti");
    w->sNewPageTable = true;
    auto& d = w->VSskyrsla();
    d.StartDoc();
    d.EndDoc();
    EXPECT_EQ(d.pages()[0].texts(), (QStringList{QStringLiteral("Skjöl"), QStringLiteral("Nr"), QStringLiteral("Heiti")}));
}

TEST_F(FrmskyrslurTest, PdfGoesToTheDocumentsFolderUnderTheHeadingOrCaptionAndReplacesTheLastOne) {
    QTemporaryDir home;
    ScopedEnv h("HOME", home.path().toUtf8());
    // Both variables are redirected, so that neither the real home nor its folder configuration
    // decides where the documents folder lies.
    ScopedEnv x("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    auto& d = w->VSskyrsla();
    d.StartDoc();
    d.Paragraph(QStringLiteral("Uppruni"));
    d.EndDoc();
    // With no heading set, the caption names the file. Its trailing blank is kept, hence the blank
    // before ".pdf" in the expected path.
    w->setReportCaption(QStringLiteral("Uppruni landeignar "));
    const QString expected = home.filePath(QStringLiteral("Documents/Uppruni landeignar .pdf"));
    // An older file under the same name, so the "%PDF" check below proves that it was replaced.
    writeAll(expected, "gamalt");
    QTest::mouseClick(w->cmdPDF, Qt::LeftButton);
    EXPECT_TRUE(readAll(expected).startsWith("%PDF"));
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Ath skjalið var vistað sem ") + expected});
    EXPECT_EQ(boxes.boxes()[0].style, 64);

    // A heading takes the caption's place, and vidbskra follows it directly: "Stofnaðar
    // landeignir" and "17" give "Stofnaðar landeignir17.pdf".
    w->sHaus = QStringLiteral("Stofnaðar landeignir");
    w->vidbskra = QStringLiteral("17");
    EXPECT_EQ(w->pdfPath(), home.filePath(QStringLiteral("Documents/Stofnaðar landeignir17.pdf")));

    // a slash in the heading stays in the file's name
    w->sHaus = QStringLiteral("Landeign 1/2");
    w->vidbskra.clear();
    // The slash becomes an underscore; left as it was, it would make "Landeign 1" a folder in the
    // path.
    EXPECT_EQ(w->pdfPath(), home.filePath(QStringLiteral("Documents/Landeign 1_2.pdf")));

    // an account without a documents folder: the folder is made
    QDir(home.filePath(QStringLiteral("Documents"))).removeRecursively();
    boxes.clear();
    QTest::mouseClick(w->cmdPDF, Qt::LeftButton);
    EXPECT_TRUE(readAll(w->pdfPath()).startsWith("%PDF"));
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Ath skjalið var vistað sem ") + w->pdfPath()});

    // a folder that cannot be made (a file stands in its place): told, nothing ends, the window stays
    QDir(home.filePath(QStringLiteral("Documents"))).removeRecursively();
    // A plain file under the folder's name blocks both making the folder and writing into it,
    // whatever rights the account has.
    writeAll(home.filePath(QStringLiteral("Documents")), "skrá");
    boxes.clear();
    QTest::mouseClick(w->cmdPDF, Qt::LeftButton);
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Tókst ekki að vista skjalið sem ") + w->pdfPath()});
    EXPECT_EQ(boxes.boxes()[0].style, 48);
    EXPECT_FALSE(boxes.programEnded());
    EXPECT_TRUE(w->isLoaded());
}

TEST_F(FrmskyrslurTest, FrameValuesOutliveTheWindow) {
    w->sHaus = QStringLiteral("Haus");
    w->vidbskra = QStringLiteral("5");
    w->sMarginTop = 1234;
    QTest::mouseClick(w->butTilbaka, Qt::LeftButton);
    EXPECT_EQ(adapters::findForm(QStringLiteral("frmskyrslur")), nullptr);
    // The click has closed the window, so w is stale; asking for the report window again brings up
    // a new one that must carry the old values.
    core::ReportWindow* again = core::frmskyrslur();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->sHaus, QStringLiteral("Haus"));
    EXPECT_EQ(again->vidbskra, QStringLiteral("5"));
    EXPECT_EQ(again->sMarginTop, 1234);
    // No report caption was set in this test, so the new window shows its own default.
    EXPECT_EQ(static_cast<reports::frmskyrslur*>(again)->Caption(), QStringLiteral("Skýrslur"));
}

// Esc and the close box leave the preview as its "Til baka" does; what the frame was given stays.
TEST_F(FrmskyrslurTest, EscAndTheCloseBoxLeaveAsTilBakaDoes) {
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "the close box");
        // Fetched anew in each round, since the round before ended with the window closed.
        core::ReportWindow* shown = core::frmskyrslur();
        ASSERT_NE(shown, nullptr);
        shown->sHaus = QStringLiteral("Haus");
        auto* f = static_cast<reports::frmskyrslur*>(shown);
        f->Show(0);
        if (esc) QTest::keyClick(f, Qt::Key_Escape);
        else f->close();
        EXPECT_EQ(adapters::findForm(QStringLiteral("frmskyrslur")), nullptr);
        EXPECT_EQ(core::frmskyrslur()->sHaus, QStringLiteral("Haus"));
    }
}

TEST_F(FrmskyrslurTest, PrintingGoesToTheProgramsPrinterPageByPage) {
    auto rec = std::make_shared<adapters::RecordingPrintDevice>();
    adapters::Printer().setDevice(rec);
    auto& d = w->VSskyrsla();
    d.setDocName(QStringLiteral("Yfirlit"));
    d.StartDoc();
    for (int i = 0; i < 120; ++i) d.Paragraph(QStringLiteral("lína %1").arg(i));
    d.EndDoc();
    w->printDocument();
    ASSERT_EQ(rec->jobCount(), 1);
    EXPECT_EQ(rec->jobNames, QStringList{QStringLiteral("Yfirlit")});
    EXPECT_EQ(rec->texts(), d.texts());
    // Starts at 1 because the first page comes without a NewPage record: a job of three pages
    // holds two of them.
    int pages = 1;
    for (const auto& r : rec->records) pages += r.kind == adapters::PrintRecord::NewPage;
    EXPECT_EQ(pages, d.PageCount());
}

TEST_F(FrmskyrslurTest, PrentaWithoutAPrinterSaysSoOnceAndPrintsNothing) {
    auto rec = std::make_shared<adapters::RecordingPrintDevice>();
    rec->refuses = true;
    adapters::Printer().setDevice(rec);
    auto& d = w->VSskyrsla();
    d.StartDoc();
    for (int i = 0; i < 120; ++i) d.Paragraph(QStringLiteral("lína %1").arg(i));
    d.EndDoc();
    QTest::mouseClick(w->printButton, Qt::LeftButton);
    EXPECT_EQ(rec->jobCount(), 0);
    // The list must hold exactly one text, so a message repeated for later pages would fail here.
    EXPECT_EQ(boxes.texts(), QStringList{"Enginn prentari fannst. Ekki var prentað."});
    // The printer object is shared by the whole program; a refusing device left in it would reach
    // the tests that follow.
    adapters::Printer().setDevice(nullptr);
}

// "Prenta..." double clicked prints once: the second click of a double click is no second press, however
// soon the first print is over.
TEST_F(FrmskyrslurTest, ADoubleClickOnPrintPrintsOnce) {
    auto rec = std::make_shared<adapters::RecordingPrintDevice>();
    adapters::Printer().setDevice(rec);
    auto& d = w->VSskyrsla();
    d.StartDoc();
    d.Paragraph(QStringLiteral("lína"));
    d.EndDoc();
    pointer::doubleClickLater(w->printButton, 80, [] { QApplication::processEvents(); });
    QApplication::processEvents();
    EXPECT_EQ(rec->jobCount(), 1);
    adapters::Printer().setDevice(nullptr);
}

// A printer that is there but takes no job: the print says it failed, once.
TEST_F(FrmskyrslurTest, APrintThatFailsSaysSo) {
    struct Broken : adapters::RecordingPrintDevice {
        // Claims to be ready although it refuses jobs, so the check for a missing printer passes
        // and the failure arises in the printing itself. That gives the "Villa: 482" text and not
        // "Enginn prentari fannst".
        bool ready() override { return true; }
    };
    auto rec = std::make_shared<Broken>();
    rec->refuses = true;
    adapters::Printer().setDevice(rec);
    auto& d = w->VSskyrsla();
    d.StartDoc();
    d.Paragraph(QStringLiteral("lína"));
    d.EndDoc();
    w->printButton->click();
    EXPECT_EQ(rec->jobCount(), 0);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("Villa: 482"))) << boxes.texts().first().toStdString();
    adapters::Printer().setDevice(nullptr);
}

}  // namespace
