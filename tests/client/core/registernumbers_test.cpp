/*
 * Checks how numbers from the register, written with a decimal point, are shown with a decimal
 * comma in number fields, grid cells and plain text. Text that is not in the register's form
 * leaves the target empty and is written to the debug log with the name of the place it was meant
 * for. Each test switches the debug log on in the shared session and reads the log file back from
 * a temporary folder.
 */
#include "registernumbers.h"
#include "cp1252string.h"
#include "fixedclock.h"
#include "fpedit.h"
#include "qtprint.h"
#include "scopedenv.h"
#include "session.h"
#include "settingsfiles.h"
#include "spreadgrid.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The debug log switched on in a folder of the test's own.
struct RegisterNumbersTest : ::testing::Test {
    void SetUp() override {
        core::session() = {};
        core::session().gKembiham = true;
    }
    // The session is global, so the debug switch would otherwise stay on for the tests that
    // follow.
    void TearDown() override { core::session() = {}; }
    // A log file that does not exist reads as an empty text, so an empty result means that nothing
    // was logged.
    QString log() const {
        QFile f(core::logFilePath());
        return f.open(QIODevice::ReadOnly) ? adapters::fromCp1252(f.readAll()) : QString();
    }

    // Declared before the environment setting, which takes its path from it; members are built in
    // this order and destroyed in reverse, so the folder outlives the setting.
    QTemporaryDir root;
    ScopedEnv data{"XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8()};
    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 5, 1))};
};

struct Case {
    const char* field;
    const char* shown;    // the field's text, the settings' decimal comma
    const char* inCell;   // a grid's float cell with one decimal
    bool logged = false;
};
// Some rows differ between field and cell: " -3 " is trimmed to "-3" but fills out to "-3,0" in
// the cell, and "0,25" is rounded there to "0,3". An empty text is a proper missing value and is
// not logged, while "." is.
const Case kCases[] = {
    {"182.4", "182,4", "182,4"},
    {"84.5", "84,5", "84,5"},
    {"2.6", "2,6", "2,6"},
    {"0.5", "0,5", "0,5"},
    {"1234.5", "1234,5", "1234,5"},
    {"0", "0", "0,0"},
    {" -3 ", "-3", "-3,0"},
    {"", "", ""},
    // not the register's form: shown empty, never some other number
    {"1.234.5", "", "", true},
    {"0,25", "0,25", "0,3"},   // a record of the client's own: its first point made a comma
    {"1,2.3", "", "", true},
    {"1,234,5", "", "", true},
    {"12x", "", "", true},
    {"1e3", "", "", true},
    {"inf", "", "", true},
    {".", "", "", true},
};

TEST_F(RegisterNumbersTest, ShowsTheRegistersNumbersWithTheDecimalCommaAndLogsTheUnreadable) {
    adapters::FpDoubleSingle field;
    field.setObjectName(QStringLiteral("txtFBrm2"));
    adapters::SpreadGrid grid;
    grid.setObjectName(QStringLiteral("sprHaed"));
    grid.setMaxCols(2);
    grid.setMaxRows(1);
    // The float settings below apply to column 2 only, so column 1 stays an ordinary edit cell.
    grid.setCol(2);
    grid.setRow(1);
    grid.setCellType(int(adapters::SpreadCellType::Float));
    grid.setTypeFloatDecimalPlaces(1);
    grid.setTypeFloatDecimalChar(QStringLiteral(","));
    grid.setTypeFloatSepChar(QStringLiteral("."));
    grid.setTypeFloatMax(99999999.9);
    grid.setTypeFloatMin(-99999999.9);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.field);
        const QString text = QString::fromUtf8(c.field);
        // Removed for each row, or lines from an earlier row would count for this one.
        QFile::remove(core::logFilePath());
        field.setValue(99);   // what the field showed before
        core::showRegisterNumber(field, text);
        EXPECT_EQ(field.Text(), QString::fromUtf8(c.shown));
        // Looks at the first character of the expected text, so "0" counts as a value and only an
        // empty text as none.
        EXPECT_EQ(field.HasValue(), *c.shown != 0);
        grid.SetText(1, 1, QStringLiteral("9"));
        grid.SetText(2, 1, QStringLiteral("9"));
        core::showRegisterNumber(grid, 1, 1, text);   // an edit cell shows the text
        core::showRegisterNumber(grid, 2, 1, text);
        EXPECT_EQ(grid.GetText(1, 1), QString::fromUtf8(c.shown));
        EXPECT_EQ(grid.GetText(2, 1), QString::fromUtf8(c.inCell));
        EXPECT_EQ(core::registerNumberText(text, QStringLiteral("svid")), QString::fromUtf8(c.shown));
        const QString logged = log();
        if (c.logged) {
            EXPECT_TRUE(logged.contains(QStringLiteral("txtFBrm2: \"") + text + u'"')) << logged.toStdString();
            // A grid cell is named by column and then row, since the object name alone would not
            // tell which cell was meant.
            EXPECT_TRUE(logged.contains(QStringLiteral("sprHaed(2,1): \"") + text + u'"')) << logged.toStdString();
            EXPECT_TRUE(logged.contains(QStringLiteral("svid: \"") + text + u'"')) << logged.toStdString();
        } else {
            EXPECT_EQ(logged, QString());
        }
    }
}

TEST_F(RegisterNumbersTest, AWholeNumberFieldTakesOnlyAWholeNumber) {
    adapters::FpLongInteger field;
    field.setObjectName(QStringLiteral("txtIFjhaed"));
    core::showRegisterNumber(field, QStringLiteral("12"));
    EXPECT_EQ(field.Value(), 12);
    // "2.0" is a whole number in spite of its point and is accepted.
    core::showRegisterNumber(field, QStringLiteral("2.0"));
    EXPECT_EQ(field.Value(), 2);
    EXPECT_EQ(log(), QString());
    // A fraction is not rounded to 3: the field loses the 2 it held and the text goes to the log.
    core::showRegisterNumber(field, QStringLiteral("2.6"));
    EXPECT_FALSE(field.HasValue());
    EXPECT_EQ(field.Text(), QString());
    EXPECT_TRUE(log().contains(QStringLiteral("txtIFjhaed: \"2.6\"")));
}

}  // namespace
