/*
 * Drives the report windows with mouse clicks and typed keys against a scripted peer, then checks
 * what came out. A test first queues the request it expects, with its number, fields and the
 * records to answer with, and only then loads a window or clicks a button, since that action sends
 * the request. Results are read back from the list view, the recording print device, the report
 * preview, the workbook, the message boxes and the status panel history. User number, clock, home
 * folder and printer are set up by the fixture, so request fields and printed dates can be
 * compared literally. Session, lookup state and printer are shared beyond one window, so a test
 * sets them before opening the window that reads them.
 */
#include "directprinter.h"
#include "fixedclock.h"
#include "fpedit.h"
#include "frmAfhendingar.h"
#include "frmSkodaBstig.h"
#include "frmskodun.h"
#include "frmskyrslur.h"
#include "keyedlistview.h"
#include "mat.h"
#include "scopedenv.h"
#include "session.h"
#include "skyrslur.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "typing.h"
#include "twips.h"
#include "uppflettingar.h"
#include "usersettings.h"
#include "valmyndir.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbmenu.h"
#include "workbookwriter.h"

#include <QDir>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

using adapters::PrintRecord;

// Common ground for the tests: a known user, a fixed time, a recording printer and a private home
// folder. The windows are opened by the tests themselves, because loading one may already send
// requests that need their answers queued.
struct ListarTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        // Runs for each test, before any window is opened. A test that wants a report hook missing
        // clears it after this point.
        reports::installHooks();
        // These two values come back in the expected requests: 7 is the first field of the period
        // and stage requests, and 40 is the third argument of each peer().expect.
        core::session().gNotandaNr = 7;
        core::session().gBeidniFlagg = 40;
        status.setPanelText(core::StatusPanel::panVer, QStringLiteral("7 "));
        status.setPanelText(core::StatusPanel::panNot, QStringLiteral("Jón Jónsson"));
        adapters::Printer().setDevice(printer);
    }
    void TearDown() override {
        // The printer object outlives the test, so the recording device is taken off it before the
        // fixture lets go of its own reference.
        adapters::Printer().setDevice(nullptr);
        // A QPointer is null when its window was never opened or is already gone, and deleting
        // null does nothing, so these lines fit tests that use one window, several or none.
        delete afh.data();
        delete skodun.data();
        delete bstig.data();
        // The preview is not held by the fixture. It is looked up by name and unloaded here, so
        // the next test does not find it with old pages.
        if (auto* f = adapters::findForm(QStringLiteral("frmskyrslur"))) f->Unload();
        ClientTest::TearDown();
    }
    // Opens the delivery window with the given class table, each entry being "code;name;". Request
    // 746 must be queued before Load(), which is what sends it.
    void openDeliveries(const std::vector<std::string>& classes = {"KOD;Kóðaflokkur;", "B2;Bé tveir;"}) {
        peer().expect(746, "", 40).list(classes);
        afh = new reports::frmAfhendingar;
        afh->Load();
    }
    // Fetches deliveries for the period the window starts with, 07/12/2023 on both sides. It fits
    // only while the period fields are untouched, because the expected request holds those dates
    // literally.
    void fetch(const std::vector<std::string>& rows) {
        peer().expect(709, "7;07/12/2023;07/12/2023;", 40).list(rows);
        QTest::mouseClick(afh->cmdSaekja, Qt::LeftButton);
    }
    // A date typed over a period field's own, the field clicked into first: its digits, the field
    // putting its literals between them.
    static void typeDate(adapters::FpDateTime* field, const QString& digits) {
        QTest::mouseClick(field->editor(), Qt::LeftButton);
        // Selecting everything makes the digits replace the old date instead of joining it:
        // 08122023 gives 08/12/2023.
        QTest::keyClick(field->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field->editor(), digits);
    }
    // x (on the page's scale) of the first printed text equal to t
    const PrintRecord* printed(const QString& t) const {
        // The match is exact and the first one in printing order wins, so a text found on several
        // rows gives the earliest. The result points into the device's own records and is null
        // without a match, so it is asserted before use where a null would be followed.
        for (const PrintRecord& r : printer->records)
            if (r.kind == PrintRecord::Text && r.text == t) return &r;
        return nullptr;
    }
    // File names in the Documents folder of the test's home. A folder that does not exist gives an
    // empty list, so "nothing was written" needs no special case.
    QStringList workbooks() const {
        return QDir(link.folder() + QStringLiteral("/home/Documents")).entryList(QDir::Files);
    }
    // Expected values follow from this moment: "04-mar-2025 09:05" on the delivery printout,
    // "04.03.2025" and " 09:05" in the preview, and the years 2024 and 2025 in the stage window.
    FixedClock clock{QDateTime(QDate(2025, 3, 4), QTime(9, 5))};
    // Built from link.folder(), so the link must already exist; base class members are constructed
    // before these. Exported workbooks land under this folder and not in the real home.
    ScopedEnv home{"HOME", QFile::encodeName(link.folder() + QStringLiteral("/home"))};
    StandInMainWindow main;
    // Shared ownership lets the test read the records while the printer object also holds the
    // device.
    std::shared_ptr<adapters::RecordingPrintDevice> printer = std::make_shared<adapters::RecordingPrintDevice>();
    // The windows can be destroyed by their own buttons or by a test. QPointer then turns null,
    // where a plain pointer would dangle in TearDown.
    QPointer<reports::frmAfhendingar> afh;
    QPointer<reports::frmskodun> skodun;
    QPointer<reports::frmSkodaBstig> bstig;
};

TEST_F(ListarTest, DeliveriesLoadFetchSortAndResize) {
    openDeliveries({"KOD;Kóðaflokkur;", "KOD;Annað nafn;", "B2;Bé tveir;"});
    EXPECT_EQ(afh->Caption(), QStringLiteral("Afhendingar notanda 7"));
    ASSERT_EQ(afh->Flokkar.size(), 2);   // a code sent twice keeps its first name
    EXPECT_EQ(afh->Flokkar[0].Gildi, QStringLiteral("Kóðaflokkur"));
    // The one box comes from the repeated KOD. A table without repeats opens with no box at all,
    // as the empty list test shows.
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(afh->fpDagFra->Text(), QStringLiteral("07/12/2023"));
    // The record order is not the column order. Fields five and six are joined to "0000-01", and
    // the last two change places, so "A;1" is shown as "1", "A". The second record has no class,
    // which the list shows as "van".
    fetch({"100200;Aðalgata 3;02/01/2023;Lýsing;0000;01;KOD;A;1;", "100201;Bakki;01/02/2023;;1000;02;;;;"});
    adapters::KeyedListView& l = *afh->LvwAfhendingar;
    ASSERT_EQ(l.listItems().Count(), 2);
    // Keys count records from zero in the order received, so K0 is the first record wherever
    // sorting puts it. A number passed to Item() is instead the current position, counted from
    // one.
    adapters::ListItem* first = l.listItems().Item(QStringLiteral("K0"));
    EXPECT_EQ(first->Text(), QStringLiteral("100200"));
    QStringList subs;
    for (int i = 1; i <= 7; ++i) subs << first->SubItems(i);
    EXPECT_EQ(subs, (QStringList{"Aðalgata 3", "0000-01", "02/01/2023", "Lýsing", "KOD", "1", "A"}));
    EXPECT_EQ(l.listItems().Item(QStringLiteral("K1"))->SubItems(5), QStringLiteral("van"));

    afh->LvwAfhendingar_ColumnClick(l.columnHeaders().Item(4));   // "Dags": as text, "01/02" before "02/01"
    EXPECT_EQ(l.listItems().Item(1)->Text(), QStringLiteral("100201"));
    // A second click on the same column turns the order around.
    afh->LvwAfhendingar_ColumnClick(l.columnHeaders().Item(4));
    EXPECT_EQ(l.listItems().Item(1)->Text(), QStringLiteral("100200"));
    // A new fetch drops the sorting. 300 stays ahead of 200 because that is the order of the
    // reply.
    fetch({"300;C;x;y;1;2;Z;;;", "200;B;x;y;1;2;Z;;;"});
    EXPECT_FALSE(l.Sorted());
    EXPECT_EQ(l.listItems().Item(1)->Text(), QStringLiteral("300"));

    afh->Show(0);
    afh->resize(adapters::twipsToPixels(8000, afh), adapters::twipsToPixels(4000, afh));
    // Neither 8000 by 4000 is kept; the window returns to 5000 by 5000 twips. The tolerance of 15
    // twips is one pixel at 96 dots per inch.
    EXPECT_NEAR(adapters::pixelsToTwips(afh->width(), afh), 5000, 15);
    EXPECT_NEAR(adapters::pixelsToTwips(afh->height(), afh), 5000, 15);
}

// What is not a date, typed into "Frá:" after the field was emptied or over its date from the start: the
// field never holds another whole date made of the keys around the refused ones. The click on "&Sækja"
// takes the focus from the field, which puts back its last date; the fetch asks for the date shown.
TEST_F(ListarTest, ATypedDateThatIsNoDateIsNeverSentAsAnother) {
    const struct {
        const char* typed;
        bool over;   // typed over the date, the caret at its start
        const char* before;   // the field before it is left
    } cases[] = {
        {"ab31022023", false, "31/03"},
        {"ab31022023", true, "31/03"},
        {"31/02/2023", false, "31/03"},
        {"31/02/2023", true, "31/03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.over ? " over the date" : " into the emptied field"));
        // Each case gets a new window, so the field starts from 07/12/2023 again and nothing typed
        // in the case before remains.
        openDeliveries();
        afh->Show(0);
        // Without an active window the focus would not move on a click, and the field would not
        // put its last date back.
        ASSERT_TRUE(QTest::qWaitForWindowActive(afh->window()));
        QWidget* box = afh->fpDagFra->editor();
        if (c.over) {
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_Home);
            typing::typeText(box, QString::fromUtf8(c.typed));
        } else {
            typing::retype(box, QString::fromUtf8(c.typed));
        }
        // In 31022023 the keys 3, 1 and 0 give "31/0". The next keys 2, 2, 0 and 2 are refused,
        // since neither 31/02 nor 31/00 can be a date, and the final 3 completes "31/03". No year
        // follows, so the field holds no whole date.
        EXPECT_EQ(afh->fpDagFra->Text(), QString::fromUtf8(c.before));
        peer().expect(709, "7;07/12/2023;07/12/2023;", 40).list({"100200;Aðalgata 3;02/01/2023;Lýsing;0000;01;KOD;A;1;"});
        QTest::mouseClick(afh->cmdSaekja, Qt::LeftButton);
        EXPECT_EQ(afh->fpDagFra->Text(), QStringLiteral("07/12/2023"));
        EXPECT_EQ(afh->LvwAfhendingar->listItems().Count(), 1);
        // The transcript shows what was really sent: its last entry must be the fetch, and an
        // empty problem text means that its fields matched the queued request.
        const auto sent = peer().transcript();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().nr, 709);
        EXPECT_EQ(link.problems(), "");
        // Must go before the next round, which puts a new window in the same pointer.
        delete afh.data();
    }
}

TEST_F(ListarTest, TheMenuChoiceShowsOneWindowAndFetchesTheClassesOnce) {
    // the main window's menu, its item chosen as the menu chooses it
    adapters::UserSettings::instance().setFile(link.folder() + QStringLiteral("/settings.ini"));
    QPointer<shell::Mat> mat = new shell::Mat;
    adapters::VbMenu* item = core::valmynd(QStringLiteral("mnuAfhend"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->Visible() && item->Enabled());
    mat->show();
    mat->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mat));
    // the item's menu opened on the bar with the pointer, the item clicked in it
    auto choose = [&] {
        // Returns nothing because ASSERT_NE may only be used in a void function. A failure there
        // leaves the lambda alone, and the test goes on after the call.
        QMenuBar* bar = mat->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(item->parentMenu()->action()).center());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item->action()).center());
    };
    peer().expect(746, "", 40).list({"KOD;Kóðaflokkur;"});
    choose();
    // The menu creates the window, so the test has to find it by name to get hold of it.
    afh = qobject_cast<reports::frmAfhendingar*>(adapters::findForm(QStringLiteral("frmAfhendingar")));
    ASSERT_TRUE(afh);
    choose();   // a second 746 would be an unexpected request to the peer
    int shown = 0;
    // Each comparison adds 0 or 1, so the sum is the number of open delivery windows.
    for (adapters::VbForm* f : adapters::Forms()) shown += f->objectName() == QStringLiteral("frmAfhendingar");
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(afh->isVisible());
    QTest::mouseClick(afh->cmdhaetta, Qt::LeftButton);   // unloaded: the next choice makes the window anew
    peer().expect(746, "", 40).list({"KOD;Kóðaflokkur;"});
    choose();
    EXPECT_TRUE(adapters::findForm(QStringLiteral("frmAfhendingar")));
    afh = qobject_cast<reports::frmAfhendingar*>(adapters::findForm(QStringLiteral("frmAfhendingar")));
    peer().sync();
    delete afh.data();
    delete mat.data();
    adapters::UserSettings::instance().setFile(QString());
}

TEST_F(ListarTest, LinesAreCutBeforeTheirLastWordOrAtTheWidth) {
    using R = reports::frmAfhendingar;
    // "orðin " has 6 characters, so 25 repeats make exactly 150, and trimming the last space
    // leaves 149. Eleven words take 65 characters and twelve take 71, so at width 68 a line holds
    // at most eleven, and 25 words need three lines.
    QString words;
    while (words.size() < 150) words += QStringLiteral("orðin ");
    words = words.left(150).trimmed();
    const QStringList three = R::SkiptaTextaILinur(words, 68);
    ASSERT_EQ(three.size(), 4);   // position 0 is never used
    for (int i = 1; i <= 3; ++i) EXPECT_LE(three[i].size(), 68);
    // Joining with single spaces gives the text back, so no word is lost and no line keeps a space
    // at its ends.
    EXPECT_EQ(three.mid(1).join(QLatin1Char(' ')), words);
    // With no space to cut at, 70 characters split into 68 and 2.
    const QStringList cut = R::SkiptaTextaILinur(QString(70, QLatin1Char('x')), 68);
    EXPECT_EQ(cut.mid(1), (QStringList{QString(68, QLatin1Char('x')), QStringLiteral("xx")}));
    // A carriage return with its line feed becomes one space, not two.
    EXPECT_EQ(R::SkiptaTextaILinur(QStringLiteral("a\r\nb"), 68).mid(1), QStringList{"a b"});
}

TEST_F(ListarTest, DeliveryPrintoutColumnsCountsAndClassNames) {
    openDeliveries();
    QString description;
    while (description.size() < 150) description += QStringLiteral("lýsing ");
    description = description.left(150).trimmed();
    // One class appears with both A and B, and STA and ZZ are not in the class table. The 30
    // letter name is longer than its column and should print as 25.
    fetch({"100200;" + std::string(30, 'N') + ";02/01/2023;" + description.toStdString() + ";0000;01;KOD;A;1;",
           "100201;Bakki;01/02/2023;Stutt;1000;02;KOD;B;;", "100202;C;x;y;1;2;STA;B;;", "100203;D;x;y;1;2;ZZ;A;;"});
    QTest::mouseClick(afh->cmdPrenta, Qt::LeftButton);
    ASSERT_EQ(printer->jobCount(), 1);
    EXPECT_EQ(printer->orientations[0], QPageLayout::Landscape);
    const double W = adapters::Printer().ScaleWidth();
    const PrintRecord* title = printed(QStringLiteral("Afhendingarlisti notanda (7)"));
    ASSERT_NE(title, nullptr);
    // TextWidth() measures with the printer's current font, so the title's font, size and weight
    // are set again before measuring.
    adapters::Printer().setFontName(title->font.family());
    adapters::Printer().setFontSize(20);
    adapters::Printer().setFontBold(true);
    // Recorded positions start at the page edge while the scale starts at -400, so 400 is taken
    // off first. For a centred text, twice the left distance plus the text width equals the scale
    // width.
    EXPECT_NEAR(2 * (title->rect.x() - 400) + adapters::Printer().TextWidth(title->text), W, 2);   // centred
    const PrintRecord* page = printed(QStringLiteral("Bls 1"));
    ASSERT_NE(page, nullptr);
    EXPECT_NEAR(page->rect.y(), title->rect.y(), 1);
    adapters::Printer().setFontName(page->font.family());
    adapters::Printer().setFontSize(10);
    // The page number is set against the right side: its end lies 500 short of the scale width.
    EXPECT_NEAR(page->rect.x() - 400 + adapters::Printer().TextWidth(page->text), W - 500, 2);
    ASSERT_NE(printed(QStringLiteral("Tímabil 07/12/2023 til 07/12/2023")), nullptr);
    ASSERT_NE(printed(QStringLiteral("Prentað af Jón Jónsson")), nullptr);
    ASSERT_NE(printed(QStringLiteral("Dags.: 04-mar-2025 09:05")), nullptr);
    const PrintRecord* header = printed(QStringLiteral("Landeignanr. Heiti                     Sv.nr. Dags       Lýsing"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text.size(), 63);
    EXPECT_NEAR(header->rect.x(), 0, 1);   // the scale's left edge, -400
    EXPECT_NEAR(printed(QStringLiteral("Efj Flokkun"))->rect.x(), 14500 + 400, 1);

    // A text and its column position on the printer's scale; 400 is added when comparing with the
    // recorded position.
    struct At { QString text; double x; };
    const PrintRecord* land = printed(QStringLiteral("100200"));
    ASSERT_NE(land, nullptr);
    // All of these belong to the first delivery and must share the line of its land number. The
    // class prints as "KOD*" because the record is of kind A; kind B prints without the star.
    for (const At& a : {At{QString(25, QLatin1Char('N')), 785}, At{QStringLiteral("0000-01"), 3855},
                        At{QStringLiteral("02/01/2023"), 4800}, At{QStringLiteral("1"), 14500}, At{QStringLiteral("KOD*"), 15000}}) {
        SCOPED_TRACE(a.text.toStdString());
        const PrintRecord* r = printed(a.text);
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->rect.x(), a.x + 400, 1);
        EXPECT_NEAR(r->rect.y(), land->rect.y(), 1);
    }
    EXPECT_EQ(printed(QStringLiteral("02/01/2023"))->font.pointSizeF(), 6);
    // The expected lines come from the window's own splitter at width 68. Nine words of "lýsing"
    // take 62 characters and ten take 69, so the 150 characters fall into three lines, with
    // position 0 unused.
    const QStringList lines = reports::frmAfhendingar::SkiptaTextaILinur(description, 68);
    ASSERT_EQ(lines.size(), 4);
    for (int i = 1; i <= 3; ++i) {
        const PrintRecord* r = printed(lines[i]);
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->rect.x(), 6100 + 400, 1);
    }

    const QStringList t = printer->texts();
    const int counts = int(t.indexOf(QStringLiteral("Fjöldi pr. flokk")));
    ASSERT_GE(counts, 0);
    // The count follows the class label directly, so "KOD*1" is the label "KOD*" and the number 1.
    // Starred and plain deliveries of one class are counted apart, and the total is 1 + 1 + 1 + 1
    // = 4.
    EXPECT_EQ(t.mid(counts, 6), (QStringList{"Fjöldi pr. flokk", "KOD*1", "KOD1", "STA1", "ZZ*1", "Samtals 4"}));
    EXPECT_NEAR(printed(QStringLiteral("KOD*1"))->rect.x(), 720, 1);
    EXPECT_TRUE(printed(QStringLiteral("KOD*1"))->font.bold());
    const int notes = int(t.indexOf(QStringLiteral("Skýringar:")));
    // B2 is in the class table but has no delivery, so it is not explained. ZZ has a delivery but
    // no name and gets the fallback text, while STA is counted above without a line here. Codes
    // are padded so that the equals signs line up.
    EXPECT_EQ(t.mid(notes), (QStringList{"Skýringar:", "Flokkun með * eru afhendingar, en staðfestingar án *",
                                         "Flokkar á þessum lista eru:", "KOD  = Kóðaflokkur",
                                         "ZZ   = Óskilgreint eða vantar"}));
    EXPECT_EQ(status.history().mid(status.history().size() - 1), QStringList{"Prentun lokið"});
}

TEST_F(ListarTest, ADeliveryPrintWithoutAPrinterStopsBeforeTheFirstPageWithOneBox) {
    openDeliveries();
    fetch({"100200;Aðalgata 3;02/01/2023;Lýsing;0000;01;KOD;A;1;", "100201;Bakki;01/02/2023;;1000;02;;;;"});
    printer->refuses = true;
    // Forgets boxes from opening and fetching, so the comparison below covers the print attempt
    // alone.
    boxes.clear();
    QTest::mouseClick(afh->cmdPrenta, Qt::LeftButton);
    EXPECT_EQ(printer->jobCount(), 0);
    EXPECT_EQ(boxes.texts(), QStringList{"Enginn prentari fannst. Ekki var prentað."});
}

TEST_F(ListarTest, AnEmptyDeliveryListPrintsAndWritesNothing) {
    openDeliveries();
    QTest::mouseClick(afh->cmdPrenta, Qt::LeftButton);
    // With this box ticked the same button writes a workbook instead of printing, so the second
    // click covers the other path.
    afh->chkexcel->setValue(1);
    QTest::mouseClick(afh->cmdPrenta, Qt::LeftButton);
    EXPECT_EQ(printer->jobCount(), 0);
    EXPECT_TRUE(workbooks().isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(ListarTest, DeliveryExportListsRowsExplanationsAndCounts) {
    openDeliveries({"A1;Fyrsti;", "STA;Staðfesting;"});
    // A1 comes once as A and once as B, B2 has no name in the table, and the first description
    // spans three lines.
    fetch({"1;a;d;Tvær\r\nlínur\r\nhér;s;1;A1;A;;", "2;b;d;x;s;1;A1;B;;", "3;c;d;x;s;1;B2;A;;", "4;c;d;x;s;1;STA;B;;"});
    afh->chkexcel->setValue(1);
    QTest::mouseClick(afh->cmdPrenta, Qt::LeftButton);
    const adapters::WorkbookWriter* wb = afh->workbook();
    ASSERT_NE(wb, nullptr);
    ASSERT_EQ(wb->sheetCount(), 2);
    EXPECT_EQ(wb->sheet(0).name, QStringLiteral("Listi"));
    EXPECT_EQ(wb->sheet(1).name, QStringLiteral("Samtölur notanda"));
    // Gives any cell as text, with an empty string for a missing one, so that rows mixing numbers
    // and texts can be compared as one list.
    const auto text = [&](int s, int r, int c) {
        const adapters::WorkbookCell* x = wb->cell(s, r, c);
        return !x ? QString() : x->kind == adapters::WorkbookCell::Number ? QString::number(x->number) : x->text;
    };
    QStringList col6;
    for (int r = 1; r <= 5; ++r) col6 << text(0, r, 6);
    EXPECT_EQ(col6, (QStringList{"Flokk", "A1*", "A1", "B2*", "STA"}));
    EXPECT_EQ(text(0, 2, 5), QStringLiteral("Tvær línur hér"));
    QStringList col1;
    // Row 1 is the heading and rows 2 to 5 the deliveries, so the explanations start in row 6 with
    // no blank row between. A1 is explained once although it has two deliveries.
    for (int r = 6; r <= 11; ++r) col1 << text(0, r, 1);
    EXPECT_EQ(col1, (QStringList{"Skýringar:", "Flokkun með * eru afhendingar, en staðfestingar án *",
                                 "Flokkar á þessum lista eru:", "A1   = Fyrsti", "B2   = Óskilgreint eða vantar",
                                 "STA  = Staðfesting"}));
    QStringList sums;
    for (int r = 1; r <= 6; ++r) {
        QStringList row;
        for (int c = 1; c <= 5; ++c) row << text(1, r, c);
        sums << row.join(QLatin1Char('|'));
    }
    // An X under "Afhent" marks kind A and one under "Staðf." kind B. The last row adds up the
    // columns: four deliveries, two of each kind.
    EXPECT_EQ(sums, (QStringList{"|Flokkur|Fjöldi|Afhent|Staðf.", "|A1|1|X|", "|A1|1||X", "|B2|1|X|", "|STA|1||X",
                                 "Samtals:||4|2|2"}));
    // The text helper hides the cell type, so it is checked here that the count is stored as a
    // number.
    EXPECT_EQ(wb->cell(1, 2, 3)->kind, adapters::WorkbookCell::Number);
    EXPECT_EQ(workbooks().size(), 1);
    EXPECT_TRUE(afh->Teljarar.isEmpty());
}

TEST_F(ListarTest, ChangedStagesCheckThePeriodAndPrintTheTable) {
    skodun = reports::frmskodun::instance();
    skodun->Show();
    skodun->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(skodun));
    typeDate(skodun->fpDagFra, QStringLiteral("08122023"));
    ASSERT_EQ(skodun->fpDagFra->Text(), QStringLiteral("08/12/2023"));
    // The start is now a day after the end, 07/12/2023. No request is queued, so the click must
    // stop at the message box.
    QTest::mouseClick(skodun->cmdPrenta, Qt::LeftButton);
    ASSERT_EQ(boxes.texts(), QStringList{"Til og frá dagsetningar ekki réttar. Vinsamlegast athugið."});
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("Villa í dagsetningu"));

    typeDate(skodun->fpDagFra, QStringLiteral("07122023"));   // equal dates pass
    // The reply mixes a two-field heading record with a full one. In the table the full record's
    // last field, 0000, moves to the front, ahead of the land number.
    peer().expect(443, "7;07/12/2023;07/12/2023;", 40).list({"12-34;X", "100200;Gata;01/12/2023;Lýsing;0000;"});
    QTest::mouseClick(skodun->cmdPrenta, Qt::LeftButton);
    auto* preview = reports::frmskyrslur::instance();
    EXPECT_EQ(preview->Caption(), QStringLiteral("Breytt byggingarstig"));
    // A reference to the preview's own document, so each later d.texts() reads its contents at
    // that moment; t and h are copies.
    adapters::ReportDocument& d = preview->VSskyrsla();
    EXPECT_EQ(d.DocName(), QStringLiteral("Byggingarstig"));
    EXPECT_EQ(d.TableCell(24, 1, 3), 7);
    EXPECT_EQ(d.TableCell(24, 2, 3), 7);
    const QStringList t = d.texts();
    const int at = int(t.indexOf(QStringLiteral("12-34")));
    ASSERT_GE(at, 0);
    EXPECT_EQ(t.mid(at, 7), (QStringList{"12-34", "X", "0000", "100200", "Gata", "01/12/2023", "Lýsing"}));
    for (const char* cell : {"Breytt byggingarstig", "Falkrast", "Síða: ", "1 af 1", "Prentað: ", "04.03.2025", " 09:05",
                             "Tímabil 07/12/2023 til 07/12/2023", "Jón Jónsson"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(cell))) << cell;
    EXPECT_EQ(status.history().last(), QStringLiteral("Prentun lokið"));

    skodun->chksaga->setValue(1);
    // Ticking the box adds "2;" to the request, and each record carries one more field. "Stig 4;M"
    // is shown the other way round, as "M", "Stig 4".
    peer().expect(443, "7;07/12/2023;07/12/2023;2;", 40).list({"100200;Gata;01/12/2023;Stig 4;M;0000;"});
    QTest::mouseClick(skodun->cmdPrenta, Qt::LeftButton);
    const QStringList h = d.texts();
    EXPECT_TRUE(h.contains(QStringLiteral("Byggingarstig")));
    const int row = int(h.indexOf(QStringLiteral("100200")));
    EXPECT_EQ(h.mid(row - 1, 6), (QStringList{"0000", "100200", "Gata", "01/12/2023", "M", "Stig 4"}));

    const int pages = d.PageCount();
    // Reply code 100 stands for nothing found. The same table must remain in the preview, which is
    // why h and the page count were saved beforehand.
    peer().expect(443, "7;07/12/2023;07/12/2023;2;", 40).replyCode(100);
    QTest::mouseClick(skodun->cmdPrenta, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Ekkert fannst sem passaði við þessi skilyrði")));
    EXPECT_EQ(d.texts(), h);   // the preview as it was
    EXPECT_EQ(d.PageCount(), pages);
}

TEST_F(ListarTest, WithoutTheReportWindowBothStageListsStillReadTheirListWhole) {
    // Cleared after SetUp and before any click. A list that stopped reading because it has nowhere
    // to show the records would leave them on the link, where the next request would take them for
    // its own reply.
    core::reportHooks().frmskyrslur = nullptr;
    skodun = reports::frmskodun::instance();
    skodun->Load();
    peer().expect(443, "7;07/12/2023;07/12/2023;", 40).list({"12-34;X", "100200;Gata;01/12/2023;Lýsing;0000;"});
    QTest::mouseClick(skodun->cmdPrenta, Qt::LeftButton);

    core::lookupState().gSveitarfelag = QStringLiteral("0000");
    peer().expect(315, "BSTIG2;", 40).list({"4;Fokhelt;"});
    peer().expect(315, "TBSTIG;", 40).list({"1;Fokhelt;"});
    bstig = reports::frmSkodaBstig::instance();
    bstig->Load();
    // The blank choice is the last item here, and a blank stage is sent as a single space, hence
    // "; ; " in the request.
    bstig->coMstig->setListIndex(bstig->coMstig->ListCount() - 1);
    peer().expect(444, "7;1;0000;2024;2025; ; ", 40).list({"100200;Gata;01;Hús;4;2;0000;"});
    QTest::mouseClick(bstig->cmdskoda, Qt::LeftButton);
    // the next request reads its own reply (TearDown: nothing left on the link)
    peer().expect(444, "7;1;0000;2024;2025; ; ", 40).list({"100200;Gata;01;Hús;4;2;0000;"});
    QTest::mouseClick(bstig->Cmdexcel, Qt::LeftButton);
    EXPECT_NE(bstig->workbook(), nullptr);
}

TEST_F(ListarTest, StageStatusRequestPrintoutAndWorkbook) {
    core::lookupState().gSveitarfelag = QStringLiteral("0000");
    // The first code table fails and the second one arrives. The window reports this in a box and
    // can still be used for the requests below.
    peer().expect(315, "BSTIG2;", 40).replyCode(100);
    peer().expect(315, "TBSTIG;", 40).list({"1;Fokhelt;", "2;Fullgert;"});
    bstig = reports::frmSkodaBstig::instance();
    bstig->Load();
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Tókst ekki að sækja byggingarstig")));
    EXPECT_EQ(bstig->ArFra->Value(), 2024);
    EXPECT_EQ(bstig->ArTil->Value(), 2025);
    bstig->coMstig->setListIndex(bstig->coMstig->ListCount() - 1);

    // The second field follows the option buttons: 1 at the start and 0 once optgerd(1) is chosen.
    // The third is the municipality set above, followed by the two years.
    peer().expect(444, "7;1;0000;2024;2025; ; ", 40).list({});
    QTest::mouseClick(bstig->cmdskoda, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Ekkert fannst sem passaði við þessi skilyrði"));
    auto* preview = reports::frmskyrslur::instance();
    EXPECT_FALSE(preview->isVisible());

    bstig->optgerd(1)->setValue(true);
    peer().expect(444, "7;0;0000;2024;2025; ; ", 40).list({"1-9;Hverfi", "100200;Gata;01;Hús;4;2;0000;"});
    QTest::mouseClick(bstig->cmdskoda, Qt::LeftButton);
    EXPECT_TRUE(preview->isVisible());
    const QStringList t = preview->VSskyrsla().texts();
    EXPECT_TRUE(t.contains(QString::fromUtf8("Atvinnuhúsnæði")));
    EXPECT_TRUE(t.contains(QString::fromUtf8("Staða byggingarstigs í VQ")));
    // The land number is easy to find but is the second column, so the comparison starts one text
    // before it.
    const int row = int(t.indexOf(QStringLiteral("100200")));
    EXPECT_EQ(t.mid(row - 1, 7), (QStringList{"0000", "100200", "Gata", "01", "Hús", "4", "2"}));

    peer().expect(444, "7;0;0000;2024;2025; ; ", 40).list({"1-9;Hverfi", "100200;Gata;01;Hús;4;2;0000;"});
    QTest::mouseClick(bstig->Cmdexcel, Qt::LeftButton);
    const adapters::WorkbookWriter* wb = bstig->workbook();
    ASSERT_NE(wb, nullptr);
    EXPECT_EQ(wb->sheet(0).name, QString::fromUtf8("Staðabyggingarstigs"));
    QStringList head;
    for (int c = 1; c <= 7; ++c) head << wb->cell(0, 2, c)->text;
    EXPECT_EQ(head, (QStringList{"Sveit", "Landeign", "Heiti", "Mhl", "Texti/heiti", "Bstig", "Mstig"}));
    EXPECT_EQ(wb->cell(0, 3, 2)->text, QStringLiteral("1-9"));   // a heading record is a plain row
    // Stored as text so that the leading zero of "01" stays; a number cell would show 1.
    EXPECT_EQ(wb->cell(0, 4, 4)->kind, adapters::WorkbookCell::Text);
    EXPECT_EQ(wb->cell(0, 4, 4)->text, QStringLiteral("01"));
    EXPECT_EQ(wb->cell(0, 4, 1)->text, QStringLiteral("0000"));
    EXPECT_EQ(wb->sheet(0).widths.value(3), 30);
    EXPECT_EQ(wb->sheet(0).widths.value(5), 30);
    const QStringList s = status.history();
    // The count goes up for each record, heading records included: two records give two lines
    // before the closing text.
    EXPECT_EQ(s.mid(s.size() - 3), (QStringList{"Prenta lista  (færsla 1)", "Prenta lista  (færsla 2)", "Prentun lokið"}));
    EXPECT_TRUE(bstig->Cmdexcel->isEnabled());
    ASSERT_EQ(workbooks().size(), 1);

    peer().expect(444, "7;0;0000;2024;2025; ; ", 40).list({});
    QTest::mouseClick(bstig->Cmdexcel, Qt::LeftButton);
    EXPECT_EQ(workbooks().size(), 1);   // nothing found: no workbook
}


// Loads the stage-status window with both code tables answered; the blank stages are the first
// construction-stage item and the last assessment-stage item.
struct StageStatusTest : ListarTest {
    // The municipality and both code table answers must be in place before Load(). The spaces
    // inside "*    3" are part of the value and return unchanged in the requests.
    void SetUp() override {
        ListarTest::SetUp();
        core::lookupState().gSveitarfelag = QStringLiteral("*    3");
        peer().expect(315, "BSTIG2;", 40).list({"4;Fokhelt;", "7;Fullgert;"});
        peer().expect(315, "TBSTIG;", 40).list({"1;Matsstig eitt;"});
        bstig = reports::frmSkodaBstig::instance();
        bstig->Load();
        bstig->coBstig->setListIndex(0);
        bstig->coMstig->setListIndex(bstig->coMstig->ListCount() - 1);
    }
    // Makes n full records with consecutive land numbers starting at 100200; everything else is
    // the same in each.
    static std::vector<std::string> records(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(std::to_string(100200 + i) + ";Gata;01;Hús;4;2;3000;");
        return out;
    }
    // Posted before a click: runs while the records let window events through.
    void noteButtonsWhileBusy() {
        // The window is the timer's context, so the call is dropped if the window is destroyed
        // first. If no events were let through during the click, busyStates would still be empty,
        // so finding two false values proves both that events ran and that the buttons were off.
        QTimer::singleShot(0, bstig, [this] { busyStates << bstig->cmdskoda->isEnabled() << bstig->Cmdexcel->isEnabled(); });
    }
    QList<bool> busyStates;
};

TEST_F(StageStatusTest, BlankStagesCommercialOnEveryPageAndNothingFound) {
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(bstig->coBstig->List(0), QStringLiteral(" "));
    EXPECT_EQ(bstig->coBstig->List(1), QStringLiteral("4: Fokhelt"));
    peer().expect(444, "7;1;*    3;2024;2025; ; ", 40).list({});
    QTest::mouseClick(bstig->cmdskoda, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Ekkert fannst sem passaði við þessi skilyrði"});
    EXPECT_EQ(boxes.boxes()[0].title, QString());
    EXPECT_FALSE(reports::frmskyrslur::instance()->isVisible());
    // When nothing is found, the preview button ends with the status text cleared.
    EXPECT_EQ(status.history().last(), QString());

    // Item 2 is "7: Fullgert", after the blank and "4: Fokhelt", and item 0 of the other list is
    // stage 1. The request therefore ends in "7;1", without the names.
    bstig->coBstig->setListIndex(2);   // a chosen stage sends its code alone
    bstig->coMstig->setListIndex(0);
    peer().expect(444, "7;1;*    3;2024;2025;7;1", 40).replyCode(100);
    QTest::mouseClick(bstig->Cmdexcel, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Ekkert fannst sem passaði við þessi skilyrði"));
    // The workbook is not created until there are records, so a fruitless search leaves neither an
    // object nor a file.
    EXPECT_EQ(bstig->workbook(), nullptr);
    EXPECT_TRUE(workbooks().isEmpty());

    bstig->coBstig->setListIndex(0);
    bstig->coMstig->setListIndex(bstig->coMstig->ListCount() - 1);
    bstig->optgerd(1)->setValue(true);
    // Enough rows to run past one page, so the loop below can check that the page heading and page
    // number are repeated.
    std::vector<std::string> rows = records(120);
    rows.insert(rows.begin(), "1-9;Hverfi");
    peer().expect(444, "7;0;*    3;2024;2025; ; ", 40).list(rows);
    noteButtonsWhileBusy();
    QTest::mouseClick(bstig->cmdskoda, Qt::LeftButton);
    EXPECT_EQ(busyStates, (QList<bool>{false, false}));
    EXPECT_TRUE(bstig->cmdskoda->isEnabled());
    auto* preview = reports::frmskyrslur::instance();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->Caption(), QStringLiteral("Staða byggingarstigs"));
    const adapters::ReportDocument& d = preview->VSskyrsla();
    ASSERT_GE(d.PageCount(), 2);
    for (int p = 0; p < d.PageCount(); ++p) {
        const QStringList t = d.pages()[size_t(p)].texts();
        SCOPED_TRACE(p + 1);
        const int x3 = int(t.indexOf(QString::fromUtf8("Atvinnuhúsnæði")));
        ASSERT_GE(x3, 0);
        EXPECT_EQ(t.mid(x3, 3), (QStringList{"Atvinnuhúsnæði", " ", " 09:05"}));
        EXPECT_TRUE(t.contains(QStringLiteral("%1 af %2").arg(p + 1).arg(d.PageCount())));
        EXPECT_TRUE(t.contains(QStringLiteral("Jón Jónsson")));
    }
    // the heading record: field 1 under SvByggð, field 2 under Heiti (1200 + 1200 further right)
    const auto item = [&](const QString& text) -> const adapters::ReportItem* {
        for (const adapters::ReportItem& i : d.pages()[0].items)
            if (i.kind == adapters::ReportItem::Text && !i.overlay && i.text == text) return &i;
        return nullptr;
    };
    const adapters::ReportItem* sv = item(QStringLiteral("1-9"));
    const adapters::ReportItem* heiti = item(QStringLiteral("Hverfi"));
    const adapters::ReportItem* street = item(QStringLiteral("Gata"));
    ASSERT_TRUE(sv && heiti && street);
    EXPECT_NEAR(heiti->rect.left(), street->rect.left(), 1);
    EXPECT_NEAR(heiti->rect.left() - sv->rect.left(), 2400, 1);
    EXPECT_NEAR(heiti->rect.top(), sv->rect.top(), 1);
    EXPECT_EQ(status.history().last(), QStringLiteral("Prentun lokið"));
}

TEST_F(StageStatusTest, WorkbookRowsStatusCountAndNoFileWithoutRecords) {
    // Covers a heading record of two fields, a full record, and one with an empty building number
    // and empty stages.
    peer().expect(444, "7;1;*    3;2024;2025; ; ", 40).list({"1-9;Hverfi", "100200;Gata;01;Hús;4;2;3000;", "100201;Bær;;Útihús;;;3000;"});
    noteButtonsWhileBusy();
    QTest::mouseClick(bstig->Cmdexcel, Qt::LeftButton);
    EXPECT_EQ(busyStates, (QList<bool>{false, false}));
    const adapters::WorkbookWriter* wb = bstig->workbook();
    ASSERT_NE(wb, nullptr);
    ASSERT_EQ(wb->sheetCount(), 1);
    EXPECT_EQ(wb->sheet(0).name, QString::fromUtf8("Staðabyggingarstigs"));
    const auto row = [&](int r) {
        QStringList out;
        for (int c = 1; c <= 7; ++c) {
            const adapters::WorkbookCell* x = wb->cell(0, r, c);
            out << (x ? x->text : QStringLiteral("<none>"));
        }
        return out;
    };
    EXPECT_EQ(row(1), QStringList(7, QStringLiteral("<none>")));   // row 1 stays empty
    EXPECT_EQ(row(2), (QStringList{"Sveit", "Landeign", "Heiti", "Mhl", "Texti/heiti", "Bstig", "Mstig"}));
    EXPECT_EQ(row(3), (QStringList{"", "1-9", "Hverfi", "", "", "", ""}));   // a heading record as a plain row
    EXPECT_EQ(row(4), (QStringList{"3000", "100200", "Gata", "01", "Hús", "4", "2"}));
    EXPECT_EQ(row(5), (QStringList{"3000", "100201", "Bær", "", "Útihús", "", ""}));
    EXPECT_EQ(wb->cell(0, 4, 4)->kind, adapters::WorkbookCell::Text);
    // Row 6 would follow the last record; nothing may be written there.
    EXPECT_EQ(wb->cell(0, 6, 1), nullptr);
    EXPECT_EQ(wb->sheet(0).widths.value(3), 30);
    EXPECT_EQ(wb->sheet(0).widths.value(5), 30);
    // No other column has its width set.
    EXPECT_EQ(wb->sheet(0).widths.size(), 2);
    const QStringList s = status.history();
    // lastIndexOf compares whole entries, so it finds the opening "Prenta lista" and not the lines
    // with a record count. What follows it is then the course of this one run.
    const int at = int(s.lastIndexOf(QStringLiteral("Prenta lista")));
    ASSERT_GE(at, 0);
    EXPECT_EQ(s.mid(at + 1), (QStringList{"Prenta lista  (færsla 1)", "Prenta lista  (færsla 2)",
                                          "Prenta lista  (færsla 3)", "Prentun lokið"}));
    ASSERT_EQ(workbooks().size(), 1);

    // An empty reply after a successful export: one box appears, the earlier file remains the only
    // one, and the button must be usable again.
    peer().expect(444, "7;1;*    3;2024;2025; ; ", 40).list({});
    QTest::mouseClick(bstig->Cmdexcel, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Ekkert fannst sem passaði við þessi skilyrði"});
    EXPECT_EQ(status.history().last(), QStringLiteral("Prentun lokið"));
    EXPECT_EQ(workbooks().size(), 1);   // no second file
    EXPECT_TRUE(bstig->Cmdexcel->isEnabled());
}

}  // namespace
