/*
 * Runs each entry of kCases through a freshly opened work table and compares what the cells show
 * with what the debug log holds. The same register text goes into unit columns 6 to 17 and into
 * floor columns 3 and 4, so one case covers both cell forms. The floors are fetched when their tab
 * is clicked, so reply 253 is queued first.
 */
#include "registrationfixture.h"

#include "pointer.h"
#include "qtprint.h"
#include "registernumbercases.h"
#include "settingsfiles.h"
#include "vbtab.h"

#include <QFile>

namespace {

using namespace registernumbers;

struct RegisterNumbersTableTest : RegistrationTest {};

// The units and the floors of the work table as the register sends them, every number `t`: each number
// cell shows the register's number with the decimal comma, an unreadable one empty and logged.
TEST_F(RegisterNumbersTableTest, TheUnitsAndFloorsShowTheRegistersNumbersWithTheDecimalComma) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.register_);
        QFile::remove(core::logFilePath());
        // The table of the case before is unloaded and its posted deletion run at once, so
        // openActive starts without it.
        if (registration::frmNyRein* open = registration::frmNyRein::ifLoaded()) {
            open->Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        std::string values;
        for (int col = 6; col <= 17; ++col) values += reg(c) + "\t";
        registration::frmNyRein* f = openActive({"A\t0101\tÍbúð\tN\t0101;" + values + ";"});
        ASSERT_NE(f, nullptr);
        peer().expect(253, "123456;01;", 40).list({"01\t1. hæð\t" + reg(c) + "\t" + reg(c)});
        pointer::clickTab(*f->tabLysing, 1);
        ASSERT_EQ(link.problems(), "");
        const QString log = link.debugLog();
        struct Cell {
            adapters::SpreadGrid* grid;
            int col;
            Form form;
        };
        QList<Cell> cells = {{f->sprHaed, 3, Cell1}, {f->sprHaed, 4, Cell1}};
        for (int col = 6; col <= 17; ++col)
            cells.append({f->sprEiningar(0), col, col == 12 || col == 13 || col == 17 ? Cell2 : Cell1});
        for (const Cell& cell : cells) {
            const QString name = cell.grid->objectName() + QStringLiteral("(%1,1)").arg(cell.col);
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(cell.grid->GetText(cell.col, 1), shown(c, cell.form));
            // Checked both ways: an unreadable text must be logged under its cell's name, and a
            // readable one must leave no such entry.
            EXPECT_EQ(log.contains(QStringLiteral(" ") + name + QStringLiteral(": \"")), c.unreadable) << log.toStdString();
        }
    }
}

}  // namespace
