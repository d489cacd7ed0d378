/*
 * Checks the writing of a registration table into a copy of an Excel template, and the reading of
 * a saved workbook back to the scripted peer. The writing tests press the form's button with a
 * recording writer and scripted file dialogs in place, then compare the cells, macro calls and
 * save name left in one shared record. The reading tests build a real xlsx file, open it through
 * the form and compare the requests that go out. Peer replies and dialog answers have to be set
 * before the click that uses them, since the click runs the command.
 */
#include "registrationfixture.h"

#include "commondialog.h"
#include "fpedit.h"
#include "frmNyRein2.h"
#include "minimalxlsx.h"
#include "pointer.h"
#include "registrationhooks.h"
#include "settingsfiles.h"
#include "skraningarbok.h"
#include "testfiles.h"
#include "usersettings.h"
#include "vbtab.h"
#include "workbookwriter.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTabBar>
#include <QTest>

namespace {

using registration::frmNyRein;
using registration::frmNyRein2;

// The sheets the recording writer is told the template has. The workbooks for reading back are
// built separately in writeBook, which adds Samantekt and Hlutfallstölur.
const QStringList kSheets = {"Forsíða", "Matshluti", "Hæðir", "Sameign_sumra", "Athugasemdir", "Einingar"};

// Puts recorders in place of the file dialogs and, once recordCopies is called, of the workbook
// writer. Settings go to a file in the test's own folder, so a template path stored by one test
// does not reach another or the user's settings.
class SkraningarbokTest : public RegistrationTest {
protected:
    void SetUp() override {
        RegistrationTest::SetUp();
        core::session().gRettSkrSkraningartoflu = true;   // the user may write the table out
        adapters::UserSettings::instance().setFile(link.folder() + QStringLiteral("/settings.ini"));
        auto d = std::make_unique<adapters::RecordingCommonDialogs>();
        // Keeps a plain pointer before ownership moves to the backend; it may be used until
        // TearDown takes the backend away.
        dialogs = d.get();
        adapters::setCommonDialogBackend(std::move(d));
    }
    void TearDown() override {
        // The maker holds this fixture's address, so it is removed before the fixture goes; the
        // base's TearDown, which unloads the windows, comes last.
        adapters::setWorkbookWriterMaker({});
        adapters::setCommonDialogBackend(nullptr);
        adapters::UserSettings::instance().setFile(QString());
        RegistrationTest::TearDown();
    }

    // Copies are recorded, from a template whose cover holds the version text.
    void recordCopies(const QString& a21) {
        // Each call makes a new writer, but they all fill the same rec. The version text is
        // captured by value because the maker runs at a later click, after recordCopies has
        // returned.
        adapters::setWorkbookWriterMaker([this, a21]() -> std::unique_ptr<adapters::WorkbookWriter> {
            return std::make_unique<adapters::RecordingWorkbookWriter>(
                rec, kSheets, QMap<QString, QMap<QString, QString>>{{"Forsíða", {{"A21", a21}}}});
        });
    }
    // Makes a file that exists at the path. Two bytes are enough, since the recorded writer gets
    // its sheets and cover text from recordCopies and not from the file.
    QString file(const QString& name) {
        const QString path = link.folder() + u'/' + name;
        writeAll(path, "PK");
        return path;
    }

    // One string is one row of a page, its columns parted by tabs, or by semicolons for the
    // remarks. The empty defaults let a test name the pages it cares about and leave the others
    // without rows.
    struct Pages {
        std::vector<std::string> sizes = {}, floors = {}, remarks = {}, units = {}, shared = {};
    };
    // The table's pages as writing loads them anew, from the page it stands on (the rooms page an opened
    // table shows, or the shared parts' page), and back to it.
    void expectPages(const Pages& p, int from = 2) {
        peer().expect(619, "123456;01;", 40).list(p.sizes);
        peer().expect(274, "123456;01;", 40).list({});
        peer().expect(619, "123456;01;", 40).list(p.sizes);
        peer().expect(253, "123456;01;", 40).list(p.floors);
        peer().expect(250, "123456;01;", 40).list(p.remarks);
        peer().expect(417, "123456;01;", 40).list({});
        peer().expect(622, "123456;01;", 40).list(p.units);
        peer().expect(254, "123456;01;", 40).list(p.shared);
        // Returning to the shared parts' page fetches them a second time; for the rooms page
        // nothing more is expected.
        if (from == 3) peer().expect(254, "123456;01;", 40).list(p.shared);
    }
    // The table opened as the structure list opens it, named by its name lookup and dated by its record,
    // the active window; a table opened before is closed first.
    frmNyRein* table(const std::string& name = "Ás") {
        // Unload leaves the deletion to a posted event, which is sent here so that the next
        // opening starts from a new window and not the old one.
        if (frmNyRein* f = frmNyRein::ifLoaded()) f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmNyRein* f = openActive({"A\t0101\tÍbúð\tN\t0101;85,5;"}, name);
        // An ASSERT cannot be used in a function that returns a value, so a failed opening is
        // reported here and the null pointer is handed on to the caller.
        EXPECT_NE(f, nullptr);
        return f;
    }
    // A failed ASSERT leaves this helper but not the test that called it. The events are run
    // afterwards so that work queued by the click is done before the test looks at the result.
    static void press(QWidget* b) {
        ASSERT_TRUE(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A cell gives the empty text both when it was never written and when the sheet is unknown.
    // Numbers are recorded with a leading "#", so "#0" is a numeric zero while "0101" is text.
    QString cell(const char* sheet, const char* ref) { return rec.cells.value(QString::fromUtf8(sheet)).value(ref); }

    adapters::RecordingCommonDialogs* dialogs = nullptr;
    // What the recorded writers leave behind: cells, log, save path and whether the copy was
    // discarded. It is set back to {} before each round of a test that writes more than once.
    adapters::WorkbookRecord rec;
};

// ---------------------------------------------------------------------------------------------
// Writing

TEST_F(SkraningarbokTest, TheVersionDecidesTheStructureRowsCellsAndTheMacros) {
    const QString tpl = file(QStringLiteral("sniðmát.xlsm"));
    adapters::SaveSetting(QStringLiteral("Almennt"), QStringLiteral("ExcelTemp"), tpl);
    // The value 1 stands in column 2, 6 in column 7, 15 in column 15 and K in column 18. Telling
    // values make a shifted column show up in the cells.
    const std::string sizes = "Matshluti\t1\t2\t3\t4\t5\t6\t\t\t\t\t\t\t\t15\t\t\tK";
    struct Case { const char* a21; QStringList cells; bool byrja; };
    // Version 4 and a missing version text put a column in the cell of the same number, so column
    // 7 goes to G8. Version 5 moves it one to the right, to H8, takes column 15 to J8 and runs the
    // macro byrja as well.
    const Case cases[] = {
        {"Útgáfa 5.1", {"C8=#1", "H8=#6", "J8=#15"}, true},
        {"4.2", {"B8=#1", "G8=#6"}, false},
        {"", {"B8=#1", "G8=#6"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a21);
        // Without this the log would still hold the earlier rounds, and the macro list and the
        // counts below would be wrong.
        rec = {};
        recordCopies(QString::fromUtf8(c.a21));
        frmNyRein* f = table();
        ASSERT_NE(f, nullptr);
        expectPages({.sizes = {sizes}, .units = {"A\t0101\tÍbúð\tN\t0101;85,5;"}});
        // One answer is enough: the template comes from the ExcelTemp setting, so the save dialog
        // is the one that asks.
        dialogs->fileAnswer = link.folder() + QStringLiteral("/Ás.xlsm");
        press(f->cmdSkrifaExcel);
        for (const QString& want : c.cells) {
            // "C8=#1" is cut at the equals sign into the cell C8 and the value "#1".
            const QString ref = want.section(u'=', 0, 0), value = want.section(u'=', 1);
            EXPECT_EQ(cell("Matshluti", ref.toUtf8().constData()), value) << ref.toStdString();
        }
        // the floor code's cell is the 18th column's; version 4 has neither it nor the perimeter
        EXPECT_EQ(rec.log.filter(QRegularExpression(QStringLiteral("^Matshluti!I8"))).size(), c.byrja ? 1 : 0);
        if (!c.byrja) {
            EXPECT_TRUE(cell("Matshluti", "J8").isEmpty());
        }
        // The cover is filled from the opened table: the name from the 684 lookup, parcel and
        // structure from the labels, and the date from the last field of the 612 record.
        EXPECT_EQ(cell("Forsíða", "E6"), "Ás");
        EXPECT_EQ(cell("Forsíða", "E8"), "L123456");
        EXPECT_EQ(cell("Forsíða", "E9"), "01");
        EXPECT_EQ(cell("Forsíða", "E13"), "01.02.2024");
        const QStringList macros = rec.log.filter(QStringLiteral("macro "));
        const QStringList wanted = c.byrja ? QStringList{"macro byrja", "macro Reikna"} : QStringList{"macro Reikna"};
        EXPECT_EQ(macros, wanted);
        // The log keeps the order of the calls, so positions tell what came first. A missing unit
        // gives -1 for firstUnit, which fails the comparison too.
        const qsizetype byrja = rec.log.indexOf(QStringLiteral("macro byrja"));
        const qsizetype firstUnit = rec.log.indexOf(QRegularExpression(QStringLiteral("^Einingar!.*")));
        if (c.byrja) {
            EXPECT_LT(byrja, firstUnit) << "the units come after byrja";
        }
        EXPECT_EQ(rec.log.at(rec.log.size() - 2), "macro Reikna") << "Reikna last, then the save";
        EXPECT_EQ(rec.savedAs, link.folder() + QStringLiteral("/Ás.xlsm"));
        EXPECT_EQ(f->vinnubok(), rec.savedAs) << "the read-back takes the copy just written";
    }
}

// Rows of a page start at row 8 of their sheet, so the four floors below fill rows 8 to 11. A
// column goes to the letter of its number: column 2 to B, column 3 to C.
TEST_F(SkraningarbokTest, FloorsSharesAndUnitsGoToTheirSheets) {
    adapters::SaveSetting(QStringLiteral("Almennt"), QStringLiteral("ExcelTemp"), file(QStringLiteral("t.xlsm")));
    recordCopies(QStringLiteral("5.0"));
    frmNyRein* f = table();
    expectPages({.floors = {"\tMatshluti\t0\t236", "01\t1. hæð\t0\t120", "02\t2. hæð\t80\t200", "03\tRis\t40\t90"},
                 .remarks = {"Gengið inn að norðan;1;"},
                 .units = {"A\t0101\tÍbúð\tN\t0101;85,5;"},
                 .shared = {"01\t0101\tÍbúð\t0001\tStigi\tH\t25"}});
    dialogs->fileAnswer = link.folder() + QStringLiteral("/Ás.xlsm");
    press(f->cmdSkrifaExcel);
    // Four rows come from the peer and the grid holds one more.
    ASSERT_EQ(f->sprHaed->MaxRows(), 5);
    EXPECT_EQ(cell("Hæðir", "B8"), "Matshluti");
    EXPECT_TRUE(cell("Hæðir", "C8").isEmpty()) << "the structure row's zero is emptied";
    // The zero is emptied in the form's own grid as well as in the workbook.
    EXPECT_TRUE(f->sprHaed->GetText(3, 1).isEmpty());
    EXPECT_EQ(cell("Hæðir", "C9"), "#0") << "a zero elsewhere stays";
    EXPECT_EQ(cell("Hæðir", "B11"), "Ris");
    // The rows after the last floor, from 8 + 4 = 12 on, are cleared of what the template holds
    // there; row 11 is Ris and must stay.
    for (int r = 12; r <= 15; ++r) EXPECT_TRUE(rec.log.contains(QStringLiteral("Hæðir!A%1 clear").arg(r))) << r;
    EXPECT_FALSE(rec.log.contains(QStringLiteral("Hæðir!A11 clear")));
    // The table keeps a share in percent and the sheet as a fraction: 25 / 100 = 0.25.
    EXPECT_EQ(cell("Sameign_sumra", "G8"), "#0.25");
    EXPECT_EQ(cell("Sameign_sumra", "B8"), "0101");
    EXPECT_TRUE(cell("Sameign_sumra", "A8").isEmpty()) << "column 1 is not written";
    EXPECT_EQ(cell("Athugasemdir", "A8"), "Gengið inn að norðan");
    EXPECT_EQ(cell("Einingar", "A8"), "A");
    EXPECT_EQ(cell("Einingar", "B8"), "0101") << "a room number keeps its zero";
}

// A share is divided as a number on its way to the sheet, so a word in its column raises an error
// halfway through. The copy is then discarded, nothing is saved and one message box is shown.
TEST_F(SkraningarbokTest, ANonNumericShareStopsTheWritingWithTheGeneralMessage) {
    adapters::SaveSetting(QStringLiteral("Almennt"), QStringLiteral("ExcelTemp"), file(QStringLiteral("t.xlsm")));
    recordCopies(QStringLiteral("5.0"));
    frmNyRein* f = table();
    expectPages({.shared = {"01\t0101\tÍbúð\t0001\tStigi\tH\tfjórðungur"}});
    press(f->cmdSkrifaExcel);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("13 "))) << boxes.texts().first().toStdString();
    EXPECT_TRUE(rec.savedAs.isEmpty());
    EXPECT_TRUE(rec.discarded);
    EXPECT_TRUE(dialogs->calls.isEmpty()) << "no save dialog";
}

TEST_F(SkraningarbokTest, TheTemplateAndTheSaveName) {
    recordCopies(QStringLiteral("5.0"));
    const QString tpl = file(QStringLiteral("hesthús.xlsm"));
    const QString saved = link.folder() + QStringLiteral("/Ás.xlsm");
    struct Case {
        const char* name;
        bool stable;
        // The dialogs take the answers in order, and nullopt is a dialog the user cancelled. The
        // first case has a single answer because the writing ends at the template's dialog.
        QList<std::optional<QString>> answers;   // the template's dialog, then the save dialog
        QString box;
        QString title;
    };
    // Giving the template's own path as the save name counts as giving no name, which keeps the
    // template from being overwritten.
    const Case cases[] = {
        {"cancelled template", false, {std::nullopt}, "Vantar excelskjal til að skrifa skráninguna í",
         "Opna nýja skráningartöflu til að skrifa í"},
        {"the template's own path as the name", true, {tpl, tpl}, "Vantar nafn á excelskjal til að skrifa skráninguna í",
         "Opna nýja skráningartöflu til að skrifa í (Ath. verður að vera fyrir hesthús)"},
        {"cancelled save", false, {tpl, std::nullopt}, "Skráning ekki skrifuð", "Opna nýja skráningartöflu til að skrifa í"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the setting empty the template's dialog has to come up. Each round empties it anew,
        // so what it holds after the loop was stored by the last round, and the writing at the end
        // of the test relies on it.
        adapters::SaveSetting(QStringLiteral("Almennt"), QStringLiteral("ExcelTemp"), QString());
        rec = {};
        boxes.clear();
        dialogs->fileRequests.clear();
        dialogs->fileAnswers = c.answers;
        frmNyRein* f = table();
        ASSERT_NE(f, nullptr);
        if (c.stable) {
            // the rule is chosen on the shared parts' page
            peer().expect(254, "123456;01;", 40).list({});
            // The click on the tab fetches the shared parts, so their reply is scripted first. The
            // form then stands on page 3, which is why expectPages is told to expect the way back
            // to it.
            pointer::clickTab(*f->tabLysing, 3);
            QApplication::processEvents();
            pointer::clickMark(f->optRegla(3));
            ASSERT_TRUE(f->optRegla(3)->Value());
        }
        expectPages({}, c.stable ? 3 : 2);
        press(f->cmdSkrifaExcel);
        EXPECT_EQ(boxes.texts(), QStringList{c.box});
        ASSERT_FALSE(dialogs->fileRequests.isEmpty());
        EXPECT_EQ(dialogs->fileRequests.first().title, c.title);
        EXPECT_EQ(dialogs->fileRequests.first().fileName, "*.xlsm");
        EXPECT_TRUE(rec.savedAs.isEmpty());
    }
    // the stable template went to the user's setting and to its own key of the shared file
    EXPECT_EQ(adapters::GetSetting(QStringLiteral("Almennt"), QStringLiteral("ExcelTemp")), tpl);
    EXPECT_EQ(core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("Almennt"), QStringLiteral("ExcelTemp2")), tpl);

    // the user's template is used whatever the rule, with no dialog; the name offered is the
    // description's first four characters
    dialogs->fileRequests.clear();
    dialogs->fileAnswers = {saved};
    // "Ásbúð 3" is cut to "Ásbú", four characters and not four bytes: Á and ú take two bytes each
    // in UTF-8, where four bytes would give "Ásb".
    frmNyRein* f = table("Ásbúð 3");
    ASSERT_NE(f, nullptr);
    expectPages({});
    press(f->cmdSkrifaExcel);
    // An ASSERT, since the lines below index the first request. A single request also shows that
    // the template's dialog did not come up.
    ASSERT_EQ(dialogs->fileRequests.size(), 1);
    EXPECT_EQ(dialogs->fileRequests[0].title, "Skrifa skráningartöflu Ásbú.xlsm");
    EXPECT_EQ(dialogs->fileRequests[0].fileName, "Ásbú.xlsm");
    EXPECT_EQ(dialogs->fileRequests[0].defaultExt, ".xlsm");
    EXPECT_EQ(rec.savedAs, saved);
    EXPECT_EQ(boxes.openedFiles(), QStringList{saved}) << "opened with the desktop's program";
}

// The registered table's view writes through the same routine as the work table, always from the
// ordinary template.
TEST_F(SkraningarbokTest, TheViewsButtonWritesThroughTheTablesRoutine) {
    // Checks first that the real routine is installed, then replaces it with a recorder to see
    // which form and which flag the view's button passes.
    registration::installHooks();
    EXPECT_TRUE(registration::registrationHooks().cmdSkrifaExcel);
    // Both start at the opposite of what is expected, so a button that never calls the hook fails
    // the test.
    registration::RegistrationTableForm* written = nullptr;
    bool stable = true;
    registration::registrationHooks().cmdSkrifaExcel = [&](registration::RegistrationTableForm& f, bool s) {
        written = &f;
        stable = s;
    };
    frmNyRein2* v = shownView();
    ASSERT_NE(v, nullptr);
    press(v->cmdSkrifaExcel);
    EXPECT_EQ(written, v);
    EXPECT_FALSE(stable);
    // The recorder refers to local variables of this test, so it is removed before they go out of
    // scope.
    registration::registrationHooks() = {};
}

// ---------------------------------------------------------------------------------------------
// Reading back

// A saved registration workbook as the spreadsheet program leaves it once it has calculated.
struct Book {
    // The defaults make a workbook that passes every check for the fixture's table; a test changes
    // the one field it is about. The parcel is F123456 here and L123456 in the form, which are
    // taken as the same: the digits have to agree.
    QString e8 = "F123456", e9 = "01", a21 = "Útgáfa 5.1", b12 = "Reikningi lokið kl. 12", e13 = "01.02.2024";
    // A numeric cell: 3 puts the first ratio row at 8 + 3 = 11.
    QVariant e10 = 3.0;
};

// Cells are given as row, column and value, so {8, 5} is E8. Numbers are stored as numeric cells
// and the rest as text, which matters for the form they take when sent: 236.0 goes out as "236,0".
QString writeBook(const QString& path, const Book& b) {
    using testxlsx::Cell;
    testxlsx::Workbook wb;
    wb.sheets.push_back({"Forsíða", {{8, 5, b.e8}, {9, 5, b.e9}, {21, 1, b.a21}, {10, 5, b.e10}, {12, 2, b.b12}, {13, 5, b.e13}}});
    wb.sheets.push_back({"Samantekt", {{7, 1, QStringLiteral("Lokun")}, {7, 2, QStringLiteral("Rými")},
                                       {8, 1, QStringLiteral("A")}, {8, 2, QStringLiteral("B2")}, {8, 3, QStringLiteral("Geymsla")},
                                       {10, 1, QStringLiteral("Athugasemdir")},
                                       {11, 1, QStringLiteral("A")}, {11, 2, QStringLiteral("0102")}}});
    wb.sheets.push_back({"Sameign_sumra", {{7, 1, QStringLiteral("01")}, {7, 2, QStringLiteral("0101")}, {7, 4, QStringLiteral("0001")}}});
    wb.sheets.push_back({"Hæðir", {{7, 2, QStringLiteral("Matshluti")}, {7, 3, 236.0},
                                   {8, 1, QStringLiteral("01")}, {8, 2, QStringLiteral("1. hæð")}, {8, 3, 92.0}}});
    wb.sheets.push_back({"Athugasemdir", {{7, 1, QStringLiteral("Gengið inn")}}});
    // The columns mirror the version 5 layout of the writing: C, H and J hold the table's columns
    // 2, 7 and 15.
    wb.sheets.push_back({"Matshluti", {{8, 1, QStringLiteral("Matshluti")}, {8, 3, 10.0}, {8, 8, 60.0}, {8, 10, 44.0}}});
    // ratio rows from 8 + E10: one empty row between them is passed over, two end them
    wb.sheets.push_back({"Hlutfallstölur", {{11, 2, QStringLiteral("0101")}, {11, 7, QStringLiteral("50;5")}, {11, 8, 0.5}, {11, 9, QStringLiteral("x")},
                                            {13, 2, QStringLiteral("0102")}, {13, 7, QStringLiteral("50")},
                                            {16, 2, QStringLiteral("0103")}}});
    EXPECT_TRUE(testxlsx::write(path, wb));
    return path;
}

class LesturTest : public SkraningarbokTest {
protected:
    // The work table with the workbook opened by "&Opna Excel".
    frmNyRein* opened(const Book& b) {
        // Opening the table comes first because it closes the one before. The path is then given
        // to the dialog of Command1(0), and a later press of Command1(1) reads that workbook.
        frmNyRein* f = table();
        const QString path = writeBook(link.folder() + QStringLiteral("/Ás.xlsm"), b);
        dialogs->fileAnswers = {path};
        press(f->Command1(0));
        EXPECT_EQ(dialogs->fileRequests.value(0).title, "Opna Skráningartöflu");
        // value() gives an empty text when no file was opened, so the check fails without reaching
        // outside the list.
        EXPECT_EQ(boxes.openedFiles().value(boxes.openedFiles().size() - 1), path);
        return f;
    }
    // Every status shown so far, for texts that a later one has replaced in message().
    QStringList statuses() const { return status.history(); }
};

TEST_F(LesturTest, AWorkbookOfAnotherTableOrVersionIsNotRead) {
    // The count of opened files is 1 from "Opna Excel" itself; a workbook that has not finished
    // calculating is opened once more by the reading, which makes 2.
    struct Case { const char* name; Book book; QString status; int opened = 1; };
    const Case cases[] = {
        {"another structure", {.e9 = "02"}, "Ekki sami matshluti"},
        {"another parcel", {.e8 = "F123457"}, "Ekki sama landeignanúmer F123457 og L123456"},
        {"version 4", {.a21 = "4.1"}, "Ekki rétt útgáfa af excel-skjali.  Aðeins leyfð útgáfa 5.x eða nýrra"},
        // the saved file cannot calculate: it is opened for the user again
        {"not calculated", {.b12 = "Reikna"}, "Reikna skjal, reyndu aftur þegar reikning er lokið", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also sets the count of opened files back, so that each round counts its own.
        boxes.clear();
        frmNyRein* f = opened(c.book);
        press(f->Command1(1));   // nothing sent
        EXPECT_EQ(status.message(), c.status);
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.openedFiles().size(), c.opened);
    }
    EXPECT_TRUE(statuses().contains(QStringLiteral("4.1"))) << "the version is shown first";

    // Kept out of the table above because a cover date that cannot be read is answered with a
    // message box and not with a status text.
    frmNyRein* f = opened({.e13 = "síðar"});
    press(f->Command1(1));
    EXPECT_EQ(boxes.texts(), QStringList{"Skráningardagsetning töflu, síðar ekki í lagi, verður að lagfærast."});
    EXPECT_EQ(boxes.boxes().last().title, "Talvorn");
    EXPECT_EQ(boxes.boxes().last().style, 16);
}

// Reading needs the path of a workbook, which comes from writing one or from opening one. Here
// neither has been done, so the button answers with a box and asks the peer for nothing.
TEST_F(LesturTest, NoWorkbookOpenedOrWritten) {
    frmNyRein* f = table();
    press(f->Command1(1));
    EXPECT_EQ(boxes.texts(), QStringList{"Ekkert excelskjal opið eða hefur ekki verið valið"});
    EXPECT_EQ(boxes.boxes().last().title, "Villuboð");
    EXPECT_EQ(boxes.boxes().last().style, 48);
}

TEST_F(LesturTest, AGoodWorkbookIsStoredPageByPageThenItsRatios) {
    frmNyRein* f = opened({});
    // the shared parts as their page fetches them
    peer().expect(254, "123456;01;", 40).list({"01\t0101\tÍbúð\t S01 \tStigi\tJ\t25\t\t3"});
    // The shared parts are loaded into their grid before the reading starts; the one row listed
    // gives a grid of two.
    pointer::clickTab(*f->tabLysing, 3);
    QApplication::processEvents();
    ASSERT_EQ(f->sprSumir->MaxRows(), 2);
    // The unit's "B2" in the workbook is stored as "B02", with the number filled to two digits.
    // The patterns leave the end of the message open, while expect() compares all of it.
    peer().expectMatch(614, "123456;01;A;B02;Geymsla;.*", 0).replyOk();
    peer().expectMatch(611, ".*tmat:sstengi.*", -1).replyOk();
    peer().expectMatch(615, "123456;01;01;0101;;0001;.*", 0).replyOk();
    // the floors' first row is the structure's own, stored like the floors
    peer().expect(613, "123456;01;;Matshluti;236,0;;105;", 0).replyOk();
    // The 105 near the end is the user number the fixture puts in the session, and 92.0 is sent
    // with a decimal comma.
    peer().expect(613, "123456;01;01;1. hæð;92,0;;105;", 0).replyOk();
    peer().expectMatch(617, "123456;01;1;Gengið inn;.*", 0).replyOk();
    // The way back from the sheet's letters to the table's columns: C is field 2 after the keys, H
    // field 7 and J field 15. The cover's date follows the 18 columns, then the user number.
    peer().expect(618, "123456;01;Matshluti;10,0;;;;;60,0;;;;;;;;44,0;;;;01.02.2024;105;", 0).replyOk();
    // The semicolon in "50;5" is sent as a space, since a semicolon parts the fields of the
    // message.
    peer().expect(902, "123456;01;0101;50 5;0,5;x;1", 0).replyOk();
    // Row 12 is empty and passed over, so 0102 in row 13 is still sent. Rows 14 and 15 end the
    // ratios, and 0103 in row 16 is not expected.
    peer().expect(902, "123456;01;0102;50;;;", 0).replyCode(7);
    press(f->Command1(1));
    // The cover's date is read day first: 01.02.2024 is the first of February.
    EXPECT_EQ(f->datSkranDags->DateValue(), QDate(2024, 2, 1));
    EXPECT_EQ(f->sprEiningar(0)->GetText(2, 1), "B02");
    EXPECT_EQ(f->sprEiningar(0)->MaxRows(), 2) << "the units end at Athugasemdir";
    EXPECT_NE(status.message(), "Lestri lokið") << "a refused ratio ends the reading";
}

// "Til baka" clicked while "E&xcel gögn" works waits for it: a calculated workbook has every page stored,
// one still calculating is handed to the spreadsheet program (letting window events run meanwhile) in the
// standing window; the window closes after. A page heading clicked meanwhile changes nothing.
TEST_F(LesturTest, BackClickedWhileTheWorkbookIsReadClosesTheWindowAfterIt) {
    for (const bool calculated : {true, false}) {
        SCOPED_TRACE(calculated ? "calculated" : "still calculating");
        Book book;
        if (!calculated) book.b12 = QStringLiteral("Reiknar");
        // A QPointer turns null when the window is deleted, which is how the end of the test can
        // tell that it is gone.
        QPointer<frmNyRein> f = opened(book);
        if (calculated) {
            peer().expect(254, "123456;01;", 40).list({"01\t0101\tÍbúð\t S01 \tStigi\tJ\t25\t\t3"});
            pointer::clickTab(*f->tabLysing, 3);
            QApplication::processEvents();
            // The delay keeps the command waiting for 100 ms, long enough for the clicks set up
            // below to arrive while it works.
            peer().expectMatch(614, "123456;01;A;B02;Geymsla;.*", 0).replyOk().delayMs(100);
            peer().expectMatch(611, ".*tmat:sstengi.*", -1).replyOk();
            peer().expectMatch(615, "123456;01;01;0101;;0001;.*", 0).replyOk();
            peer().expect(613, "123456;01;;Matshluti;236,0;;105;", 0).replyOk();
            peer().expect(613, "123456;01;01;1. hæð;92,0;;105;", 0).replyOk();
            peer().expectMatch(617, "123456;01;1;Gengið inn;.*", 0).replyOk();
            peer().expect(618, "123456;01;Matshluti;10,0;;;;;60,0;;;;;;;;44,0;;;;01.02.2024;105;", 0).replyOk();
            peer().expect(902, "123456;01;0101;50 5;0,5;x;1", 0).replyOk();
            peer().expect(902, "123456;01;0102;50;;;", 0).replyCode(7);
        }
        const qsizetype opens = boxes.openedFiles().size();
        const int page = f->tabLysing->currentIndex();
        // Starts at a value no count can have, so a window that never closed is told apart from
        // one closed with no file opened.
        qsizetype opensAtClose = -1;
        int pageAtClose = -1;
        // The values are taken at the moment of closing, while the form still exists; afterwards
        // its page can no longer be asked for.
        QObject::connect(f.data(), &adapters::VbForm::unloaded, [&] {
            opensAtClose = boxes.openedFiles().size();
            pageAtClose = f->tabLysing->currentIndex();
        });
        // "&Eignarhlutar" clicked meanwhile neither switches the page nor fetches it (no 249)
        QTabBar* headings = f->tabLysing->tabBar();
        // Both clicks are set up before the reading starts, because the click on Command1(1)
        // returns only when its handler is done.
        pointer::clickLaterAt(headings, headings->tabRect(5).center());
        pointer::clickLater(f->Command2(0));
        QTest::mouseClick(f->Command1(1), Qt::LeftButton);
        QApplication::processEvents();
        // processEvents does not carry out deferred deletions here, so they are sent by hand
        // before the pointer is checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(link.problems(), "") << "every page stored";
        EXPECT_FALSE(f) << "closed once the command was done";
        EXPECT_EQ(opensAtClose, calculated ? opens : opens + 1) << "the workbook went to the spreadsheet program first";
        EXPECT_EQ(pageAtClose, page) << "the page it showed";
    }
}

}  // namespace
