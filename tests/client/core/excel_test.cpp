/*
 * Checks how LesaExcel copies worksheet rows into a grid and when it stops reading. A test lays
 * out the sheet, reads it from row 7 and compares the grid's columns, the requests logged by the
 * source, the status line and the message boxes. Reading ends at the second blank row, at a marker
 * text or at the last row number, whichever the arguments allow. The same reader is also run on a
 * workbook file written for the test, to show that both sources fill the grid alike.
 */
#include "excel.h"
#include "messagesinkrecorder.h"
#include "minimalxlsx.h"
#include "qtprint.h"
#include "recordingstatusline.h"
#include "spreadgrid.h"
#include "worksheetsource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using adapters::FakeWorksheetSource;
using adapters::SpreadGrid;

namespace {

const QString kSheet = QStringLiteral("Hæðir");

// The grid starts with old text in it, so a test can tell cells that were cleared from cells that
// were never touched.
struct LesaExcelTest : ::testing::Test {
    void SetUp() override {
        grid.setMaxCols(12);
        grid.setMaxRows(3);
        grid.SetText(1, 0, QStringLiteral("Hæð"));
        grid.SetText(6, 2, QStringLiteral("gamalt"));  // outside the columns read: stays
        grid.SetText(1, 3, QStringLiteral("gamalt"));  // inside them: cleared
    }
    // Rows of the sheet from row 7 on; an empty list leaves the row out (empty).
    void sheet(const std::vector<QStringList>& rows) {
        // Index 0 is sheet row 7, the row where read() begins, so the third list lands in row 9.
        for (size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].isEmpty()) link.setRow(kSheet, 7 + int(i), rows[i]);
    }
    // Row 0, the heading, is left out. The list runs to MaxRows, so comparing it checks the number
    // of rows as well as their texts.
    QStringList column(int col) const {
        QStringList out;
        for (int r = 1; r <= grid.MaxRows(); ++r) out << grid.GetText(col, r);
        return out;
    }
    void read(bool blankStop = true, const QString& marker = {}) {
        core::LesaExcel(link, &grid, kSheet, 7, 1, marker, blankStop, qint16(5));
    }

    SpreadGrid grid;
    FakeWorksheetSource link;
    RecordingStatusLine status;
    MessageSinkRecorder boxes;
};

}  // namespace

// Rows 7 to 11 hold data and rows 12 and 13 are blank, which ends the reading. The grid grows from
// three rows to six, five filled and one empty after them. In the second column B1 becomes B01 and
// " B2 " becomes B02, while B12 and A1 stay as they are.
TEST_F(LesaExcelTest, FiveRowsThenTwoEmptyOnesFillFiveRowsAndLeaveMaxRowsAtSix) {
    sheet({{"0101", "B1", "a"}, {"0102", "B12", "b"}, {"0103", "A1", "c"}, {"0104", " B2 ", "d"}, {"0105", "", "e", "", "", "f6"}});
    read();
    EXPECT_EQ(grid.MaxRows(), 6);
    EXPECT_EQ(column(1), QStringList({"0101", "0102", "0103", "0104", "0105", ""}));
    EXPECT_EQ(column(2), QStringList({"B01", "B12", "A1", "B02", "", ""}));
    EXPECT_EQ(grid.GetText(6, 5), QString());         // only five columns are pasted
    EXPECT_EQ(grid.GetText(6, 2), QStringLiteral("gamalt"));
    EXPECT_EQ(grid.GetText(1, 0), QStringLiteral("Hæð"));
    // One request goes out for each row, after the sheet has been activated; R13 is the last since
    // it is the second blank one.
    EXPECT_EQ(link.log, QStringList({"Excel|Hæðir", "[Workbook.Activate(\"Hæðir\")]", "R7C1:R7C12", "R8C1:R8C12",
                                     "R9C1:R9C12", "R10C1:R10C12", "R11C1:R11C12", "R12C1:R12C12", "R13C1:R13C12"}));
    EXPECT_EQ(status.history(), QStringList({"Sæki gögn Hæðir", "Lestri lokið"}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Blank rows are counted over the whole reading, not in a run: row 9 is the first and row 12 the
// second, although c and d lie between them. Row 13 is therefore not asked for.
TEST_F(LesaExcelTest, ABlankRowLeavesNoGapAndTheSecondOneMetEndsTheReading) {
    // row 9 empty between two blocks, row 12 only blanks and tabs: the second blank row, far from the first
    sheet({{"a"}, {"b"}, {}, {"c"}, {"d"}, {" ", "\t", " "}, {"never"}});
    read();
    EXPECT_EQ(column(1), QStringList({"a", "b", "c", "d", ""}));
    EXPECT_EQ(link.log.last(), QStringLiteral("R12C1:R12C12"));
}

// Blank rows don't stop this reading, so the marker alone does. Its row is not copied, and MaxRows
// is 3: two rows and the empty one.
TEST_F(LesaExcelTest, TheEndMarkerStopsBeforeItsRow) {
    sheet({{"a"}, {"b"}, {"Athugasemdir"}, {"c"}});
    read(false, QStringLiteral("Athugasemdir"));
    EXPECT_EQ(column(1), QStringList({"a", "b", ""}));
    EXPECT_EQ(grid.MaxRows(), 3);
}

// Row 8 is refused and counts as the first blank, row 10 is the second. A source that kept its
// last answer could otherwise give "a" twice.
TEST_F(LesaExcelTest, RefusedRowsAreReportedAndCountAsBlankNeverAsTheRowBefore) {
    sheet({{"a"}, {"b"}, {"c"}});
    link.refusedRows = {8};
    read();
    EXPECT_EQ(column(1), QStringList({"a", "c", ""}));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes().first().text.startsWith(QStringLiteral("Villa: 285")));
}

// The failed activation doesn't stop the reading; rows 7 and 8 are still tried, fail and count as
// the two blanks. The old text in row 3 is gone and the closing status text still comes.
TEST_F(LesaExcelTest, WithoutASpreadsheetTheGridIsEmptyAfterThreeReports) {
    link.noServer = true;
    read();
    EXPECT_EQ(boxes.boxes().size(), 3);  // the activation and two rows
    EXPECT_EQ(grid.MaxRows(), 1);
    EXPECT_EQ(grid.GetText(1, 1), QString());
    EXPECT_EQ(status.history().last(), QStringLiteral("Lestri lokið"));
}

// With no other stop the reading runs to row 32767, the largest a qint16 holds. The blank rows on
// the way are still dropped, so b follows a.
TEST_F(LesaExcelTest, WithoutBlankStopOrMarkerTheReadingStillEnds) {
    sheet({{"a"}, {}, {}, {"b"}});
    read(false);
    EXPECT_EQ(column(1), QStringList({"a", "b", ""}));
    EXPECT_EQ(link.log.last(), QStringLiteral("R32767C1:R32767C12"));
}

TEST_F(LesaExcelTest, TheWorkbookFileGivesTheSameRows) {
    testxlsx::Workbook wb;
    wb.formats = {QStringLiteral("0.00")};
    testxlsx::Sheet s{kSheet, {}};
    const char* codes[] = {"0101", "0102", "0103", "0104", "0105"};
    const char* rooms[] = {"B1", "B12", "A1", "B2", ""};
    for (int i = 0; i < 5; ++i) {
        s.cells.push_back({7 + i, 1, QString::fromUtf8(codes[i])});
        // An empty room gets no cell at all, so the last row also shows that a missing cell reads
        // as empty text.
        if (*rooms[i]) s.cells.push_back({7 + i, 2, QString::fromUtf8(rooms[i])});
        // The trailing 1 gives the cell the 0.00 format, so the number 10.5 has to arrive as the
        // text 10,50.
        s.cells.push_back({7 + i, 3, 10.5 + i, 1});
    }
    wb.sheets.push_back(s);
    // Declared before the source that reads from it, so the source is destroyed first and the
    // folder is removed after it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skraning.xlsx"));
    ASSERT_TRUE(testxlsx::write(path, wb));
    adapters::WorkbookFileSource file(path);
    // The arguments are those of read(), which always uses the fake source and so can't be called
    // here.
    core::LesaExcel(file, &grid, kSheet, 7, 1, QString(), true, qint16(5));
    EXPECT_EQ(grid.MaxRows(), 6);
    EXPECT_EQ(column(1), QStringList({"0101", "0102", "0103", "0104", "0105", ""}));
    EXPECT_EQ(column(2), QStringList({"B01", "B12", "A1", "B02", "", ""}));
    EXPECT_EQ(column(3), QStringList({"10,50", "11,50", "12,50", "13,50", "14,50", ""}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}
