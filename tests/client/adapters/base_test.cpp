/*
 * Checks the small services the client stands on: code page and profile files, settings, folders,
 * Visual Basic style conversions and formats, message boxes, processes, and the time rules for
 * input. Conversions and time rules are fed plain values, often from tables whose row name goes
 * into the failure trace. Settings file, command line, mouse pointer and environment belong to the
 * whole process, so the tests that change them put them back or work through scoped objects. For
 * boxes and dialogs a recorder is created first, handlers are registered by object name, and only
 * then is the modal call made, because the handler has to answer while that call waits.
 */
#include "clock.h"
#include "commandline.h"
#include "cp1252string.h"
#include "fixedclock.h"
#include "folders.h"
#include "inifile.h"
#include "inputgate.h"
#include "messageservice.h"
#include "messagesinkrecorder.h"
#include "mousepointer.h"
#include "qtprint.h"
#include "scopedenv.h"
#include "testfiles.h"
#include "usersettings.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vberror.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(Cp1252String, RoundTripsEveryIcelandicLetterAndTheEuro) {
    const QString text = QStringLiteral("áÁðÐéÉíÍóÓúÚýÝþÞæÆöÖ€²");
    const QByteArray bytes = adapters::toCp1252(text);
    ASSERT_EQ(bytes.size(), text.size());  // one byte each
    // Positions in the text serve as positions in the bytes, which holds only because the sizes
    // were asserted equal above. The euro is the telling case: Windows-1252 puts it at 0x80, where
    // Latin-1 has no printable character, while þ is 0xFE in both.
    EXPECT_EQ(quint8(bytes[text.indexOf(u'€')]), 0x80);
    EXPECT_EQ(quint8(bytes[text.indexOf(u'þ')]), 0xFE);
    EXPECT_EQ(adapters::fromCp1252(bytes), text);
}

// The character beyond the basic plane takes two QChars in a QString, so replacing unit by unit
// would give two question marks. The expected bytes hold four marks for four foreign characters,
// with the letters a to e between them in order.
TEST(Cp1252String, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // Cyrillic, Greek, CJK and a character beyond the basic plane: one '?' each.
    EXPECT_EQ(adapters::toCp1252(QStringLiteral("aЖbΩc中d") + QString::fromUcs4(U"\U0001F600") + u'e'),
              QByteArray("a?b?c?d?e"));
    // The code lookup reports a character without a place as -1, so a caller can tell it from a
    // real question mark, which the byte conversion above cannot.
    EXPECT_EQ(adapters::cp1252Code(u'Ж'), -1);
    EXPECT_EQ(adapters::cp1252Code(u'Þ'), 0xDE);
    // The expected text stops at the zero byte inside the literal, as a C string does; what
    // follows it is not part of the result.
    EXPECT_EQ(adapters::fromCp1252("Sk\xe1r\0ignored"), QStringLiteral("Skár"));
}

// The starting file has comments, a foreign section and CRLF line ends around the key to be
// changed, so a writer that rebuilt the file from its keys alone would lose something the test
// looks for.
TEST(ProfileFileWrapper, WritesIcelandicInCp1252AndKeepsOtherLinesAndComments) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vardel.ini"));
    writeAll(path, "; stillingar\r\n[Almennt]\r\nExcelPath=/usr/bin/calc\r\n; eftir\r\n[Prt]\r\nPrentari=A\r\n");

    // Prentari already has the value A, so this write replaces a line in place.
    ASSERT_TRUE(adapters::ProfileFile::writeString(path, QStringLiteral("Prt"), QStringLiteral("Prentari"),
                                                   QStringLiteral("Prentari á 2. hæð")));
    // Neither the section nor the key is in the file yet, so this write has to add both, under
    // names that themselves need the code page.
    ASSERT_TRUE(adapters::ProfileFile::writeString(path, QStringLiteral("Nýtt"), QStringLiteral("Lykill"),
                                                   QStringLiteral("gildi")));
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.contains("; stillingar")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("; eftir"));
    EXPECT_TRUE(bytes.contains("ExcelPath=/usr/bin/calc"));
    EXPECT_TRUE(bytes.contains("Prentari=Prentari \xe1 2. h\xe6\xf0"));  // Windows-1252 on disk

    // Section and key are asked for in another case than they were written in; the lookup ignores
    // case as Windows profile files do.
    EXPECT_EQ(adapters::ProfileFile::readString(path, QStringLiteral("prt"), QStringLiteral("PRENTARI")),
              QStringLiteral("Prentari á 2. hæð"));
    EXPECT_EQ(adapters::ProfileFile::readString(path, QStringLiteral("Nýtt"), QStringLiteral("Lykill")),
              QStringLiteral("gildi"));
    // The last argument limits the length of the answer: the first 8 characters of \"Prentari á 2.
    // hæð\" are \"Prentari\".
    EXPECT_EQ(adapters::ProfileFile::readString(path, QStringLiteral("Prt"), QStringLiteral("Prentari"), {}, 8),
              QStringLiteral("Prentari"));
}

TEST(ProfileFileWrapper, FindsAFileWhateverTheCaseOfItsName) {
    QTemporaryDir dir;
    writeAll(dir.filePath(QStringLiteral("Korvall.ini")), "[GRUNNUR]\nLIVE=s1\n");
    EXPECT_EQ(adapters::findFileNoCase(dir.path(), QStringLiteral("korvall.ini")), dir.filePath(QStringLiteral("Korvall.ini")));
    // A file that is not there gives the folder joined with the name as asked, not an empty
    // string, so the result can still be used as a path.
    EXPECT_EQ(adapters::findFileNoCase(dir.path(), QStringLiteral("vardel.ini")), dir.filePath(QStringLiteral("vardel.ini")));
}

// The settings object is one instance for the whole process, so the test points it at a file in
// its temporary folder and has to point it away again before that folder goes.
TEST(UserSettings, KeepsIcelandicSectionsAndKeysInItsOwnFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    adapters::UserSettings::instance().setFile(file);
    // The file is new, so the caller's default comes back; the read after the save passes no
    // default and must find the stored value.
    EXPECT_EQ(adapters::GetSetting(QStringLiteral("Síur"), QStringLiteral("Frá svfn"), QStringLiteral("0")),
              QStringLiteral("0"));
    adapters::SaveSetting(QStringLiteral("Síur"), QStringLiteral("Frá svfn"), QStringLiteral("1000"));
    adapters::SaveSetting(QStringLiteral("Almennt"), QStringLiteral("Skráarsafn"), QStringLiteral("/opt/hjálp"));
    EXPECT_EQ(adapters::GetSetting(QStringLiteral("Síur"), QStringLiteral("Frá svfn")), QStringLiteral("1000"));
    EXPECT_EQ(adapters::UserSettings::instance().fileName(), file);

    // A second store on the same file sees the values, so they were written through.
    adapters::UserSettings::instance().setFile({});
    // Setting an empty name and then the same file makes the object let go of the file and open it
    // again, so the next value has to come from disk.
    adapters::UserSettings::instance().setFile(file);
    EXPECT_EQ(adapters::GetSetting(QStringLiteral("Almennt"), QStringLiteral("Skráarsafn")), QStringLiteral("/opt/hjálp"));
    // An empty name returns to the usual file. Only the end of its path is compared, because the
    // folder before it depends on the user running the test.
    adapters::UserSettings::instance().setFile({});
    EXPECT_TRUE(adapters::UserSettings::instance().fileName().endsWith(QStringLiteral("Talvorn/Talvorn.ini")))
        << adapters::UserSettings::instance().fileName().toStdString();
}

TEST(Folders, FollowTheEnvironment) {
    QTemporaryDir dir;
    {
        ScopedEnv windir("WINDIR", dir.path().toUtf8());
        EXPECT_EQ(adapters::windowsFolder(), dir.path());
    }
    ScopedEnv noWindir("WINDIR", QByteArray());
    ScopedEnv config("XDG_CONFIG_HOME", (dir.path() + "/cfg").toUtf8());
    ScopedEnv data("XDG_DATA_HOME", (dir.path() + "/data").toUtf8());
    EXPECT_EQ(adapters::windowsFolder(), dir.path() + "/cfg/talvorn");
    EXPECT_EQ(adapters::dataFolder(), dir.path() + "/data/talvorn");
    // Asking for the data folder only names it. The folder is made when the argument is true,
    // which is why its absence is checked before that call.
    EXPECT_FALSE(QFile::exists(dir.path() + "/data/talvorn"));
    adapters::dataFolder(true);
    const auto perms = QFile::permissions(dir.path() + "/data/talvorn");
    // Qt keeps permissions in four hex digits: owner, user, group and others. The mask 0x0777
    // drops the owner digit, which repeats the user's here, and leaves 0x0700 as the only accepted
    // result; a group or other bit would show as a nonzero lower digit.
    EXPECT_EQ(perms & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);  // nobody else may look in
    {
        ScopedEnv noConfig("XDG_CONFIG_HOME", QByteArray());
        ScopedEnv home("HOME", dir.path().toUtf8());
        EXPECT_EQ(adapters::windowsFolder(), dir.path() + "/.config/talvorn");
    }
    // The values of the block above ended with it, so XDG_CONFIG_HOME has to be emptied again
    // here, this time together with HOME.
    ScopedEnv noConfig("XDG_CONFIG_HOME", QByteArray());
    ScopedEnv noHome("HOME", QByteArray());
    // With nothing to build on the answer is an empty string and not a path such as
    // /.config/talvorn at the root.
    EXPECT_EQ(adapters::windowsFolder(), QString());
}

// An entry other than the downloads folder reads as an empty string, so callers meet the same
// answer as for an entry without a value.
TEST(Registry, AnswersOnlyTheDownloadsEntry) {
    EXPECT_EQ(adapters::registry().read(QLatin1String(adapters::kDownloadsShellFolder)), adapters::downloadsFolder());
    EXPECT_EQ(adapters::registry().read(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO\\PATH")),
              QString());
}

TEST(Colors, PaletteCodesAndColourLongs) {
    // A colour long has red in the lowest byte, then green, then blue: 64 + 128 * 256 + 128 *
    // 65536 = 8421440. The order is the reverse of the usual RRGGBB, so a swap of red and blue
    // would show here.
    EXPECT_EQ(adapters::RGB(64, 128, 128), 8421440);
    EXPECT_EQ(adapters::QBColor(12), 255);
    EXPECT_EQ(adapters::QBColor(14), adapters::vbcolor::Yellow);
    EXPECT_EQ(adapters::QBColor(9), adapters::vbcolor::Blue);
    // The palette has the codes 0 to 15; a code past them gives 0, black, and no error.
    EXPECT_EQ(adapters::QBColor(16), 0);
    EXPECT_EQ(adapters::toQColor(adapters::vbcolor::LightGreen), QColor(128, 255, 128));
    EXPECT_EQ(adapters::fromQColor(QColor(0, 255, 0)), adapters::vbcolor::Green);
    QPalette palette;
    // System colours are no fixed red, green and blue values; they are looked up in the palette
    // handed in. The odd colour 1, 2, 3 proves that the answer came from this palette and not from
    // the application's.
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    EXPECT_TRUE(adapters::isSystemColor(adapters::vbcolor::ButtonFace));
    EXPECT_EQ(adapters::toQColor(adapters::vbcolor::ButtonFace, palette), QColor(1, 2, 3));
}

struct ValCase { const char* name; QString text; double expected; };
// The reader takes the longest number at the start, skips blanks even between digits, and knows
// only the point as decimal sign, whatever the user's locale. Four hex digits are read as a signed
// 16-bit value, so &HFFFF is 65535 - 65536 = -1, while &HFF stays 255.
const ValCase kValCases[] = {
    {"leading number", QStringLiteral("411:Reykjavík"), 411},
    {"blanks inside are skipped", QStringLiteral(" 1 2 3x"), 123},
    {"decimal point only", QStringLiteral("12.5"), 12.5},
    {"a comma ends the number", QStringLiteral("12,5"), 12},
    {"sign and exponent", QStringLiteral("-1.5e2"), -150},
    {"no digits", QStringLiteral("abc"), 0},
    {"empty", QString(), 0},
    {"hexadecimal", QStringLiteral("&HFF"), 255},
    {"short hexadecimal is 16-bit", QStringLiteral("&HFFFF"), -1},
};

TEST(VbCompat, ValReadsTheLeadingNumber) {
    for (const auto& c : kValCases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(vb::Val(c.text), c.expected);
    }
}

// Positions count from 1, so Mid from 3 for 2 characters in \"12142026\" is \"14\". A start past
// the end gives an empty string and a length past the end is cut, with no error in either case.
TEST(VbCompat, StringPiecesNeverLeaveTheText) {
    EXPECT_EQ(vb::Mid(QStringLiteral("12142026"), 3, 2), QStringLiteral("14"));
    EXPECT_EQ(vb::Mid(QStringLiteral("1214"), 5, 4), QString());
    EXPECT_EQ(vb::Left(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    EXPECT_EQ(vb::Right(QStringLiteral("abc"), 2), QStringLiteral("bc"));
    QString s = QStringLiteral("1214");
    // Assigning to a piece never changes the length of the text: only the first two characters of
    // \"3099\" fit the piece, giving \"1230\". At position 4 one place is left, so a single 7 goes
    // in.
    vb::MidAssign(s, 3, 2, QStringLiteral("3099"));
    EXPECT_EQ(s, QStringLiteral("1230"));
    vb::MidAssign(s, 4, 2, QStringLiteral("77"));
    EXPECT_EQ(s, QStringLiteral("1237"));
    // Trimming takes blanks only. The tabs stay, unlike with QString::trimmed, which would remove
    // them too.
    EXPECT_EQ(vb::Trim(QStringLiteral(" \ta b\t ")), QStringLiteral("\ta b\t"));
}

// A half goes to the even neighbour, so 2.5 and 3.5 become 2 and 4. The range is that of a 16-bit
// integer and is tested after rounding: 32767.6 becomes 32768, one too many, and raises error 6.
TEST(VbCompat, CIntRoundsHalfToEvenAndOverflows) {
    EXPECT_EQ(vb::CInt(2.5), 2);
    EXPECT_EQ(vb::CInt(3.5), 4);
    EXPECT_EQ(vb::CInt(-32768), -32768);
    try {
        vb::CInt(32767.6);
        FAIL() << "no overflow";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, 6);
        EXPECT_EQ(e.description, QStringLiteral("Yfirflæði"));
    }
    // 70000.5 lies outside CInt's range but fits the 32-bit CLng, which rounds the same way, down
    // to the even 70000.
    EXPECT_EQ(vb::CLng(70000.5), 70000);
}

struct FormatCase { const char* name; QString pattern; QString expected; QString separator = QStringLiteral("/"); };
// All rows format 5 December 2026, 09:07:03. Day, month and minute differ, so a pattern that mixes
// them up cannot pass: mm is 12 as a month but 07 after hours. The slash is a placeholder for the
// separator passed in, and a doubled backslash stands for one literal backslash.
const FormatCase kFormatCases[] = {
    {"digit date of requests", QStringLiteral("mmddyyyy"), QStringLiteral("12052026")},
    {"dotted date", QStringLiteral("dd.mm.yyyy"), QStringLiteral("05.12.2026")},
    {"upper case", QStringLiteral("DD.MM.YYYY"), QStringLiteral("05.12.2026")},
    {"minutes after hours", QStringLiteral("hh:mm"), QStringLiteral("09:07")},
    {"time digits", QStringLiteral("HHmmss"), QStringLiteral("090703")},
    {"separator of the settings", QStringLiteral("dd/mm/yyyy"), QStringLiteral("05.12.2026"), QStringLiteral(".")},
    {"separator kept", QStringLiteral("dd/mm/yyyy"), QStringLiteral("05/12/2026")},
    {"literal backslashes", QStringLiteral("\\\\yyyy\\\\mm\\\\dd\\\\"), QStringLiteral("\\2026\\12\\05\\")},
    {"month abbreviation", QStringLiteral("dd-mmm-yy hh:mm"), QStringLiteral("05-des-26 09:07")},
};

TEST(VbCompat, FormatsDatesByThePatterns) {
    const QDateTime at(QDate(2026, 12, 5), QTime(9, 7, 3));
    for (const auto& c : kFormatCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vb::Format(at, c.pattern, c.separator), c.expected);
    }
    EXPECT_EQ(vb::monthAbbreviation(8), QStringLiteral("ágú"));
}

TEST(Clock, CanBeFixedAndReleased) {
    {
        // The fixed time lasts as long as this object; leaving the block gives the real clock
        // back, which the line after the block relies on.
        FixedClock fixed(QDate(2026, 12, 14));
        EXPECT_EQ(adapters::today(), QDate(2026, 12, 14));
    }
    // The two clock readings are taken one after the other, so a few seconds of difference are
    // allowed instead of equality.
    EXPECT_LE(qAbs(adapters::now().secsTo(QDateTime::currentDateTime())), 5);
}

TEST(CommandLine, CanBeReplacedAndRestored) {
    adapters::setCommandLine(QStringLiteral("  /debug\t/UDO "));
    EXPECT_EQ(adapters::commandLine(), QStringLiteral("  /debug\t/UDO "));
    // An empty string brings back the command line the process was started with. Its content
    // depends on how the tests are run, so only the absence of the replaced switch is checked.
    adapters::setCommandLine(QString());
    EXPECT_FALSE(adapters::commandLine().contains(QStringLiteral("/UDO")));
}

// Qt keeps override cursors on a stack, where two sets need two restores. The adapter must behave
// as a property instead: setting the hourglass twice and the default once leaves no override
// cursor behind. A null widget means the whole screen.
TEST(MousePointer, ScreenPointerIsASettingNotAStack) {
    adapters::setMousePointer(nullptr, adapters::vbHourglass);
    adapters::setMousePointer(nullptr, adapters::vbHourglass);
    EXPECT_EQ(adapters::mousePointer(nullptr), adapters::vbHourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    adapters::setMousePointer(nullptr, adapters::vbDefault);  // once clears both
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    QWidget w;
    adapters::setMousePointer(&w, adapters::vbHourglass);
    EXPECT_EQ(adapters::mousePointer(&w), adapters::vbHourglass);
    adapters::setMousePointer(&w, adapters::vbDefault);
    EXPECT_EQ(adapters::mousePointer(&w), adapters::vbDefault);
}

// Each step runs on its own, so a failure ends that step but not the ones after it. All three add
// to the counter before they throw, which shows that the third ran although two had failed.
TEST(Steps, ReportOrPassOverAFailedStepAndGoOn) {
    MessageSinkRecorder boxes;
    vb::Steps steps(vb::report);
    int ran = 0;
    steps.run([&] { ++ran; vb::raise(vb::Overflow); });
    // A standard out_of_range exception is translated to error 9, so container access in a step is
    // reported like an array index out of bounds.
    steps.run([&] { ++ran; throw std::out_of_range("x"); });
    steps.run([&] { ++ran; });
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(steps.failures(), 2);
    // The third step succeeded without clearing the last error, which still is the one from the
    // second step.
    EXPECT_EQ(steps.lastError().number, vb::SubscriptOutOfRange);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Villa: 6 Yfirflæði"), QStringLiteral("Villa: 9 Vísir utan marka")}));
    EXPECT_TRUE(boxes.boxes()[0].plain);

    vb::Steps quiet(vb::passOver);
    // The result of run tells whether the step went through. With passOver the error is kept for
    // lastError but no box is shown, so the recorder still counts the two from before.
    EXPECT_FALSE(quiet.run([] { vb::raise(vb::DuplicateKey); }));
    EXPECT_EQ(quiet.lastError().number, 457);
    EXPECT_EQ(boxes.boxes().size(), 2);
}

// ProgramEnded must leave the steps as an exception, otherwise the remaining steps would run on
// after the end of the program. The outermost handler is where it stops, without a box, while a
// real error in the same place is reported.
TEST(Steps, TheEndOfTheProgramIsNotAnError) {
    MessageSinkRecorder boxes;
    vb::Steps steps(vb::report);
    EXPECT_THROW(steps.run([] { throw adapters::ProgramEnded{3}; }), adapters::ProgramEnded);
    bool after = false;
    vb::handler([&] { throw adapters::ProgramEnded{}; after = true; });  // ends the handler quietly
    vb::handler([] { vb::raise(vb::ObjectNotSet); });
    EXPECT_FALSE(after);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Villa: 91 Hlutbreyta eða With-breyta ekki sett")});
}

TEST(MessageService, ModalDialogsAreAnsweredByName) {
    MessageSinkRecorder boxes;
    // The handler is stored under the dialog's object name and called while execModal waits, so it
    // must be registered before the call and has to end the dialog itself, here by a button that
    // leads to done(6).
    boxes.onDialog(QStringLiteral("frmSpurn"), [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("butJa"))->click(); });
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmSpurn"));
    auto* ja = new QPushButton(QStringLiteral("Já"), &dialog);
    ja->setObjectName(QStringLiteral("butJa"));
    QObject::connect(ja, &QPushButton::clicked, &dialog, [&] { dialog.done(6); });
    EXPECT_EQ(adapters::execModal(dialog), 6);

    QDialog other;
    other.setObjectName(QStringLiteral("frmOsvarad"));
    // No handler is registered for this name, so the recorder rejects the dialog and notes it as
    // unanswered; a test can then find dialogs it did not expect.
    EXPECT_EQ(adapters::execModal(other), QDialog::Rejected);  // never hangs
    EXPECT_EQ(boxes.dialogsShown(), (QStringList{QStringLiteral("frmSpurn"), QStringLiteral("frmOsvarad")}));
    EXPECT_EQ(boxes.unansweredDialogs(), QStringList{QStringLiteral("frmOsvarad")});
}

TEST(MessageService, ThePlainBoxFocusesTheDefaultButtonOfItsStyle) {
    MessageSinkRecorder boxes;
    boxes.showPlainBoxes(true);
    // A style is a sum: the button set, plus 16 to 64 for the picture, plus 256 or 512 for the
    // default button, plus 4096 for system modal. So 515 is 512 + 3, Yes, No and Cancel with the
    // third as default, and Return answers 2. Answers are 1 OK, 2 Cancel, 6 Yes and 7 No.
    struct Case {
        int style;
        Qt::Key key;
        int answer;
    };
    // 256 and 512 pick the second and third button; a default the set does not have is its first
    const Case cases[] = {{4, Qt::Key_Return, 6},   {260, Qt::Key_Return, 7}, {260, Qt::Key_Space, 7},
                          {4096 + 260, Qt::Key_Return, 7}, {515, Qt::Key_Return, 2}, {259, Qt::Key_Return, 7},
                          {33, Qt::Key_Return, 1},  {289, Qt::Key_Return, 2}, {256, Qt::Key_Return, 1}};
    for (const Case& c : cases) {
        boxes.onDialog(QStringLiteral("MsgBox"), [&c](QDialog& d) {
            // The key goes to the widget that has the focus, since that is what the test is about;
            // sending it to a chosen button would pass whatever the default was.
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, c.key);
        });
        EXPECT_EQ(adapters::messages().msgBox(QStringLiteral("Halda áfram?"), c.style, QString()), c.answer)
            << "style " << c.style << " key " << c.key;
    }
}

TEST(MessageService, ThePlainBoxShowsThePictureItsStyleNamesAndNoneWithout) {
    MessageSinkRecorder boxes;
    boxes.showPlainBoxes(true);
    struct Case {
        int style;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {{260, QMessageBox::NoIcon}, {4, QMessageBox::NoIcon},  {0, QMessageBox::NoIcon},
                          {16, QMessageBox::Critical}, {36, QMessageBox::Question}, {48, QMessageBox::Warning},
                          {64, QMessageBox::Information}};
    for (const Case& c : cases) {
        // The starting values contradict what the styles without a picture expect, so those rows
        // cannot pass unless the handler ran and read the box.
        QMessageBox::Icon shown = QMessageBox::Information;
        bool pictured = true;
        boxes.onDialog(QStringLiteral("MsgBox"), [&](QDialog& d) {
            auto& box = static_cast<QMessageBox&>(d);
            shown = box.icon();
            pictured = !box.iconPixmap().isNull();
            // The button has to be one the box has: No for the Yes and No sets, OK for the others.
            // Asking for an absent button gives a null pointer.
            box.button(box.standardButtons() & QMessageBox::No ? QMessageBox::No : QMessageBox::Ok)->click();
        });
        adapters::messages().msgBox(QStringLiteral("Á sviðið að vera tómt?"), c.style, QString());
        EXPECT_EQ(shown, c.icon) << "style " << c.style;
        EXPECT_EQ(pictured, c.icon != QMessageBox::NoIcon) << "style " << c.style;
    }
}

TEST(MessageService, EscAnswersOnlyWhereTheBoxHasAWayOutAndTheCloseBoxAlways) {
    MessageSinkRecorder boxes;
    boxes.showPlainBoxes(true);
    struct Case {
        const char* name;
        int style;
        int byEsc;          // 0: Esc does not answer, the box stays
        int byCloseBox;     // the answer of a close box, asked for or drawn by the window manager anyway
        bool closeBox;      // the box asks for one
    };
    const Case cases[] = {{"OK alone", 0, 1, 1, true},          {"OK and Cancel", 1, 2, 2, true},
                          {"Yes, No and Cancel", 3, 2, 2, true}, {"Retry and Cancel", 5, 2, 2, true},
                          {"Yes and No", 4, 0, 7, false},        {"Yes and No, No the default", 260, 0, 7, false},
                          {"Abort, Retry and Ignore", 2, 0, 3, false}};
    // Each style is tried twice, by Esc and by closing. A set with Cancel, or OK alone, can be
    // left by both; Yes and No, or Abort, Retry and Ignore, ignore Esc, yet closing still has to
    // give an answer, No (7) or Abort (3).
    for (const bool byCloseBox : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byCloseBox ? " by the close box" : " by Esc"));
            bool stayed = false, offered = false;
            boxes.onDialog(QStringLiteral("MsgBox"), [&](QDialog& d) {
                offered = d.windowFlags().testFlag(Qt::WindowCloseButtonHint);
                // Closing is done directly, without looking at the window hint, because a window
                // manager may offer a close box that was not asked for.
                if (byCloseBox) d.close();
                else QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
                // Pending events are handled first, so that the visibility read next reflects the
                // key or the close.
                QApplication::processEvents();
                stayed = d.isVisible();
                // a box that stays is answered by its first button, as the user must
                if (stayed) static_cast<QMessageBox&>(d).buttons().first()->click();
            });
            const int answer = adapters::messages().msgBox(QStringLiteral("Halda áfram?"), c.style, QString());
            const int expected = byCloseBox ? c.byCloseBox : c.byEsc;
            EXPECT_EQ(stayed, expected == 0);
            // Where the box stayed open, the answer comes from the button the handler pressed to
            // end the wait and says nothing about Esc, so it is not compared.
            if (expected) EXPECT_EQ(answer, expected);
            EXPECT_EQ(offered, c.closeBox);
        }
}

// A dialog or box the program opens without an owner belongs to the window the user works in, so the
// window manager keeps it above that window.
TEST(MessageService, ABoxOrDialogWithoutAnOwnerIsAnnouncedAsTheActiveWindows) {
    MessageSinkRecorder boxes;
    boxes.showPlainBoxes(true);
    QWidget work;
    work.show();
    work.activateWindow();
    // The owner is taken from the active window at the time of the call, so the test cannot go on
    // until the window system has really made this one active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&work));
    QWindow* owner = nullptr;
    const auto note = [&](QDialog& d) {
        // The owner is read while the dialog is open, from its native window, which may not exist;
        // a null handle gives a null owner and fails the comparison instead of crashing.
        owner = d.windowHandle() ? d.windowHandle()->transientParent() : nullptr;
        d.reject();
    };
    boxes.onDialog(QStringLiteral("Postfong"), note);
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("Postfong"));
    adapters::execModal(dialog);
    EXPECT_EQ(owner, work.windowHandle()) << "a dialog built without a parent";
    // The pointer is cleared and the window made active again, so the second check cannot pass on
    // what the first dialog left behind.
    owner = nullptr;
    work.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&work));
    boxes.onDialog(QStringLiteral("MsgBox"), note);
    adapters::messages().msgBox(QStringLiteral("Halda áfram?"), 1, QString());
    EXPECT_EQ(owner, work.windowHandle()) << "the standard box";
}

TEST(MessageService, RecorderKeepsTheOutsideWorldOut) {
    MessageSinkRecorder sink;
    adapters::messages().beep();
    EXPECT_TRUE(adapters::messages().openUrl(QUrl(QStringLiteral("https://example.org/kort?x=1"))));
    // The recorder applies the rule on schemes as well, so a test sees a refused address as
    // refused and not as recorded and fine.
    EXPECT_FALSE(adapters::messages().openUrl(QUrl(QStringLiteral("javascript:alert(1)"))));
    // The result is set beforehand and handed to the next runProcess, so exit codes can be tried
    // without a real program.
    sink.processResult({true, 2});
    const auto result = adapters::messages().runProcess(QStringLiteral("vidhengi"), {QStringLiteral("12; rm -rf /")}, -1);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(sink.beeps(), 1);
    // A recorded call is the program followed by its arguments, and the text with the semicolon is
    // still a single entry.
    EXPECT_EQ(sink.processes().first(), (QStringList{QStringLiteral("vidhengi"), QStringLiteral("12; rm -rf /")}));
}

// Uses the real service, not the recorder, so programs are truly started here.
TEST(MessageService, QtServiceRunsProcessesWithoutAShell) {
    adapters::QtMessageService qt;
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("x"));
    // A shell would run the second command; an argument list passes it as plain text.
    const auto result = qt.runProcess(QStringLiteral("/bin/echo"), {QStringLiteral("a; touch ") + marker}, 5000);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(QFile::exists(marker));
    // A program that cannot be started is told by the started flag, separate from an exit code,
    // which would be meaningless for it.
    EXPECT_FALSE(qt.runProcess(QStringLiteral("/no/such/program"), {}, 1000).started);
    EXPECT_FALSE(qt.openUrl(QUrl(QStringLiteral("ftp://example.org/"))));
}

TEST(MessageService, HandOverTellsTheExitStatusAndLeavesAnOpenProgramRunning) {
    adapters::QtMessageService qt;
    // The wait of 30 seconds is only an upper limit: the shell exits at once, so the call returns
    // with the status 3 and running false.
    const auto failed = qt.handOver(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}, 30000);
    EXPECT_TRUE(failed.started);
    EXPECT_FALSE(failed.running);
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_FALSE(qt.handOver(QStringLiteral("/no/such/program"), {}, 1000).started);

    // a program that stays open (held on a pipe no one has written yet) outlives the wait
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("hold"));
    const QString done = dir.filePath(QStringLiteral("done"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(done).constData(), 0600), 0);
    // The shell gets sh as $0 and the two pipes as $1 and $2. Its cat cannot get past opening the
    // first pipe until someone opens it for writing, so the program is certain to be still open
    // when the 50 ms are over, without any sleep that could be too short.
    const auto open = qt.handOver(QStringLiteral("/bin/sh"),
                                  {QStringLiteral("-c"), QStringLiteral("cat \"$1\" >/dev/null; echo ended >\"$2\""), QStringLiteral("sh"), fifo, done},
                                  50);
    EXPECT_TRUE(open.started);
    EXPECT_TRUE(open.running);
    // A program still running has no exit status yet; the field stays 0, so running must be looked
    // at before it.
    EXPECT_EQ(open.exitCode, 0);
    { QFile release(fifo); ASSERT_TRUE(release.open(QIODevice::WriteOnly)); }
    // it was not ended: it goes on to its own end and says so
    QFile end(done);
    // Opening a pipe for reading waits until the script opens it for writing. The test thus meets
    // the script at its last command, however long that takes.
    ASSERT_TRUE(end.open(QIODevice::ReadOnly));
    EXPECT_EQ(end.readAll(), QByteArray("ended\n"));
}

TEST(VbDates, UsersDatesWithAnOptionalTime) {
    struct Case { const char* text; QDateTime value; };
    // An empty QDateTime marks a text that must be refused. Day comes before month, and two-digit
    // years fall in either century: 99 is 1999, 29 is 2029. Mixed separators, a time without a
    // date, and an impossible day or hour make the whole text invalid; nothing is rolled over to
    // the next month or day.
    for (const Case& c : {Case{"01/02/2020", QDateTime(QDate(2020, 2, 1), QTime(0, 0))},
                         Case{"1.2.2020 10:30", QDateTime(QDate(2020, 2, 1), QTime(10, 30))},
                         Case{"31-12-99 23:59:58", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58))},
                         Case{"01/02/29", QDateTime(QDate(2029, 2, 1), QTime(0, 0))},
                         Case{"31/02/2020", {}}, Case{"01/02-2020", {}}, Case{"12:30", {}}, Case{"abc", {}},
                         Case{"01/02/2020 25:00", {}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::IsDate(QString::fromUtf8(c.text)), c.value.isValid());
        if (c.value.isValid()) { EXPECT_EQ(vb::CDate(QString::fromUtf8(c.text)), c.value); }
    }
    EXPECT_THROW(vb::CDate(QStringLiteral("x")), vb::Error);
}

TEST(VbNumbers, UsersNumbersAreReadAndWrittenWithTheirOwnSigns) {
    struct Read { const char* text; bool numeric; double value; };
    // The point groups thousands and the comma is the decimal sign, so \"1.234\" is 1234, the
    // opposite of what Val does with a point. Outer blanks are allowed, but a trailing point or a
    // second comma is refused. Five thousand million shows that the range is not a 32-bit
    // integer's.
    for (const Read c : {Read{"12,5", true, 12.5}, Read{"1.234", true, 1234}, Read{"1.234,56", true, 1234.56},
                         Read{" -7 ", true, -7}, Read{"5.000.000.000", true, 5e9}, Read{"12.", false, 0},
                         Read{"1,2,3", false, 0}, Read{"abc", false, 0}, Read{"", false, 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::IsNumeric(QString::fromUtf8(c.text)), c.numeric);
        if (c.numeric) { EXPECT_DOUBLE_EQ(vb::CDbl(QString::fromUtf8(c.text)), c.value); }
    }
    struct Write { double value; const char* pattern; const char* shown; };
    // Patterns are written with the comma for groups and the point for decimals, while the output
    // has them the other way round. A 0 forces a digit and a # allows one: 1234.5 under #,##0.00#
    // gives two decimals, 1234.5678 is rounded to three. When no decimals remain, the decimal sign
    // goes too, so 16 is not shown as \"16,\".
    for (const Write c : {Write{1234567, "##,###", "1.234.567"}, Write{1234567, "########", "1234567"},
                          Write{1234.5, "#,##0.00#", "1.234,50"}, Write{1234.5678, "#,##0.00#", "1.234,568"},
                          Write{15, "#,##0", "15"}, Write{0, "#,##0", "0"}, Write{16, "0.##########", "16"},
                          Write{-2.5, "0.##", "-2,5"}, Write{12.5, " ##,###.0", " 12,5"},
                          Write{7, "0 m²", "7 m²"}}) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.shown));
    }
}

// The gate's rules on the display server's 32-bit clock hold where it wraps, after 49.7 days of uptime.
TEST(InputTime, TheRulesHoldAcrossTheClocksWrap) {
    // MadeBefore is strict and BegunBefore counts the same millisecond as before. BeforeSeen also
    // takes in a short time after the show, in which the user cannot yet have reacted to the
    // window: the rows accept 48 ms and refuse 200.
    enum Rule { MadeBefore, BegunBefore, BeforeSeen };
    struct Case {
        const char* name;
        Rule rule;
        quint32 mark;    // the command's end, the window's standing
        quint32 press;
        bool expected;
    };
    // A plain comparison of stamps fails at the wrap; the distance modulo 2^32 does not. From
    // 0xFFFFFF00 to 0x10 is 0x110, or 272 ms forward, so that press came after the end although
    // its number is smaller. The rows with the two values exchanged check the other direction.
    const Case cases[] = {
        {"made before the end", MadeBefore, 5000, 4990, true},
        {"made in the end's millisecond", MadeBefore, 5000, 5000, false},
        {"made after the end", MadeBefore, 5000, 5001, false},
        {"after an end just before the wrap", MadeBefore, 0xFFFFFF00u, 0x10u, false},
        {"before an end just after the wrap", MadeBefore, 0x10u, 0xFFFFFF00u, true},
        {"a double click begun before the window stood", BegunBefore, 5000, 4900, true},
        {"begun as it stood", BegunBefore, 5000, 5000, true},
        {"begun once it stood", BegunBefore, 5000, 5001, false},
        {"begun before a show across the wrap", BegunBefore, 0x40u, 0xFFFFFF80u, true},
        {"begun after a show just before the wrap", BegunBefore, 0xFFFFFF80u, 0x40u, false},
        {"a press just after the show", BeforeSeen, 5000, 5020, true},
        {"a press once it can be seen", BeforeSeen, 5000, 5200, false},
        {"a press made before the show", BeforeSeen, 5000, 4000, true},
        {"just after a show across the wrap", BeforeSeen, 0xFFFFFFF0u, 0x20u, true},
        {"once seen across the wrap", BeforeSeen, 0xFFFFFFF0u, 0x100u, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switch (c.rule) {
        // The press is the first argument and the mark the second; both are quint32, so the
        // compiler would not notice an exchange.
        case MadeBefore: EXPECT_EQ(adapters::inputtime::madeBefore(c.press, c.mark), c.expected); break;
        case BegunBefore: EXPECT_EQ(adapters::inputtime::begunBefore(c.press, c.mark), c.expected); break;
        case BeforeSeen: EXPECT_EQ(adapters::inputtime::beforeSeen(c.press, c.mark), c.expected); break;
        }
    }
}

// The estimate of the server's time, fed with its events' stamps across the wrap, tells a press after a
// command's end from one before it; a clock set back starts the estimate again.
TEST(InputTime, TheEstimateFollowsTheStampsAcrossTheWrap) {
    adapters::ServerClock clock;
    EXPECT_FALSE(clock.known());
    // events read late by 30 ms, then one at once: the least lag is taken
    clock.seen(0xFFFFFE00u, 1000);
    // Measured from the first stamp, this event is 16 ms on but is read 46 ms later, so it lags 30
    // ms more than its neighbours. It must not pull the estimate back, or the time at 1064 below
    // would come out 30 ms early.
    clock.seen(0xFFFFFE10u, 1046);
    clock.seen(0xFFFFFE40u, 1064);
    ASSERT_TRUE(clock.known());
    EXPECT_EQ(clock.at(1064), 0xFFFFFE40u);
    const quint32 end = clock.at(1700);   // a command ends past the wrap
    // The sum is meant to overflow: 0xFFFFFE40 lies 448 ms before the wrap, so 636 ms later the
    // clock shows 188, which is below 0x100.
    EXPECT_EQ(end, 0xFFFFFE40u + 636u);
    EXPECT_LT(end, 0x100u);
    clock.seen(0x50u, 1710);              // a press made during the command, read after it
    // The stamp is 80 and the end 188, so the press was made 108 ms before the end. By the
    // estimate it was read 118 ms late, and such a lag leaves the estimate unchanged.
    EXPECT_TRUE(adapters::inputtime::madeBefore(0x50u, end));
    clock.seen(end + 70, 1750);           // read sooner than any before: the estimate moves on
    // By the old estimate the server stood at end + 50 at 1750, so a stamp of end + 70 shows it to
    // be 20 ms further on. The estimate takes that over, which is why 50 ms later it gives end +
    // 120 and not end + 100.
    EXPECT_FALSE(adapters::inputtime::madeBefore(end + 70, end)) << "a press made after the end";
    EXPECT_EQ(clock.at(1800), end + 120);
    // the server's clock set back by a minute: the estimate goes with it
    clock.seen(end - 60000, 1900);
    // The stamp lies about a minute behind the estimate, far more than the late reading above. It
    // is taken as a new start and not as a lag, so the estimate equals the stamp exactly.
    EXPECT_EQ(clock.at(1900), end - 60000);
}
