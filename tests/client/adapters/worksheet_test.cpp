/*
 * Checks the reading side of worksheets: how a stored number turns into shown text, what the fake
 * source answers and logs, and what the file source reads from a real .xlsx. Both sources share
 * one contract. A row comes back as exactly the number of fields asked for, parted by tabs and
 * closed by a line end, and a failure is a vb::Error with kLinkRefused or kLinkNoServer.
 */
#include "minimalxlsx.h"
#include "qtprint.h"
#include "vberror.h"
#include "worksheetsource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace adapters;

TEST(WorkbookNumbers, ShowAsTheirFormatWithTheGivenCharacters) {
    // code is in the file's notation, with the point as decimal mark and the comma for grouping;
    // shown uses the characters passed to the call.
    struct Case { const char* name; double v; const char* code; const char* shown; };
    // A comma after the last digit place divides by a thousand: 1234567 becomes 1234.567 and shows
    // as "1.235". The fraction of a date is the time of day, so .75 is 18:00. "mm" next to "ss"
    // means minutes: 90 seconds past noon shows "01:30". Numbers outside the range of dates fall
    // back to plain digits.
    const Case cases[] = {
        {"general whole", 12, "", "12"},
        {"general fraction", 12.5, "General", "12,5"},
        {"general long", 1.0 / 3, "", "0,3333333333"},
        {"two decimals", 12.5, "0.00", "12,50"},
        {"grouping", 1234567.891, "#,##0.00", "1.234.567,89"},
        {"no leading zero", 0.5, "#.##", ",5"},
        {"optional decimals", 1.5, "0.0#", "1,5"},
        {"percent", 0.255, "0.0%", "25,5%"},
        {"negative section", -1234, "#,##0;(#,##0)", "(1.234)"},
        {"negative one section", -3.14159, "0.00", "-3,14"},
        {"quoted text", 7, "0\" m²\"", "7 m²"},
        {"thousands scaled", 1234567, "#,##0,", "1.235"},
        {"date", 45000, "d.m.yyyy", "15.3.2023"},
        {"date with month name", 45000, "dd-mmm-yy", "15-mar-23"},
        {"date and time", 45000.75, "dd.mm.yyyy hh:mm", "15.03.2023 18:00"},
        {"minutes before seconds", 0.5 + 90.0 / 86400, "mm:ss", "01:30"},
        {"colour dropped", 5, "[Red]0.0", "5,0"},
        {"past the last date", 1e300, "d.m.yyyy", "1e+300"},
        {"before the first date", -3e6, "d.m.yyyy", "-3000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatWorkbookNumber(c.v, QString::fromUtf8(c.code), u',', u'.'), QString::fromUtf8(c.shown));
    }
    // The same call with the two characters exchanged, which shows that they come from the
    // arguments and not from the system's locale.
    EXPECT_EQ(formatWorkbookNumber(2.5, QStringLiteral("0.00"), u'.', u','), QStringLiteral("2.50"));
    // The last argument selects the 1904 date system, where day 0 is 1 January 1904.
    EXPECT_EQ(formatWorkbookNumber(0, QStringLiteral("d.m.yyyy"), u',', u'.', true), QStringLiteral("1.1.1904"));
    EXPECT_EQ(builtinNumberFormat(4), QStringLiteral("#,##0.00"));
    // Format 0 is the general one and has no code.
    EXPECT_EQ(builtinNumberFormat(0), QString());
}

TEST(FakeWorksheet, AnswersRowsAndLogsTheLinkTexts) {
    FakeWorksheetSource f;
    f.setRow(QStringLiteral("Hæðir"), 7, {QStringLiteral("01"), QStringLiteral("B1")});
    f.activate(QStringLiteral("Hæðir"));
    // Only two cells are set but four are asked for: the missing ones become empty fields, so the
    // answer has three tabs. A row that was never set is answered the same way, not refused.
    EXPECT_EQ(f.requestRow(QStringLiteral("Hæðir"), 7, 4), QStringLiteral("01\tB1\t\t\r\n"));
    EXPECT_EQ(f.requestRow(QStringLiteral("Hæðir"), 8, 2), QStringLiteral("\t\r\n"));
    EXPECT_EQ(f.requestCell(QStringLiteral("Hæðir"), 7, 2), QStringLiteral("B1\r\n"));
    f.runMacro(QStringLiteral("Reikna"));
    // activate logs two texts, the link's topic and the command; reading logs the range, and a
    // single cell is a range whose two ends are equal.
    EXPECT_EQ(f.log, QStringList({"Excel|Hæðir", "[Workbook.Activate(\"Hæðir\")]", "R7C1:R7C4", "R8C1:R8C2",
                                  "R7C2:R7C2", "[RUN(\"Reikna\")]"}));
    // A row listed here fails with kLinkRefused, unlike an unset row, which answers with empty
    // fields.
    f.refusedRows = {9};
    try {
        f.requestRow(QStringLiteral("Hæðir"), 9, 2);
        ADD_FAILURE() << "a refused row must fail";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, kLinkRefused);
    }
    // Now the link itself is missing, and that has its own number, kLinkNoServer.
    f.noServer = true;
    try {
        f.activate(QStringLiteral("Hæðir"));
        ADD_FAILURE() << "no server must fail";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, kLinkNoServer);
    }
}

namespace {

// Two sheets with gaps left on purpose: row 7 has no column 4 and row 8 no column 2. The fourth
// value of a cell counts from 1 into formats, so 123.456 shows as "123,46" and 45000 as
// "15.03.2023".
testxlsx::Workbook sampleBook() {
    testxlsx::Workbook wb;
    wb.formats = {QStringLiteral("0.00"), QStringLiteral("dd.mm.yyyy")};
    testxlsx::Sheet h{QStringLiteral("Hæðir"), {}};
    h.cells = {
        {7, 1, QStringLiteral("01")},
        {7, 2, QStringLiteral("B1")},
        {7, 3, 123.456, 1},
        {7, 5, 42},
        {8, 1, QStringLiteral("Kjallari"), 0, true},
        {8, 3, 45000, 2},
        {9, 2, QStringLiteral("a\tb")},
    };
    wb.sheets.push_back(h);
    wb.sheets.push_back({QStringLiteral("Athugasemdir"), {{7, 1, QStringLiteral("Engin")}}});
    return wb;
}

}  // namespace

TEST(WorkbookFile, ReadsRowsOfSharedInlineAndFormattedCells) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skra.xlsx"));
    ASSERT_TRUE(testxlsx::write(path, sampleBook()));
    WorkbookFileSource src(path);
    EXPECT_EQ(src.sheetNames(), QStringList({"Hæðir", "Athugasemdir"}));
    src.activate(QStringLiteral("Hæðir"));
    // Six fields for four stored cells: column 4 is a gap and column 6 lies past the last cell,
    // and both come back empty.
    EXPECT_EQ(src.requestRow(QStringLiteral("Hæðir"), 7, 6), QStringLiteral("01\tB1\t123,46\t\t42\t\r\n"));
    EXPECT_EQ(src.requestRow(QStringLiteral("Hæðir"), 8, 3), QStringLiteral("Kjallari\t\t15.03.2023\r\n"));
    EXPECT_EQ(src.requestRow(QStringLiteral("Hæðir"), 9, 2), QStringLiteral("\ta b\r\n"));  // no tab inside a cell
    // A row beyond the end of the sheet is empty, not an error.
    EXPECT_EQ(src.requestRow(QStringLiteral("Hæðir"), 50, 2), QStringLiteral("\t\r\n"));
    // The name is matched without regard to case, and the sheet need not be the one activated.
    EXPECT_EQ(src.requestCell(QStringLiteral("athugasemdir"), 7, 1), QStringLiteral("Engin\r\n"));
    try {
        src.activate(QStringLiteral("Matshluti"));
        ADD_FAILURE() << "an unknown worksheet must fail";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, kLinkRefused);
    }
}

TEST(WorkbookFile, MissingOrBrokenFilesFail) {
    QTemporaryDir dir;
    // Creating a source for a missing file does not fail; the error comes with the first activate.
    WorkbookFileSource missing(dir.filePath(QStringLiteral("engin.xlsx")));
    try {
        missing.activate(QStringLiteral("Hæðir"));
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, kLinkNoServer);
    }
    const QString junk = dir.filePath(QStringLiteral("rusl.xlsx"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a zip at all");
    // Closed before the source opens it, so that the text is really on disk.
    f.close();
    WorkbookFileSource broken(junk);
    try {
        broken.activate(QStringLiteral("Hæðir"));
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        // A file that is there but is no workbook counts as refused; a missing file counts as no
        // server.
        EXPECT_EQ(e.number, kLinkRefused);
    }
}
