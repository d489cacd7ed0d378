// The stage-status window lets window events through while it reads its records: what the user does
// meanwhile waits until the reply has been read, and a request asked for meanwhile goes after it.
#include "beidni.h"
#include "beidnitexti.h"
#include "fixedclock.h"
#include "frmSkodaBstig.h"
#include "frmskyrslur.h"
#include "reportdocument.h"
#include "session.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbmenu.h"
#include "workbookwriter.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {
// Checks what happens to clicks, keys and typed text around the stage window's request for
// records. The fixture opens the window on scripted lookups, and each test queues a 444 reply,
// usually with an action to run while it is being read, before clicking the preview or Excel
// button. The click returns when the run has ended, so the checks after it see the finished report
// or workbook. Calling settle() then delivers whatever was held back, which separates input that
// is postponed from input that is dropped.
struct StagePumpTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        reports::installHooks();
        core::session().gNotandaNr = 7;
        core::session().gBeidniFlagg = 40;
        core::lookupState().gSveitarfelag = QStringLiteral("0000");
        open();
    }
    // Kept apart from SetUp because a test that closes the window has to open it again. The two
    // lookup replies must be queued before Load, which fills the lists from them.
    void open() {
        peer().expect(315, "BSTIG2;", 40).list({"4;Fokhelt;"});
        peer().expect(315, "TBSTIG;", 40).list({"1;Matsstig eitt;"});
        bstig = reports::frmSkodaBstig::instance();
        bstig->Load();
        bstig->coBstig->setListIndex(0);
        // With the first entry in one list and the last in the other, both stage fields go out as
        // a single space, which is the text stages() expects.
        bstig->coMstig->setListIndex(bstig->coMstig->ListCount() - 1);
        bstig->Show(0);
    }
    // The window may already be gone, which the QPointer shows as null, and a test that only used
    // Excel may have no preview to find. Settling before the base TearDown lets the closed windows
    // be deleted while the fixture still stands.
    void TearDown() override {
        if (bstig) bstig->Unload();
        if (auto* f = adapters::findForm(QStringLiteral("frmskyrslur"))) f->Unload();
        settle();
        ClientTest::TearDown();
    }
    // Posted events delivered, closed windows gone.
    static void settle() {
        QCoreApplication::processEvents();
        // processEvents alone can leave deferred deletions pending, so they are sent explicitly;
        // otherwise bstig could still point to a closed window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void stages(int n) {
        std::vector<std::string> rows;
        // Numbers run up from 100200, so stages(5) ends with 100204, the value the workbook checks
        // look for. The prefix 1002 counted by printedStages() holds for up to 100 records.
        for (int i = 0; i < n; ++i) rows.push_back(std::to_string(100200 + i) + ";Gata;01;Hús;4;2;0000;");
        peer().expect(444, "7;1;0000;2024;2025; ; ", 40).list(rows);
    }
    // Runs f at the first pump inside the records.
    void duringTheRecords(std::function<void()> f) { QTimer::singleShot(0, bstig, std::move(f)); }
    int printedStages() const {
        int n = 0;
        for (const QString& t : reports::frmskyrslur::instance()->VSskyrsla().texts())
            if (t.startsWith(QStringLiteral("1002"))) ++n;
        return n;
    }

    FixedClock clock{QDate(2025, 3, 4)};
    StandInMainWindow main;
    QPointer<reports::frmSkodaBstig> bstig;
};

TEST_F(StagePumpTest, BackPressedDuringTheRecordsClosesTheWindowWhenTheyAreRead) {
    for (const bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "Skoða" : "Excel");
        // The first pass ends with the window closed, so the Excel pass needs a new one.
        if (!bstig) open();
        stages(5);
        bool openDuring = false;
        duringTheRecords([&] {
            QTest::mouseClick(bstig->cmdTilBaka, Qt::LeftButton);
            // Sampled inside the run, right after the press, to show that the window did not close
            // at once. It starts as false, so the test also fails if the action never runs.
            openDuring = bstig && bstig->isLoaded();
        });
        QTest::mouseClick(preview ? bstig->cmdskoda : bstig->Cmdexcel, Qt::LeftButton);
        EXPECT_TRUE(openDuring);
        ASSERT_TRUE(bstig);   // the run has ended with its window in place
        EXPECT_TRUE(bstig->isLoaded());
        if (preview) EXPECT_EQ(printedStages(), 5);
        else EXPECT_EQ(bstig->workbook()->cell(0, 7, 2)->text, QStringLiteral("100204"));
        settle();
        EXPECT_FALSE(bstig && bstig->isLoaded()) << "the held press closes it afterwards";
    }
}

// The preview is not the busy window: its way out pressed meanwhile is dropped, not carried out after.
TEST_F(StagePumpTest, ThePreviewClosedDuringTheRecordsStays) {
    // A short first run puts a preview on screen, so that its button can be pressed during the
    // second.
    stages(2);
    QTest::mouseClick(bstig->cmdskoda, Qt::LeftButton);
    QPointer<reports::frmskyrslur> preview = reports::frmskyrslur::instance();
    ASSERT_TRUE(preview->isVisible());

    stages(5);
    duringTheRecords([&] { QTest::mouseClick(preview->butTilbaka, Qt::LeftButton); });
    QTest::mouseClick(bstig->cmdskoda, Qt::LeftButton);
    ASSERT_TRUE(preview);
    // Five, not seven: the second run replaces the two stages printed by the first.
    EXPECT_EQ(printedStages(), 5);
    EXPECT_EQ(status.history().last(), QStringLiteral("Prentun lokið"));
    settle();
    EXPECT_TRUE(preview && preview->isLoaded());
    EXPECT_TRUE(bstig && bstig->isLoaded());
}

// The whole program is held while the records come: a menu key pressed meanwhile never acts.
TEST_F(StagePumpTest, AMenuCommandDuringTheRecordsSendsNothing) {
    QWidget window;
    adapters::VbMenuBar bar(new QMenuBar(&window));
    adapters::VbMenu* menu = bar.addMenu(QStringLiteral("mnuKodar"), QStringLiteral("&Kóðar"));
    adapters::VbMenu* item = menu->addItem(QStringLiteral("mnuSaekja"), QStringLiteral("Sækja"));
    item->setShortcut(QKeySequence(Qt::Key_F5));
    // Makes F5 work whichever of the program's windows is active, so a silent key means the
    // command was held back and not that the focus was elsewhere.
    item->action()->setShortcutContext(Qt::ApplicationShortcut);
    QStringList replies;
    QObject::connect(item, &adapters::VbMenu::Click, [&] {
        // If the command did run, it would send its own request in the middle of 444's reply and
        // read records from it; either would leave something in replies.
        replies << QString::number(core::SendaBeidni(315, QStringLiteral("BSTIG2;"), 40));
        QString record;
        while (core::getRec(record, 256) == 0) replies << record;
    });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    stages(5);
    // Starts as true so that the test fails if the action never runs during the records.
    bool sentDuring = true;
    duringTheRecords([&] {
        QTest::keyClick(&window, Qt::Key_F5);
        sentDuring = !replies.isEmpty();
    });
    QTest::mouseClick(bstig->Cmdexcel, Qt::LeftButton);
    EXPECT_FALSE(sentDuring);
    EXPECT_TRUE(replies.isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
    ASSERT_NE(bstig->workbook(), nullptr);
    EXPECT_EQ(bstig->workbook()->cell(0, 7, 2)->text, QStringLiteral("100204"));   // all five records
    settle();
    // Checked again after settling, since a key that was merely postponed would act here.
    EXPECT_TRUE(replies.isEmpty());
}

// What is typed into the stage lists cannot add fields to 444's text (seven fields and the last one open).
TEST_F(StagePumpTest, TypedSeparatorsInTheStageListsStayInTheirFields) {
    struct Case {
        const char* bstig;
        const char* mstig;
        const char* sent;
    };
    // The first semicolon typed becomes a space and later ones commas, so 4;5;6 is sent as 4 5,6
    // and 2;; as 2 followed by a space and a comma. An empty list is sent as one space.
    for (const Case c : {Case{"1;1900", "", "7;1;0000;2024;2025;1 1900; "}, Case{"", "01;9", "7;1;0000;2024;2025; ;01 9"},
                         Case{"4;5;6", "2;;", "7;1;0000;2024;2025;4 5,6;2 ,"}}) {
        SCOPED_TRACE(c.sent);
        for (adapters::VbCombo* combo : {bstig->coBstig, bstig->coMstig}) {
            // The same window serves every case, so the text from the one before, or the entry
            // chosen in open(), has to go first.
            combo->lineEdit()->clear();
            QTest::keyClicks(combo->lineEdit(), QString::fromUtf8(combo == bstig->coBstig ? c.bstig : c.mstig));
        }
        peer().expect(444, c.sent, 40).list({});
        QTest::mouseClick(bstig->cmdskoda, Qt::LeftButton);
        ASSERT_EQ(peer().transcript().back().text, c.sent);
        // Six separators make seven fields, whatever was typed.
        EXPECT_EQ(QString::fromStdString(peer().transcript().back().text).count(u';'), 6);
    }
}

}  // namespace
