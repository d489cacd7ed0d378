// The quit dialog, the splash window, the call-log purge and the connector settings file the start-up uses.
#include "frmsplash.h"
#include "korvallini.h"
#include "qvrhaetta.h"

#include "inifile.h"
#include "messagesinkrecorder.h"
#include "pointer.h"
#include "qtprint.h"
#include "scopedenv.h"
#include "shellhooks.h"
#include "vbcontrols.h"
#include "vbkeys.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Counts how often the program is asked to close its main window: the installed closer only raises
// the counter, so a Yes can be checked without a real main window. The closer holds a pointer to
// the fixture, so TearDown has to take it out before the fixture goes. A dialog still loaded is
// deleted there too, or the next showModeless would return the old one.
struct QuitDialogTest : ::testing::Test {
    void SetUp() override {
        core::installMainWindowCloser([this] { ++closes; });
    }
    void TearDown() override {
        core::installMainWindowCloser({});
        if (shell::qvrHaetta* d = shell::qvrHaetta::ifLoaded()) delete d;
    }
    MessageSinkRecorder boxes;
    int closes = 0;
};

TEST_F(QuitDialogTest, YesClosesTheMainWindow) {
    shell::qvrHaetta* dialog = shell::qvrHaetta::showModeless();
    EXPECT_EQ(dialog->Caption(), "Hætta");
    EXPECT_EQ(dialog->Label2->Caption(), "Hætta vinnslu ?");
    EXPECT_TRUE(dialog->Command1->Default());
    EXPECT_TRUE(dialog->Command2->Cancel());
    pointer::clickButton(dialog->Command1);
    EXPECT_EQ(closes, 1);
}

TEST_F(QuitDialogTest, EnterAnswersYesAndEscClosesTheDialog) {
    shell::qvrHaetta* dialog = shell::qvrHaetta::showModeless();
    adapters::typeKey(dialog->Command1, Qt::Key_Return);
    EXPECT_EQ(closes, 1);
    // The dialog is used again after Enter: Yes with a closer that merely counts leaves it loaded,
    // so Esc still has something to close. The count staying at 1 shows that Esc is not a second
    // Yes.
    adapters::typeKey(dialog->Command1, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(shell::qvrHaetta::ifLoaded(), nullptr);
}

TEST_F(QuitDialogTest, NoClosesOnlyTheDialogAndShowingAgainGivesTheSameOne) {
    // Held by a QPointer because the click on No unloads the dialog, which may delete it.
    QPointer<shell::qvrHaetta> first = shell::qvrHaetta::showModeless();
    EXPECT_EQ(shell::qvrHaetta::showModeless(), first.data());
    pointer::clickButton(first->Command2);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(shell::qvrHaetta::ifLoaded(), nullptr);
    shell::qvrHaetta* second = shell::qvrHaetta::showModeless();
    EXPECT_TRUE(second->isLoaded());
}

TEST(Splash, ShowsTheTitleAndTheRunningVersionAndClosesOnlyFromCode) {
    MessageSinkRecorder boxes;
    QPointer<shell::frmSplash> splash = new shell::frmSplash;
    EXPECT_EQ(splash->lblWarning->Caption(), "Warning");
    splash->Load();
    EXPECT_EQ(splash->lblProductName->Caption(), "Talvorn");
    EXPECT_EQ(splash->lblVersion->Caption(), "Útgáfa 1.3.52");
    EXPECT_EQ(splash->lblPlatform->Caption(), "Windows útgáfa");
    EXPECT_EQ(splash->LabBeta->Caption(), "Beta útg. til prófunar á UDO-grunni.");
    splash->Show(0);
    // Neither a window close nor Esc may end the splash; Unload further down is the one way out
    // that the test accepts.
    splash->close();
    adapters::typeKey(splash, Qt::Key_Escape);
    EXPECT_TRUE(splash->isLoaded());
    splash->setProgress(QStringLiteral("Sambandi náð"));
    EXPECT_EQ(splash->lblWarning->Caption(), "Sambandi náð");
    splash->Unload();
    // Passes whether Unload deletes the window or just unloads it. The delete after it does
    // nothing when the pointer is already null.
    EXPECT_FALSE(splash && splash->isLoaded());
    delete splash.data();
}

// ---- the connector settings file

TEST(KorvallIni, StartUpUsesTheFileTheConnectorReads) {
    struct Case {
        const char* name;
        bool inWindows;
        bool inCurrent;
        const char* expected;   // "windows", "current"
    };
    const Case cases[] = {
        {"the Windows folder's first", true, true, "windows"},
        {"the current folder's when the Windows folder has none", false, true, "current"},
        {"a new one in the Windows folder when there is none", false, false, "windows"},
    };
    const QString savedCwd = QDir::currentPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir windows, current, empty;
        ScopedEnv windir("WINDIR", QFile::encodeName(windows.path()));
        // An empty folder as the whole PATH keeps the machine's own folders out of the lookup, so
        // the result rests on the two folders of the case.
        ScopedEnv path("PATH", QFile::encodeName(empty.path()));
        QDir::setCurrent(current.path());
        // The name is written in another letter case than in the current folder, so on a
        // case-sensitive file system the lookup must find the file whatever its case.
        if (c.inWindows) adapters::ProfileFile::writeString(windows.filePath(QStringLiteral("korvall.INI")), "A", "k", "w");
        if (c.inCurrent) adapters::ProfileFile::writeString(current.filePath(QStringLiteral("Korvall.ini")), "A", "k", "c");

        const QString folder = QFileInfo(core::korvallIniPath()).absolutePath();
        // Both sides are made canonical, since a temporary folder may be reached through a
        // symbolic link and the plain paths would then differ.
        EXPECT_EQ(QDir(folder).canonicalPath(),
                  QDir(qstrcmp(c.expected, "windows") == 0 ? windows.path() : current.path()).canonicalPath());
        ASSERT_TRUE(core::skrifaKorvall(QStringLiteral("Socket Korvall"), QStringLiteral("VQtalvorn"), QStringLiteral("5001")));
        EXPECT_EQ(core::lesaKorvall(QStringLiteral("Socket Korvall"), QStringLiteral("VQtalvorn")), "5001");
        EXPECT_EQ(core::lesaKorvall(QStringLiteral("GRUNNUR"), QStringLiteral("LIVE")), "unknown");
        // Never a second file beside the one in use.
        const int files = int(QDir(windows.path()).entryList(QDir::Files).size() + QDir(current.path()).entryList(QDir::Files).size());
        // The write above must land in the file found. In the first case two files exist and two
        // remain; in the second the single one remains; in the third none existed and the write
        // makes one.
        EXPECT_EQ(files, (c.inWindows && c.inCurrent) ? 2 : 1);
        // Leaves the temporary folder before it is removed at the end of the pass.
        QDir::setCurrent(savedCwd);
    }
}

}  // namespace
