#pragma once
// Whether a grid shows its texts whole, as a clerk reads them: each heading within the rectangle the style
// draws it in, its letters narrowed only where one of its words is wider than its column; each one-line data
// text within its cell's text room, in the grid's own letters. Shared by the sweep of every form and by the
// sweeps of the loaded windows in their own tests.
#include <QString>
#include <QStringList>

namespace adapters {
class SpreadGrid;
}

// "name: heading 3 ..." / "name: cell 2,1 ..." for every text that is not whole; columns scrolled out of
// sight and rows below the grid's bottom are left out.
QStringList gridTextCuts(adapters::SpreadGrid* grid, const QString& name);

// "name: cell c,r ..." for each one-line cell that does not show its text as the grid cuts it: every letter
// from its start that fits, never an ellipsis; a number too wide for its cell the mark across the cell.
QStringList cellsNotKeepingWhatFits(adapters::SpreadGrid* grid, const QString& name);

// "name: cell c,r ..." for each filled row whose cell in column col does not show the first word of its text
// whole (a code such as "0000-00" ahead of a longer text).
QStringList firstWordsCut(adapters::SpreadGrid* grid, int col, const QString& name);

// "name: "text" out of sight" for each text no cell of the grid shows whole without scrolling.
QStringList textsOutOfSight(adapters::SpreadGrid* grid, const QStringList& texts, const QString& name);
