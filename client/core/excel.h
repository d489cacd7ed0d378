#pragma once
// Reading a worksheet into a grid row by row.
#include <QString>
#include <optional>

namespace adapters {
class SpreadGrid;
class WorksheetRowSource;
}  // namespace adapters

namespace core {

// Reads rows from firstRow on into grid rows from firstGridRow on, columns 1 to colCount (missing or 0:
// the grid's MaxCols). Stops at the end marker (when not blank), at two blank rows in a row (when
// blankStop), or past the last row a 16-bit row number reaches. Rows without a visible character are
// never stored. The grid's MaxRows ends as the row after the last one stored.
void LesaExcel(adapters::WorksheetRowSource& link, adapters::SpreadGrid* grid, const QString& sheet, qint16 firstRow,
               qint16 firstGridRow, const QString& endMarker, bool blankStop,
               std::optional<qint16> colCount = std::nullopt);

}  // namespace core
