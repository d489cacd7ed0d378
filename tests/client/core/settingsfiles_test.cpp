/*
 * Checks the log writer, the splitting of the command line, the folder lookups and the reading of
 * ini files, using real files in a temporary folder. The fixture points the data and Windows
 * folders there through environment variables, makes a folder inside it the current one and fixes
 * the clock, so paths and time stamps are known in advance. Ini files are looked for in the
 * Windows folder first and then in the current one, so a test steers the result by where it
 * writes. Session, command line, current folder and registry are shared by the whole process,
 * which is why they are reset around the tests.
 */
#include "settingsfiles.h"
#include "commandline.h"
#include "fixedclock.h"
#include "folders.h"
#include "inifile.h"
#include "qtprint.h"
#include "scopedenv.h"
#include "session.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fresh session, data folder, Windows folder and current folder for every test.
struct SettingsFilesTest : ::testing::Test {
    void SetUp() override {
        // Without this a debug switch set by an earlier test would still be on, and the test that
        // expects no log would fail.
        core::session() = {};
        QDir().mkpath(windows());
        QDir().mkpath(current());
        oldCurrent = QDir::currentPath();
        QDir::setCurrent(current());
    }
    void TearDown() override {
        // This runs before the members are destroyed, so the process has left the temporary folder
        // by the time root removes it.
        QDir::setCurrent(oldCurrent);
        adapters::setCommandLine(QString());
    }
    QString windows() const { return root.filePath(QStringLiteral("windows")); }
    QString current() const { return root.filePath(QStringLiteral("current")); }
    QString log() const { return root.filePath(QStringLiteral("data/talvorn/TVLOG.TXT")); }

    // Must stay the first member: the environment values below are built from it, and members are
    // initialised in the order of their declaration.
    QTemporaryDir root;
    ScopedEnv data{"XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8()};
    ScopedEnv windir{"WINDIR", root.filePath(QStringLiteral("windows")).toUtf8()};
    // Hour, minute and second have one digit each, so the log tests also see the zero padding in
    // 09:05:01.
    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 5, 1))};
    QString oldCurrent;
};

TEST_F(SettingsFilesTest, NoLogWithoutTheDebugSwitch) {
    core::SkrifaLogg(QStringLiteral("Kalla á beiðni "));
    EXPECT_FALSE(QFile::exists(log()));
    // Not even the folder may be created while the switch is off.
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("data/talvorn"))));
}

TEST_F(SettingsFilesTest, ALineIsTheTextDirectlyFollowedByDateAndTime) {
    core::session().gKembiham = true;
    core::SkrifaLogg(QStringLiteral("Kalla á beiðni "));
    core::SkrifaLogg(QStringLiteral("áfram"));
    // The date follows the system's short format, so the expected text is built with the same
    // locale rather than written out.
    const QLocale locale = QLocale::system();
    const QString stamp = locale.toString(QDate(2026, 12, 14), QLocale::ShortFormat) + QStringLiteral(" ");
    const QByteArray bytes = readAll(log());
    // The blank before the date is the caller's own, from the end of the text. The routine puts
    // nothing between text and date.
    EXPECT_TRUE(bytes.startsWith(QByteArray("Kalla \xe1 bei\xf0ni ") + stamp.toLatin1()))
        << bytes.toStdString();
    // The literal is split after \xe1 because a hex escape takes in every hex digit that follows,
    // and f is one.
    EXPECT_TRUE(bytes.contains("09:05:01\r\n\xe1" "fram"));  // Windows-1252, CR LF, one line per call
    EXPECT_TRUE(bytes.endsWith("09:05:01\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 2);
    // The mask drops Qt's separate owner bits and keeps those for user, group and others. Equality
    // therefore means that group and others have no access.
    EXPECT_EQ(QFile::permissions(log()) & 0x0777, QFile::ReadUser | QFile::WriteUser);
}

TEST_F(SettingsFilesTest, ALogOverTheLimitIsEmptiedBeforeTheNextLine) {
    core::session().gKembiham = true;
    // writeAll comes before the first log call here, so the folder has to be made by hand.
    QDir().mkpath(QFileInfo(log()).path());

    // The size is tested before the new line is added. A file of 16800 bytes is still appended to
    // and so ends up above the limit, while one of 16801 is emptied first.
    writeAll(log(), QByteArray(16800, 'x'));
    core::SkrifaLogg(QStringLiteral("a"));
    const QByteArray kept = readAll(log());
    EXPECT_GT(kept.size(), 16800);
    EXPECT_TRUE(kept.startsWith(QByteArray(16800, 'x') + 'a'));

    writeAll(log(), QByteArray(16801, 'x'));
    core::SkrifaLogg(QStringLiteral("b"));
    const QByteArray emptied = readAll(log());
    EXPECT_TRUE(emptied.startsWith('b'));
    EXPECT_EQ(emptied.count("\r\n"), 1);
}

TEST_F(SettingsFilesTest, TheLogNeverFollowsALink) {
    core::session().gKembiham = true;
    QDir().mkpath(QFileInfo(log()).path());
    const QString target = root.filePath(QStringLiteral("elsewhere"));
    writeAll(target, "keep");
    // The link must really stand in the log's place, otherwise the unchanged target would prove
    // nothing.
    ASSERT_TRUE(QFile::link(target, log()));
    core::SkrifaLogg(QStringLiteral("x"));  // lost silently
    EXPECT_EQ(readAll(target), QByteArray("keep"));
}

TEST_F(SettingsFilesTest, CommandLineWordsAreSplitAtBlanksAndTabs) {
    adapters::setCommandLine(QStringLiteral("  /debug\t/UDO "));
    // The first entry is an empty string, so the words start at index 1. Blanks and tabs at either
    // end add no words.
    EXPECT_EQ(core::LesaSkipanalinu(), (QStringList{QString(), QStringLiteral("/debug"), QStringLiteral("/UDO")}));
    EXPECT_EQ(core::LesaSkipanalinu(1), (QStringList{QString(), QStringLiteral("/debug")}));
    adapters::setCommandLine(QStringLiteral("\"a b\" c"));  // quotes are plain characters
    EXPECT_EQ(core::LesaSkipanalinu(), (QStringList{QString(), QStringLiteral("\"a"), QStringLiteral("b\""), QStringLiteral("c")}));
    adapters::setCommandLine(QStringLiteral(""));
    EXPECT_EQ(core::LesaSkipanalinu(), QStringList{QString()});
    adapters::setCommandLine(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12"));
    // Eleven entries are the empty first one and ten words: without an argument, words 11 and 12
    // are dropped.
    EXPECT_EQ(core::LesaSkipanalinu().size(), 11);
}

TEST_F(SettingsFilesTest, WindowsFolderAlwaysEndsWithASeparator) {
    EXPECT_EQ(core::FaWindowsMoppu(), windows() + u'/');
    // This value already ends with a separator, and a second one must not be added.
    ScopedEnv slash("WINDIR", (windows() + u'/').toUtf8());
    EXPECT_EQ(core::FaWindowsMoppu(), windows() + u'/');
}

TEST_F(SettingsFilesTest, AthugaSkraTellsWhetherAFileCanBeRead) {
    const QString path = root.filePath(QStringLiteral("a.txt"));
    EXPECT_FALSE(core::AthugaSkra(path));
    writeAll(path, "x");
    EXPECT_TRUE(core::AthugaSkra(path));
    EXPECT_FALSE(core::AthugaSkra(root.path()));  // a folder is no file
    QFile::setPermissions(path, QFile::WriteOwner);
    if (!QFile(path).open(QIODevice::ReadOnly)) { EXPECT_FALSE(core::AthugaSkra(path)); }  // unless run as root
}

TEST_F(SettingsFilesTest, LesaIniReadsTheWindowsFolderFirstAndGivesUnknownForNothing) {
    // The file is written as Vardel.ini and asked for as vardel.ini, so the lookup must not depend
    // on case. Both folders hold the key, and Salur 2 shows that the Windows folder wins.
    writeAll(windows() + QStringLiteral("/Vardel.ini"), "[Prt]\r\nPrentari=Salur 2\r\nTómt=\r\n");
    writeAll(current() + QStringLiteral("/vardel.ini"), "[Prt]\r\nPrentari=Annar\r\n");
    EXPECT_EQ(core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("Prt"), QStringLiteral("Prentari")),
              QStringLiteral("Salur 2"));
    // An empty value, a missing key, a missing section and a missing file give the same text, so a
    // caller cannot tell them apart.
    EXPECT_EQ(core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("Prt"), QStringLiteral("Tómt")), QStringLiteral("unknown"));
    EXPECT_EQ(core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("Prt"), QStringLiteral("Vantar")), QStringLiteral("unknown"));
    EXPECT_EQ(core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("Engin"), QStringLiteral("Prentari")), QStringLiteral("unknown"));
    EXPECT_EQ(core::LesaIni(QStringLiteral("engin.ini"), QStringLiteral("Prt"), QStringLiteral("Prentari")), QStringLiteral("unknown"));
}

TEST_F(SettingsFilesTest, LesaIniFindsAFileOnlyInTheCurrentFolder) {
    writeAll(current() + QStringLiteral("/korvall.ini"), "[Socket Korvall]\r\nServer=thjonn.local\r\n");
    // File name, section and key each differ in case from what was written.
    EXPECT_EQ(core::LesaIni(QStringLiteral("Korvall.ini"), QStringLiteral("socket korvall"), QStringLiteral("server")),
              QStringLiteral("thjonn.local"));
    // The path carries the name as it is on disk, with a small k, not as it was asked for.
    EXPECT_EQ(core::iniPath(QStringLiteral("Korvall.ini")), current() + QStringLiteral("/korvall.ini"));
}

TEST_F(SettingsFilesTest, LesaIniCutsAt254Characters) {
    // Of the 300 characters, the last 46 are cut off without any sign to the caller.
    writeAll(windows() + QStringLiteral("/vardel.ini"), "[A]\r\nk=" + QByteArray(300, 'v') + "\r\n");
    EXPECT_EQ(core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("A"), QStringLiteral("k")), QString(254, u'v'));
}

TEST_F(SettingsFilesTest, AProfileWriteKeepsTheOtherLinesForTheNextRead) {
    const QString path = windows() + QStringLiteral("/korvall.ini");
    writeAll(path, "; tengistillingar\r\n[GRUNNUR]\r\nLIVE=s1\r\nUDO=s2\r\n\r\n[Socket Korvall]\r\nServer=s1\r\nPort=100\r\n");
    // ProfileFile writes and LesaIni reads, so both must agree on the file's format.
    ASSERT_TRUE(adapters::ProfileFile::writeString(path, QStringLiteral("Socket Korvall"), QStringLiteral("Port"),
                                                   QStringLiteral("2040")));
    EXPECT_EQ(core::LesaIni(QStringLiteral("korvall.ini"), QStringLiteral("Socket Korvall"), QStringLiteral("Port")),
              QStringLiteral("2040"));
    EXPECT_EQ(core::LesaIni(QStringLiteral("korvall.ini"), QStringLiteral("GRUNNUR"), QStringLiteral("UDO")), QStringLiteral("s2"));
    const QByteArray bytes = readAll(path);
    // The leading comment line survives, and the old Port line is replaced rather than joined by a
    // second one.
    EXPECT_TRUE(bytes.startsWith("; tengistillingar"));
    EXPECT_FALSE(bytes.contains("Port=100"));
}

// Answers a single path with the text a test has set and gives an empty string for others, so a
// lookup under a wrong path finds nothing.
class FakeRegistry : public adapters::Registry {
public:
    QString value;
    QString read(const QString& path) const override {
        return path == QLatin1String(adapters::kDownloadsShellFolder) ? value : QString();
    }
};

TEST_F(SettingsFilesTest, FaSkjalamoppuExpandsTheUserProfileElseTakesTheDocuments) {
    FakeRegistry registry;
    // Only the address is handed over and the object is local, so nullptr has to be installed
    // again before the test ends.
    adapters::installRegistry(&registry);
    registry.value = QStringLiteral("%USERPROFILE%\\Downloads");
    {
        ScopedEnv profile("USERPROFILE", "C:\\Users\\anna");
        EXPECT_EQ(core::FaSkjalamoppu(), QStringLiteral("C:\\Users\\anna\\Downloads"));
    }
    registry.value = QStringLiteral("D:\\Skjol");
    EXPECT_EQ(core::FaSkjalamoppu(), QStringLiteral("D:\\Skjol"));
    // An empty registry value leads to the documents folder, whereas after installing nullptr the
    // result is the downloads folder.
    registry.value.clear();
    EXPECT_EQ(core::FaSkjalamoppu(), adapters::documentsFolder());
    adapters::installRegistry(nullptr);
    EXPECT_EQ(core::FaSkjalamoppu(), adapters::downloadsFolder());
    EXPECT_EQ(core::LesaRegistry(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\X")), QString());
}

}  // namespace
