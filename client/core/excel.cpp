/*
 * Copies worksheet rows into a grid, each as one text put in through the grid's clip. The sheet
 * row and the grid row advance separately, so rows that AthugaSynilegt turns down leave no gaps.
 * The work is split into steps whose errors go to SynaVillu, and the reading goes on after a
 * failed step.
 */
#include "excel.h"

#include "formroutines.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "vberror.h"
#include "worksheetsource.h"

namespace core {

namespace {
void reportStep(const vb::Error& e) { SynaVillu(e); }
constexpr int kLastRow = 32767;  // the highest row a 16-bit row number reaches
}  // namespace

void LesaExcel(adapters::WorksheetRowSource& link, adapters::SpreadGrid* grid, const QString& sheet, qint16 firstRow,
               qint16 firstGridRow, const QString& endMarker, bool blankStop, std::optional<qint16> colCount) {
    vb::Steps steps(reportStep);
    steps.run([&] { showProgress(QStringLiteral("Sæki gögn ") + sheet); });
    // The grid is used here outside any step, so it must not be null.
    const int cols = colCount && *colCount != 0 ? *colCount : grid->MaxCols();

    steps.run([&] {
        grid->setRow(-1);
        grid->setRow2(-1);
        grid->setCol(1);
        grid->setCol2(cols);
        grid->setBlockMode(true);
        grid->setAction(12);
        grid->setBlockMode(false);
    });
    steps.run([&] { link.activate(sheet); });

    // Every text contains an empty marker, so without this test a blank marker would end the
    // reading at the first row.
    const bool hasMarker = !endMarker.trimmed().isEmpty();
    // An int, so that stepping past 32767 ends the loop instead of overflowing.
    int row = firstRow;
    int gridRow = firstGridRow;
    bool blankSeen = false;
    for (; row <= kLastRow; ++row) {
        QString text;
        // a refused request gives no text: the rows before must not be stored again
        if (!steps.run([&] { text = link.requestRow(sheet, row, grid->MaxCols()); })) text.clear();
        // Tested before storing, so the marker's own row stays out of the grid.
        if (hasMarker && text.contains(endMarker)) break;
        if (AthugaSynilegt(text)) {
            steps.run([&] {
                if (grid->MaxRows() < gridRow) grid->setMaxRows(grid->MaxRows() + 1);
                grid->setRow(gridRow);
                grid->setRow2(gridRow);
                grid->setCol(1);
                grid->setCol2(cols);
                grid->setBlockMode(true);
                grid->setClip(text);
                grid->setBlockMode(false);
            });
            steps.run([&] {
                // The row set in the step before is still current. Here B7 becomes B07, while B12
                // stays as it is.
                grid->setCol(2);
                const QString code = grid->Text().trimmed();
                if (code.startsWith(u'B') && code.size() == 2) grid->setText(QStringLiteral("B0") + code.at(1));
            });
            steps.run([&] { grid->setRedraw(true); });
            ++gridRow;
        } else if (blankStop) {
            // the second blank row met since the start ends the reading, not two in a row
            if (blankSeen) break;
            blankSeen = true;
        }
    }
    steps.run([&] { grid->setMaxRows(gridRow); });
    steps.run([&] { SetjaStodu(QStringLiteral("Lestri lokið")); });
    steps.run([&] { link.close(); });
}

}  // namespace core
