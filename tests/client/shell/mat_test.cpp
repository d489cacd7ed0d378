/*
 * Drives the parts of a main window one at a time against a scripted server: its idle heartbeat,
 * task count, toolbar and status layout, browser and help links, child windows and report menu.
 * The fixture builds a new window for each test over program-wide state that it first resets, and
 * the report menu tests add a small menu of their own. A test that expects a request queues it
 * with its answer on peer() before it ticks a timer, clicks or calls a method. It then reads the
 * outcome from captions, positions, the peer's transcript, or the boxes, addresses and processes
 * recorded in boxes.
 */
#include "mat.h"
#include "shellstate.h"

#include "frmLand.h"
#include "frmTilkynning.h"
#include "frmVLand.h"
#include "frmVMhl.h"

#include "beidni.h"
#include "formroutines.h"
#include "statusline.h"
#include "qtprint.h"
#include "scopedenv.h"
#include "session.h"
#include "testlink.h"
#include "timertick.h"
#include "twips.h"
#include "uppflettingar.h"
#include "usersettings.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbmenu.h"
#include "vbtimer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QScreen>
#include <QScrollBar>
#include <QPointer>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using shell::Mat;

// A main window on an open session, not loaded: its parts are driven one by one.
struct MatTest : ClientTest {
    // The shell state and hooks outlive a single test, so they are reset before the window is
    // built; otherwise a gPulsBil or helpFile set by one test would still hold in the next.
    void SetUp() override {
        ClientTest::SetUp();
        shell::shellState() = {};
        shell::matHooks() = {};
        // Settings go to a file in this test's own temporary directory, which is why the path is
        // set before the window exists and may read any.
        adapters::UserSettings::instance().setFile(dir.filePath(QStringLiteral("settings.ini")));
        mat = new Mat;
    }
    void TearDown() override {
        // The window goes first, while the test's settings file and the base fixture's session are
        // still in place.
        delete mat.data();
        adapters::UserSettings::instance().setFile(QString());
        ClientTest::TearDown();
    }
    QTemporaryDir dir;
    // The pointer clears itself if the window is destroyed during a test, and TearDown then
    // deletes null, which does nothing.
    QPointer<Mat> mat;
};

// Each idle minute is a real tick of the idle timer.
TEST_F(MatTest, HeartbeatGoesOutAfterThePeriodOfIdleMinutes) {
    // With a period of 1 a single idle tick is enough to send. The request text carries the same
    // number as the period: "1;" here, "2;" in the test with period 2.
    shell::shellState().gPulsBil = 1;
    // The blanks around OK are deliberate: the answer still counts as a good one, so neither a box
    // nor the end of the program may follow.
    peer().expect(1, "1;", 0).replyOk().record(" OK ");
    tickOnce(*mat->adgerdarleysi);
    peer().sync();
    EXPECT_EQ(peer().transcript().size(), 1u);
    EXPECT_TRUE(mat->adgerdarleysi->Enabled());
    // The idle count is back at zero once the heartbeat is out, so the next tick counts to 1 again
    // and sends the second heartbeat.
    EXPECT_EQ(core::session().gAdgerdaleysi, 0);
    peer().expect(1, "1;", 0).replyOk().record("OK");
    tickOnce(*mat->adgerdarleysi);
    peer().sync();
    EXPECT_EQ(peer().transcript().size(), 2u);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_FALSE(boxes.programEnded());
}

// With a period of 2, the first tick counts 1, the request sets the count back to 0, the second
// tick counts 1 and sends nothing, and the third reaches 2 and sends the heartbeat.
TEST_F(MatTest, AnyRequestPostponesTheHeartbeat) {
    shell::shellState().gPulsBil = 2;
    tickOnce(*mat->adgerdarleysi);                // one idle minute
    peer().expect(412, "", 0).replyOk().record("17;");
    QString numer;
    core::FaRadnumer(numer);                      // a request: counting starts again
    tickOnce(*mat->adgerdarleysi);
    peer().sync();
    // The one entry is request 412 itself; had the count not started again, a heartbeat would make
    // it two.
    EXPECT_EQ(peer().transcript().size(), 1u);
    peer().expect(1, "2;", 0).replyOk().record("OK");
    tickOnce(*mat->adgerdarleysi);                // the second idle minute in a row
    peer().sync();
    EXPECT_EQ(peer().transcript().size(), 2u);
}

// The comparison with OK minds the case of letters, so "ok" ends the program just as an empty or a
// different answer does.
TEST_F(MatTest, HeartbeatAnsweredWithoutOkEndsTheProgramWithoutGoodbye) {
    for (const char* answer : {"ok", "", "Lokað"}) {
        SCOPED_TRACE(answer);
        // The box count below is exactly one per answer, so what the previous answer left behind
        // has to go first.
        boxes.clear();
        shell::shellState().gPulsBil = 1;
        mat->adgerdarleysi->setEnabled(true);     // the last case's end switched it off
        peer().expect(1, "1;", 0).replyOk().record(answer);
        tickOnce(*mat->adgerdarleysi);   // the end stops at the tick's own handler, as from the event loop
        EXPECT_TRUE(boxes.programEnded());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, "Hámarks tengitíma náð. Endurræsið forritið");
        EXPECT_EQ(boxes.boxes()[0].style, 16);
        EXPECT_FALSE(mat->adgerdarleysi->Enabled());
    }
}

// A negative server code is not taken as an answer without OK: the program keeps running and the
// timer stays on, so a later tick can try again.
TEST_F(MatTest, HeartbeatAnsweredWithAServerCodeGoesOn) {
    shell::shellState().gPulsBil = 1;
    peer().expect(1, "1;", 0).replyCode(-201);
    tickOnce(*mat->adgerdarleysi);
    EXPECT_FALSE(boxes.programEnded());
    EXPECT_TRUE(mat->adgerdarleysi->Enabled());
}

// The timer is switched off at its tick, not when the period is set. Any request switches it on
// again, so a period of 0 costs one empty tick after each burst of requests, and the transcript
// holds only request 412.
TEST_F(MatTest, PeriodZeroNeverSendsTheHeartbeat) {
    shell::shellState().gPulsBil = 0;
    tickOnce(*mat->adgerdarleysi);
    EXPECT_FALSE(mat->adgerdarleysi->Enabled()) << "the first tick switches the timer off: no more come";
    // The next request starts the timer again, for another full minute.
    peer().expect(412, "", 0).replyOk().record("17;");
    QString numer;
    core::FaRadnumer(numer);
    EXPECT_TRUE(mat->adgerdarleysi->Enabled());
    EXPECT_EQ(mat->adgerdarleysi->Interval(), 60000);
    tickOnce(*mat->adgerdarleysi);
    EXPECT_FALSE(mat->adgerdarleysi->Enabled());
    peer().sync();
    EXPECT_EQ(peer().transcript().size(), 1u);
}

// One server answer and what the window makes of it. The record is sent only when code is 0, and
// an empty box text means that no box may appear.
struct CountCase {
    const char* name;
    long code;
    std::string record;
    QString shown;
    QString box = {};
};

// The count is shown without its blanks, " 12 " as "12". Code 100 means no rows and gives a plain
// "0", while -201 gives "0" as well but also a box with the code.
TEST_F(MatTest, TaskCountShowsTheServersCount) {
    const CountCase cases[] = {
        {"a count", 0, " 12 ", QStringLiteral("12")},
        {"none", 100, "", QStringLiteral("0")},
        {"database error", -201, "", QStringLiteral("0"), QStringLiteral("Villa á samskiptum við gagnagrunn SQLCODE =     -201")},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // A caption the method would not produce is set first, so a label left untouched cannot
        // pass for a correct result.
        mat->lblVinnLiFj->setCaption(QStringLiteral("x"));
        auto& step = peer().expect(445, ";", 40).replyCode(c.code);
        if (c.code == 0) step.record(c.record);
        mat->TeljaVerkefni();
        EXPECT_EQ(mat->lblVinnLiFj->Caption(), c.shown);
        // The idle timer has to be running after the request whichever code came back, the
        // database error included.
        EXPECT_TRUE(mat->adgerdarleysi->Enabled());
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes.boxes().isEmpty());
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(boxes.boxes()[0].text, c.box);
            EXPECT_EQ(boxes.boxes()[0].style, 0);
        }
    }
}

// With the link closed no request is queued. The label still falls back to "0", but the box has
// style 16, unlike the style 0 of a database error; its wording is left open and only has to be
// non-empty.
TEST_F(MatTest, TaskCountOnALinkThatFailsShowsTheConnectorsText) {
    link.close();
    core::session().gTengi = 0;
    mat->TeljaVerkefni();
    EXPECT_EQ(mat->lblVinnLiFj->Caption(), "0");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].style, 16);
    EXPECT_FALSE(boxes.boxes()[0].text.isEmpty());
}

// Widths are in twips. At 8755 nothing moves; at 8756 the combo goes to 8756 - 2355 - 250 = 6151
// and its label to 6151 - 975 = 5176. The tolerance of 15 is one pixel at 96 dpi, since positions
// are rounded to whole pixels.
TEST_F(MatTest, ToolbarComboFollowsTheRightEdgeOnlyWhenThereIsRoom) {
    const int comboLeft = adapters::Left(mat->cmbSveit);
    const int labelLeft = adapters::Left(mat->labSveit);
    mat->layoutToolbar(8755);
    EXPECT_EQ(adapters::Left(mat->cmbSveit), comboLeft);
    EXPECT_EQ(adapters::Left(mat->labSveit), labelLeft);
    mat->layoutToolbar(8756);
    EXPECT_NEAR(adapters::Left(mat->cmbSveit), 8756 - 2355 - 250, 15);
    EXPECT_NEAR(adapters::Left(mat->labSveit), adapters::Left(mat->cmbSveit) - 975, 15);
    mat->layoutToolbar(20000);
    EXPECT_NEAR(adapters::Left(mat->cmbSveit), 20000 - 2355 - 250, 15);
}

// Only the controls the design gives a tool tip carry one; the picture buttons carry none.
TEST_F(MatTest, ToolbarAndStatusPanelsCarryTheirDesignToolTipsOnly) {
    // The whole map is compared, so an additional tool tip on a named control fails the test just
    // as a missing or changed one does.
    const std::map<QString, QString> tips = {
        {"Frame1", "Viðhengi"},
        {"PicVidhengi", "Viðhengi"},
        {"labSveit", "Sveitarfélag sem unnið er í"},
        {"cmbSveit", "Sveitarfélag sem unnið er í"},
        {"lbleidbeiningar", "Kennslumyndbönd, leiðbeiningar og fleira"},
        {"panBod", "Villuboð og athugasemdir"},
        {"panBas", "Gagnagrunnur"},
        {"panVer", "Notandanúmer skráningaraðila"},
        {"panNot", "Notandi"},
        {"picLock", "Samskipti dulkóðuð"},
    };
    std::map<QString, QString> found;
    // The search goes through all levels below the two panels but leaves out the panels
    // themselves. Widgets without an object name are passed over.
    for (QWidget* panel : {static_cast<QWidget*>(mat->PicToolBar), static_cast<QWidget*>(mat->Panel3D1)})
        for (QWidget* w : panel->findChildren<QWidget*>())
            if (!w->toolTip().isEmpty() && !w->objectName().isEmpty()) found[w->objectName()] = w->toolTip();
    EXPECT_EQ(found, tips);
    // The buttons are checked on their own because the map above would miss a tip on a button
    // without an object name.
    for (adapters::VbButton* b : mat->Command3D1) EXPECT_TRUE(b->toolTip().isEmpty());
}

// Only the message panel takes up spare width; the other four keep theirs and move along. If S
// were 5000, a width of 14000 would give the message panel 14000 - 440 - 5000 = 8560 and put
// panBas at 8640.
TEST_F(MatTest, StatusPanelsStretchTheMessagePanel) {
    const int S = adapters::Width(mat->panBas) + adapters::Width(mat->panVer) + adapters::Width(mat->panNot) +
                  adapters::Width(mat->picLock);
    const int widthBefore = adapters::Width(mat->panBod);
    // At this width the message panel must keep the size it had, so the stretching may only show
    // above it.
    mat->layoutStatusPanels(2175 + 160 + S);
    EXPECT_EQ(adapters::Width(mat->panBod), widthBefore);
    mat->layoutStatusPanels(14000);
    EXPECT_NEAR(adapters::Width(mat->panBod), 14000 - 440 - S, 15);
    EXPECT_EQ(adapters::Left(mat->panBod), 75);
    // The message panel starts at 75, so an offset of 80 leaves a gap of 5 after it. The gaps
    // further right are 40, 40 and 10.
    EXPECT_NEAR(adapters::Left(mat->panBas), adapters::Width(mat->panBod) + 80, 15);
    EXPECT_NEAR(adapters::Left(mat->panVer), adapters::Left(mat->panBas) + adapters::Width(mat->panBas) + 40, 15);
    EXPECT_NEAR(adapters::Left(mat->panNot), adapters::Left(mat->panVer) + adapters::Width(mat->panVer) + 40, 15);
    EXPECT_NEAR(adapters::Left(mat->picLock), adapters::Left(mat->panNot) + adapters::Width(mat->panNot) + 10, 15);
}

// The core routines are called without naming a window, yet the text lands on this window's
// panels: SetjaStodu writes to panBod and SynaGrunn to panBas.
TEST_F(MatTest, StatusPanelsAreTheStatusLineOfTheProgram) {
    core::SetjaStodu(QStringLiteral("Villa í færslu"));
    core::SynaGrunn(QStringLiteral("Vinnugrunnur"));
    EXPECT_EQ(mat->panBod->Caption(), "Villa í færslu");
    EXPECT_EQ(mat->panBas->Caption(), "Vinnugrunnur");
    EXPECT_EQ(core::statusLine().panelText(core::StatusPanel::panBas), "Vinnugrunnur");
}

// In the expectations an empty opened, started or box means that nothing of that kind may happen.
// The first entry of started is a bare program name, the rest its arguments.
struct BrowserCase {
    const char* name;
    const char* choice;
    const char* programs;   // fake programs on PATH, blank-separated
    QString address;
    QString opened = {};
    QStringList started = {};
    QString box = {};
};

// A missing Chrome is told in a box and nothing opens, while a missing Edge falls back to the
// default browser. With both Chrome programs present chromium is taken. Text that is not a web
// address is dropped silently, whichever browser is chosen.
TEST_F(MatTest, AddressesOpenInTheChosenBrowser) {
    const QString url = QStringLiteral("https://leidbeiningar.example/kennsla?efni=1");
    const BrowserCase cases[] = {
        {"default browser", "Sjálfgefið", "", url, url},
        {"anything else is the default", "Firefox", "chromium", url, url},
        {"Chrome", "Chrome", "google-chrome chromium", url, {}, {"chromium", "--", url}},
        {"Chrome missing", "Chrome", "", url, {}, {}, QStringLiteral("Fann ekki Chrome vafra")},
        {"Edge", "Edge", "microsoft-edge", url, {}, {"microsoft-edge", "--", url}},
        {"Edge missing: the default browser", "Edge", "", url, url},
        {"not a web address", "Chrome", "chromium", QStringLiteral("file:///etc/passwd")},
        {"a command line is no address", "Sjálfgefið", "", QStringLiteral("calc.exe & del *")},
    };
    for (const BrowserCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        QTemporaryDir bin;
        // Skipping empty parts matters for the cases without programs: splitting "" would
        // otherwise yield one empty name, and creating a file under it would fail.
        for (const QString& program : QString::fromLatin1(c.programs).split(u' ', Qt::SkipEmptyParts)) {
            QFile f(bin.filePath(program));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The lookup needs an executable file, but its content plays no part: the start is
            // only recorded and compared.
            f.write("#!/bin/sh\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The search path holds this directory alone, so a browser installed on the machine
        // running the test cannot change the outcome.
        ScopedEnv path("PATH", QFile::encodeName(bin.path()));
        adapters::SaveSetting(QStringLiteral("Almennt"), QStringLiteral("Vafri"), QString::fromUtf8(c.choice));
        mat->OpnaIVafra(c.address);
        if (c.opened.isEmpty()) EXPECT_TRUE(boxes.openedUrls().isEmpty());
        else EXPECT_EQ(boxes.openedUrls(), QList<QUrl>({QUrl(c.opened)}));
        if (c.started.isEmpty()) {
            EXPECT_TRUE(boxes.processes().isEmpty());
        } else {
            ASSERT_EQ(boxes.processes().size(), 1);
            QStringList expected = c.started;
            // The program is expected by its full path as found on the search path, not by its
            // bare name.
            expected[0] = bin.filePath(expected[0]);
            EXPECT_EQ(boxes.processes()[0], expected);
        }
        EXPECT_EQ(boxes.texts(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
    }
}

// The click asks the server for the address each time, so the second, empty answer takes effect at
// once and opens nothing.
TEST_F(MatTest, GuideLinkOpensTheServersAddress) {
    mat->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mat));
    peer().expect(458, "Leidbeiningar;", 1).replyOk().record("https://leidbeiningar.example/");
    QTest::mouseClick(mat->lbleidbeiningar, Qt::LeftButton);
    EXPECT_EQ(boxes.openedUrls(), QList<QUrl>({QUrl(QStringLiteral("https://leidbeiningar.example/"))}));
    // This also empties the record of opened addresses; the last check would otherwise still see
    // the first click's address.
    boxes.clear();
    peer().expect(458, "Leidbeiningar;", 1).replyOk().record("");
    QTest::mouseClick(mat->lbleidbeiningar, Qt::LeftButton);
    EXPECT_TRUE(boxes.openedUrls().isEmpty());
}

TEST_F(MatTest, GuideLinkTurnsBlueUnderThePointer) {
    mat->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mat));
    adapters::VbLabel* guide = mat->lbleidbeiningar;
    // the pixels of the link's letters painted in a strong blue
    const auto bluePixels = [guide] {
        const QImage picture = guide->grab().toImage();
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // The limits leave out grey and black text as well as pale edge pixels, in which
                // red and green are high too or blue is low.
                if (c.blue() > 180 && c.red() < 80 && c.green() < 80) ++n;
            }
        return n;
    };
    EXPECT_EQ(bluePixels(), 0);
    QTest::mouseMove(guide, guide->rect().center());
    QApplication::processEvents();
    // A lower bound is used because the exact number of pixels depends on the font and its
    // smoothing.
    EXPECT_GT(bluePixels(), 20) << "under the pointer the guide is drawn blue";
    // A point five pixels left of the guide, carried over screen coordinates into those of the
    // toolbar, so that the pointer really leaves the guide for its parent.
    const QPoint beside = mat->PicToolBar->mapFromGlobal(guide->mapToGlobal(QPoint(-5, guide->height() / 2)));
    QTest::mouseMove(mat->PicToolBar, beside);
    QApplication::processEvents();
    EXPECT_EQ(bluePixels(), 0) << "off the guide it has its own colour again";
}

TEST_F(MatTest, AGuideOrHelpTheDesktopCannotOpenIsToldInABox) {
    mat->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mat));
    // The refusal has to last through the clear() further down, because the help file in the
    // second half must fail to open as well.
    boxes.refuseOpens(true);
    peer().expect(458, "Leidbeiningar;", 1).replyOk().record("https://leidbeiningar.example/");
    QTest::mouseClick(mat->lbleidbeiningar, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith("Ekki tókst að opna slóðina https://leidbeiningar.example/"))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_EQ(boxes.boxes()[0].style, 48);
    boxes.clear();
    shell::shellState().helpFile = dir.filePath(QStringLiteral("hjalp.chm"));
    QTest::mouseClick(mat->Command3D1[1], Qt::LeftButton);
    // The attempt is recorded even though it is refused, which shows that the button tried the
    // configured help file before the box came up.
    EXPECT_EQ(boxes.openedFiles(), QStringList{shell::shellState().helpFile});
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith("Ekki tókst að opna skrána ")) << boxes.boxes()[0].text.toStdString();
}

TEST_F(MatTest, TheLargeWorkWindowsOpenWithinReachOfTheWorkArea) {
    mat->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mat));
    // the toolbar's design width, or the whole width of a screen too small for it
    const QRect screen = mat->screen()->availableGeometry();
    // 16080 twips are 1072 pixels at 96 dpi. One pixel less is allowed for rounding.
    EXPECT_GE(mat->width(), std::min(adapters::twipsToPixels(16080, mat), screen.width()) - 1);
    QMdiArea* area = mat->mdiArea();
    // The list holds functions rather than forms, so that a form is created only when its turn
    // comes and the previous one is gone.
    const std::pair<const char*, std::function<adapters::VbForm*()>> windows[] = {
        {"frmLand", [] { return new structures::frmLand; }},
        {"frmTilkynning", [] { return new search::frmTilkynning; }},
        {"frmVMhl", [] { return new structurelist::frmVMhl; }},
        {"frmVLand", [] { return new search::frmVLand; }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        adapters::VbForm* form = make();
        ASSERT_TRUE(form->MdiChild());
        // as its load places it, at its opening size
        mat->addChild(form);
        form->outerWindow()->show();
        // The qualified call takes Qt's own show and passes over any that the form class declares,
        // so the form appears without being loaded.
        form->QWidget::show();
        core::MidjaForm(form);
        QApplication::processEvents();
        QWidget* sub = form->outerWindow();
        // Only the land record must fit the area as a whole. The other three may be larger,
        // provided that scrolling reaches their edges.
        if (std::string(name) == "frmLand") {
            // the largest of them, which the work area is sized for, needs no scrolling: "Til baka" in sight
            const QRect whole(QPoint(0, 0), area->viewport()->size());
            EXPECT_TRUE(whole.contains(sub->geometry())) << "land record " << sub->width() << "x" << sub->height()
                                                         << " in " << whole.width() << "x" << whole.height();
            auto* back = form->findChild<QWidget*>(QStringLiteral("Command5"));
            ASSERT_NE(back, nullptr);
            EXPECT_TRUE(whole.contains(QRect(back->mapTo(area->viewport(), QPoint(0, 0)), back->size())));
        }
        EXPECT_GE(sub->x(), 0);
        EXPECT_GE(sub->y(), 0);
        QWidget* view = area->viewport();
        // a window larger than the area is reached by its scroll bars: scrolled to their ends, it ends inside
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QApplication::processEvents();
        // Scrolling the area moves its child windows, so the geometry is read again here, after
        // the scroll, to see where the right and bottom edges ended up.
        const QRect seen = sub->geometry();
        EXPECT_LE(seen.right(), view->width()) << "width " << sub->width() << " in " << view->width();
        EXPECT_LE(seen.bottom(), view->height()) << "height " << sub->height() << " in " << view->height();
        // Back at the start of both scroll bars, the opposite corner is checked: a window placed
        // at a negative position would stay out of reach there.
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
        EXPECT_GE(sub->geometry().left(), 0);
        EXPECT_GE(sub->geometry().top(), 0) << "the title bar can be reached";
        delete sub;   // never loaded: nothing to unload
    }
}

TEST_F(MatTest, StopTimerTickSetsTheFlag) {
    // Cleared first, so that only the tick can have set it.
    mat->gbStopTimer = false;
    // started as a web call starts it for its time-out
    mat->StopTimer->setInterval(60000);
    mat->StopTimer->setEnabled(true);
    tickOnce(*mat->StopTimer);
    EXPECT_TRUE(mat->gbStopTimer);
}

// ---- the report menu

struct ReportMenuTest : MatTest {
    // The report menu is stood up without the shell's own: one item named mnuReport at index 0, as
    // in the design. The window is given the address of the array, which holds good because
    // TearDown deletes the window before the fixture's members are destroyed.
    void SetUp() override {
        MatTest::SetUp();
        file = std::make_unique<adapters::VbMenu>(QStringLiteral("mnugs"), QStringLiteral("&Skrár"));
        auto* first = file->addItem(QStringLiteral("mnuReport"), QStringLiteral("Ekkert"));
        mnuReport.add(first, 0);
        mat->setReportMenu(&mnuReport);
    }
    // Reads the menu as a user would see it: hidden items are left out, and items are matched by
    // object name because added reports share the name of the first.
    QStringList captions() const {
        QStringList out;
        for (adapters::VbMenu* item : file->items())
            if (item->objectName() == u"mnuReport" && item->Visible()) out << item->Caption();
        return out;
    }
    std::unique_ptr<adapters::VbMenu> file;
    adapters::MenuArray mnuReport;
};

// With an empty code table the first item is hidden but not removed, so the array keeps index 0 to
// build on later.
TEST_F(ReportMenuTest, NoReportsHideTheDesignItem) {
    peer().expect(315, "TALVREPORT;", 40).list({});
    mat->SmidaSkyrsluvalmynd();
    EXPECT_FALSE(mnuReport(0)->Visible());
    EXPECT_EQ(mnuReport.Count(), 1);
}

// Request 315 gives the codes and request 448 the description of one code. The caption is the
// second field of the description, while the collection keeps the whole record under the table
// name joined to the code, TALVREPORT and R1.
TEST_F(ReportMenuTest, OneReportTakesTheDesignItem) {
    peer().expect(315, "TALVREPORT;", 40).list({"R1;Eitt;"});
    peer().expect(448, "R1;", 0).list({"101;Lóðir sveitarfélags;Allar lóðir"});
    mat->SmidaSkyrsluvalmynd();
    EXPECT_EQ(mnuReport.Count(), 1);
    EXPECT_EQ(captions(), QStringList({"Lóðir sveitarfélags"}));
    EXPECT_EQ(mat->colSkyrslur().Item(QStringLiteral("TALVREPORTR1"))->Gildi(), "101;Lóðir sveitarfélags;Allar lóðir");
}

// Code " B " is trimmed before it is asked for, and the second A is skipped without another
// request. B has two descriptions and the last one wins, giving "Önnur". C has none (code 100), so
// its own table row is used, giving "c". Four rows thus make three items.
TEST_F(ReportMenuTest, ItemsFollowTheCodeTableAndTheLastDescription) {
    peer().expect(315, "TALVREPORT;", 40).list({"A;a;", " B ;b;", "A;tvítekið;", "C;c;"});
    peer().expect(448, "A;", 0).list({"1;Fyrsta;x"});
    peer().expect(448, "B;", 0).list({"2;Gamla;y", "3;Önnur;z"});
    peer().expect(448, "C;", 0).replyCode(100);
    mat->SmidaSkyrsluvalmynd();
    EXPECT_EQ(mnuReport.Count(), 3);
    EXPECT_EQ(captions(), QStringList({"Fyrsta", "Önnur", "c"}));
    // The collection counts from 1 while the menu array counts from 0, so B, the second report, is
    // item 2 here.
    EXPECT_EQ(mat->colSkyrslur().Item(2)->Gildi(), "3;Önnur;z");
    EXPECT_EQ(mat->colSkyrslur().Item(3)->Gildi(), "C;c;");
    EXPECT_EQ(mat->colSkyrslur().Item(1)->tegund(), "TALVREPORT");
}

}  // namespace
