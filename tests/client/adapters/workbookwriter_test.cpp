/*
 * Writes real workbooks into temporary folders and reads them back, through WorkbookFileSource for
 * the text a cell shows and through libzip for the raw parts of the archive. One group of tests
 * builds workbooks from nothing with addSheet; the other opens a template, replaces some cells and
 * saves a copy. Rows and columns count from 1, and the formats passed in use the comma as decimal
 * mark. Failures in saveAs come back as false with a reason, while wrong calls raise vb::Error.
 */
#include "fixedclock.h"
#include "minimalxlsx.h"
#include "testfiles.h"
#include "messagesinkrecorder.h"
#include "scopedenv.h"
#include "usersettings.h"
#include "vberror.h"
#include "workbookwriter.h"
#include "worksheetsource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <zip.h>

using namespace adapters;

namespace {

// Gives the unpacked bytes of one entry, or nothing when the archive cannot be opened or has no
// such entry, so a missing part shows up as a failed comparison in the caller.
QByteArray zipEntry(const QString& path, const char* name) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray out;
    if (zip_file_t* f = zip_fopen(z, name, 0)) {
        char buf[4096];
        // Signed, because zip_fread returns 0 at the end and -1 on an error; either one ends the
        // loop with what has been read so far.
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, int(n));
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

}  // namespace

TEST(WorkbookWriterNames, SheetNamesFormatsAndColumns) {
    // Each of the characters [ ] : * ? / and the backslash is turned into one underscore, so the
    // length stays the same.
    EXPECT_EQ(WorkbookWriter::sheetName(QStringLiteral("a[b]c:d*e?f/g\\h")), QStringLiteral("a_b_c_d_e_f_g_h"));
    // A sheet name can hold 31 characters; the 40 given here are cut to that.
    EXPECT_EQ(WorkbookWriter::sheetName(QString(40, QLatin1Char('x'))).size(), 31);
    // local is a format as the callers write it, file the same format as stored in the workbook.
    // Point and comma change places, so "#.##0,00" becomes "#,##0.00"; date formats pass through
    // as they are, and General becomes an empty format.
    struct Case { const char* local; const char* file; };
    for (const Case c : {Case{"0,0", "0.0"}, Case{"#.##0", "#,##0"}, Case{"#.##0,00", "#,##0.00"}, Case{"0", "0"},
                         Case{"dd/mm/yyyy", "dd/mm/yyyy"}, Case{"dd/mm/yyyy HH:MM:SS", "dd/mm/yyyy HH:MM:SS"},
                         Case{"General", ""}}) {
        SCOPED_TRACE(c.local);
        EXPECT_EQ(WorkbookWriter::fileFormat(QString::fromUtf8(c.local)), QString::fromUtf8(c.file));
    }
}

TEST(WorkbookWriterFile, CellsReadBackAsWrittenWithFormatsSumsAndHiddenColumns) {
    QTemporaryDir dir;
    WorkbookWriter wb;
    const int s = wb.addSheet(QStringLiteral("Lóðir"));
    wb.setText(s, 1, 1, QStringLiteral("Heiti"));
    wb.setText(s, 3, 1, QStringLiteral("07"));
    wb.setNumber(s, 3, 2, 12.5, QStringLiteral("0,0"));
    wb.setNumber(s, 4, 2, 1234, QStringLiteral("#.##0"));
    // Too large for 32 bits, so it shows that whole numbers keep all their digits.
    wb.setNumber(s, 3, 3, 5000000000.0, QStringLiteral("0"));
    wb.setDate(s, 4, 3, QDateTime(QDate(2020, 2, 1), QTime(10, 30)), QStringLiteral("dd/mm/yyyy HH:MM:SS"));
    // The arguments are sheet, target row, column, first row and last row: cell B5 gets the sum of
    // B3 to B4.
    wb.setFormulaSum(s, 5, 2, 3, 4);
    // Column 28 lies beyond every written cell, so the setting has to be stored without any cell
    // to carry it.
    wb.setColumnHidden(s, 28);
    wb.setColumnWidth(s, 3, 30);
    const int t = wb.addSheet(QStringLiteral("Samtölur"));
    wb.setNumber(t, 1, 1, 3);
    EXPECT_EQ(wb.cell(s, 5, 2)->formula(2), QStringLiteral("=SUM(B3:B4)"));

    const QString path = dir.filePath(QStringLiteral("bok.xlsx"));
    QString why;
    ASSERT_TRUE(wb.saveAs(path, &why)) << why.toStdString();
    // No file with the ".part" suffix may be left beside the finished workbook.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
    WorkbookFileSource src(path);
    EXPECT_EQ(src.sheetNames(), QStringList({"Lóðir", "Samtölur"}));
    src.activate(QStringLiteral("Lóðir"));
    // Cells come back as shown text, parted by tabs and closed by a line end: 12.5 under "0,0"
    // reads "12,5".
    EXPECT_EQ(src.requestRow(QStringLiteral("Lóðir"), 3, 3), QStringLiteral("07\t12,5\t5000000000\r\n"));
    // Nothing was written to column 1 of row 4, so the line opens with an empty field.
    EXPECT_EQ(src.requestRow(QStringLiteral("Lóðir"), 4, 3), QStringLiteral("\t1.234\t01/02/2020 10:30:00\r\n"));
    // 12.5 + 1234 = 1246.5: the formula cell reads as its result, while the XML below holds the
    // formula itself.
    EXPECT_EQ(src.requestCell(QStringLiteral("Lóðir"), 5, 2), QStringLiteral("1246,5\r\n"));
    const QByteArray xml = zipEntry(path, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(xml.contains("<f>SUM(B3:B4)</f>")) << xml.constData();
    EXPECT_TRUE(xml.contains("min=\"28\" max=\"28\"") && xml.contains("hidden=\"1\"")) << xml.constData();
    // Only the start of the width is compared, since the stored value is a little more than the 30
    // asked for.
    EXPECT_TRUE(xml.contains("min=\"3\" max=\"3\" width=\"30.7")) << xml.constData();
}

TEST(WorkbookWriterFile, AFailedWriteLeavesNoFile) {
    QTemporaryDir dir;
    WorkbookWriter wb;
    wb.addSheet(QStringLiteral("A"));
    // The folders in between do not exist, so the file cannot be created; saveAs has to say why
    // and leave nothing behind.
    const QString path = dir.filePath(QStringLiteral("engin/mappa/bok.xlsx"));
    QString why;
    EXPECT_FALSE(wb.saveAs(path, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_THROW(wb.setText(0, 0, 1, QStringLiteral("x")), vb::Error);
}

TEST(WorkbookWriterShow, WritesAStampedFileInTheDocumentsFolderAndOpensItWithTheChosenProgram) {
    QTemporaryDir dir;
    // Points the home folder at the temporary one, so that the Documents folder used by show lies
    // inside it.
    ScopedEnv home("HOME", QFile::encodeName(dir.path()));
    UserSettings::instance().setFile(dir.filePath(QStringLiteral("stillingar.ini")));
    // The file name carries the time to the second; 09:05:07 on 4 March 2026 gives
    // 20260304-090507.
    FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)));
    MessageSinkRecorder boxes;
    WorkbookWriter wb;
    // The sheet's name also goes into the file name, with the slash replaced: "Lóðir/2" gives
    // "Lóðir_2".
    wb.addSheet(QStringLiteral("Lóðir/2"));
    const QString expected = dir.path() + QStringLiteral("/Documents/Lóðir_2 20260304-090507.xlsx");
    EXPECT_EQ(wb.show(), expected);
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_EQ(boxes.openedFiles(), QStringList{expected});
    // With a program set, show starts it with the file as its argument; with the setting empty,
    // the file is handed to the desktop to open.
    SaveSetting(QStringLiteral("Almennt"), QStringLiteral("ExcelPath"), QStringLiteral("/usr/bin/localc"));
    wb.show();
    ASSERT_EQ(boxes.processes().size(), 1);
    EXPECT_EQ(boxes.processes()[0], (QStringList{"/usr/bin/localc", expected}));
    EXPECT_TRUE(boxes.texts().isEmpty());
    // no program on the desktop opens it: the user is told where the workbook is
    SaveSetting(QStringLiteral("Almennt"), QStringLiteral("ExcelPath"), QString());
    boxes.refuseOpens(true);
    wb.show();
    // texts() was empty up to here, so this one box comes from the refused open alone.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("Ekki tókst að opna skrána ") + expected))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_EQ(boxes.boxes()[0].style, 48);
    // The settings object is shared by the whole process and its file lies in the temporary
    // folder, which is removed when the test ends.
    UserSettings::instance().setFile(QString());
}

namespace {

// Gives -1 for an archive that cannot be opened, which no real count can equal.
int entryCount(const QString& path) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) return -1;
    const int n = int(zip_get_num_entries(z, 0));
    zip_close(z);
    return n;
}

// The length is given because the data holds a zero byte; without it the array would end at
// "macros" and lose its last two bytes.
const QByteArray kMacros("\xD0\xCF\x11\xE0macros\x00\x01", 12);

// A small macro template: a version text, a styled number, an untouched row, a stand-in macro part.
QString writeTemplate(const QString& dir) {
    // A cell is given as row, column, value and, optionally, a format number that counts from 1
    // into formats. Cell (8, 2) therefore shows its number with two decimals, while (8, 4) has no
    // format of its own.
    testxlsx::Workbook wb;
    wb.sheets.push_back({QStringLiteral("Forsíða"), {{21, 1, QStringLiteral("Útgáfa 5.1")}, {6, 5, QStringLiteral("gamalt")}}});
    wb.sheets.push_back({QStringLiteral("Matshluti"), {{8, 2, 7.0, 1}, {8, 4, 3.0}, {9, 1, QStringLiteral("óbreytt")}}});
    // Left without any rows, so writing to this sheet has to create them.
    wb.sheets.push_back({QStringLiteral("Hæðir"), {}});
    wb.formats = {QStringLiteral("0.00")};
    wb.extraParts["xl/vbaProject.bin"] = kMacros;
    wb.workbookTail = QStringLiteral("<calcPr calcId=\"191029\"/>");
    const QString path = dir + QStringLiteral("/sniðmát.xlsm");
    // An EXPECT records the failure but still returns the path; the caller then fails on what it
    // reads.
    EXPECT_TRUE(testxlsx::write(path, wb));
    return path;
}

// Opens the file anew on each call, so it reads what is on disk and not what a writer holds in
// memory. The line end that closes an answer is two characters long and is cut off.
QString cellOf(const QString& path, const QString& sheet, int row, int col) {
    WorkbookFileSource src(path);
    QString t = src.requestCell(sheet, row, col);
    t.chop(2);
    return t;
}

}  // namespace

TEST(WorkbookWriterTemplate, TheCopyKeepsEveryEntryAndReplacesOnlyTheCellsWritten) {
    QTemporaryDir dir;
    const QString tpl = writeTemplate(dir.path());
    // Taken before the writer opens the template, to prove below that not one byte of it has
    // changed.
    const QByteArray before = readAll(tpl);
    WorkbookWriter wb;
    wb.openTemplate(tpl);
    EXPECT_EQ(wb.text(QStringLiteral("Forsíða"), 21, 1), "Útgáfa 5.1");
    EXPECT_EQ(wb.activeSheet(), "Forsíða");
    wb.setText(QStringLiteral("Forsíða"), 6, 5, QStringLiteral("Ás & <Bær> "));
    EXPECT_EQ(wb.text(QStringLiteral("Forsíða"), 6, 5), "Ás & <Bær> ") << "the copy's value, not the template's";
    wb.setNumber(QStringLiteral("Matshluti"), 8, 2, 12.5);     // keeps the cell's own format
    wb.setNumber(QStringLiteral("Matshluti"), 8, 3, 0.25);     // between two cells of the row
    wb.clear(QStringLiteral("Matshluti"), 8, 4);
    // Row 9 is written before row 8, so the order of the calls is not the order of the rows in the
    // sheet.
    wb.setText(QStringLiteral("Hæðir"), 9, 2, QStringLiteral("01"));   // a row the template never had
    wb.setText(QStringLiteral("Hæðir"), 8, 1, QStringLiteral("Matshluti"));
    // Clearing a cell that never existed is no error; it simply reads as empty afterwards.
    wb.clear(QStringLiteral("Hæðir"), 12, 1);
    wb.activate(QStringLiteral("Hæðir"));
    // macrosRun gives back the names in the order of the calls.
    wb.runMacro(QStringLiteral("byrja"));
    wb.runMacro(QStringLiteral("Reikna"));
    EXPECT_EQ(wb.macrosRun(), (QStringList{"byrja", "Reikna"}));
    const QString out = dir.path() + QStringLiteral("/Ás.xlsm");
    QString why;
    ASSERT_TRUE(wb.saveAs(out, &why)) << why.toStdString();

    EXPECT_EQ(readAll(tpl), before) << "the template is never written";
    // With the same number of entries as the template, the copy has neither gained nor lost a
    // part.
    EXPECT_EQ(entryCount(out), entryCount(tpl));
    EXPECT_EQ(zipEntry(out, "xl/vbaProject.bin"), kMacros);
    const QByteArray book = zipEntry(out, "xl/workbook.xml");
    // This flag makes the spreadsheet program work out all formulas again on opening, since cells
    // they depend on have been replaced. It joins the calcPr element already there, whose calcId
    // must survive.
    EXPECT_TRUE(book.contains("fullCalcOnLoad=\"1\"")) << book.toStdString();
    EXPECT_TRUE(book.contains("calcId=\"191029\""));
    struct Expect { const char* sheet; int row, col; const char* text; };
    const Expect cells[] = {
        {"Forsíða", 21, 1, "Útgáfa 5.1"}, {"Forsíða", 6, 5, "Ás & <Bær> "}, {"Matshluti", 8, 2, "12,50"},
        {"Matshluti", 8, 3, "0,25"},      {"Matshluti", 8, 4, ""},          {"Matshluti", 9, 1, "óbreytt"},
        {"Hæðir", 8, 1, "Matshluti"},     {"Hæðir", 9, 2, "01"},            {"Hæðir", 12, 1, ""},
    };
    // All cells are checked in the saved file, untouched ones included. 12.5 reads "12,50" because
    // cell (8, 2) keeps its two-decimal format, while the new cell (8, 3) has none and reads
    // "0,25".
    for (const Expect& c : cells) {
        SCOPED_TRACE(std::string(c.sheet) + " " + std::to_string(c.row) + "," + std::to_string(c.col));
        EXPECT_EQ(cellOf(out, QString::fromUtf8(c.sheet), c.row, c.col), QString::fromUtf8(c.text));
    }
    // a second copy from the same template starts from the template again
    WorkbookWriter again;
    // Opened after the first copy was saved: cell (6, 5) must again hold the template's own text.
    again.openTemplate(tpl);
    ASSERT_TRUE(again.saveAs(out));
    EXPECT_EQ(cellOf(out, QStringLiteral("Forsíða"), 6, 5), "gamalt");
}

// Each failure must raise the run-time error number its case lists, so callers can tell a missing
// template, an unusable one and an unknown sheet apart.
TEST(WorkbookWriterTemplate, FailuresAreRunTimeErrors) {
    QTemporaryDir dir;
    const QString tpl = writeTemplate(dir.path());
    const QString xls = dir.path() + QStringLiteral("/gamalt.xls");
    // The file does exist, so the error must be a different one from that of a missing template:
    // 75, not 53.
    writeAll(xls, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    struct Case { const char* name; std::function<void(WorkbookWriter&)> run; int number; };
    const Case cases[] = {
        {"no such template", [&](WorkbookWriter& w) { w.openTemplate(dir.path() + QStringLiteral("/engin.xlsm")); }, 53},
        {"an .xls template", [&](WorkbookWriter& w) { w.openTemplate(xls); }, 75},
        {"no such sheet", [&](WorkbookWriter& w) {
             w.openTemplate(tpl);
             w.setText(QStringLiteral("Einingar"), 8, 1, QStringLiteral("A"));
         }, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh writer for every case, so a template opened by one case cannot affect the next.
        WorkbookWriter w;
        try {
            c.run(w);
            // Reached only when the call raised nothing at all.
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number, c.number);
        }
    }
    WorkbookWriter w;
    w.openTemplate(tpl);
    QString why;
    // Saving over the open template is turned down with a reason, not raised as an error, and this
    // keeps the template unchanged.
    EXPECT_FALSE(w.saveAs(tpl, &why)) << "the template's own path";
    EXPECT_FALSE(why.isEmpty());
}
