#pragma once
// Grid routines many windows share: heading cells, clearing and locking all data cells, choosing a combo
// cell's entry by code or number, and printing the grid that has the focus under the program's page
// heading and page numbers.
#include <QDateTime>
#include <QString>
#include <optional>

class QWidget;

namespace adapters {
class SpreadGrid;
}

namespace core {

// Heading cell of a column: static, raised, wrapped, centred vertically, the column's width, the text.
void SnidaReit(adapters::SpreadGrid* grid, const QString& text, qint16 col, qint16 width,
               std::optional<int> hAlign = std::nullopt);
// Clears the text of every data cell; headings and the numbers of rows and columns stay.
void HreinsaToflu(adapters::SpreadGrid* grid);
// Locks (true) or unlocks (false) every data cell.
void LaesaToflu(adapters::SpreadGrid* grid, bool locked);
// Every cell in the window's system colours with the session's heading shadow; lockedToo gives locked
// cells the same colours.
void KerfislitirToflu(adapters::SpreadGrid& grid, bool lockedToo);
// A read-only list grid: the window's system colours, the session's heading shadow, every cell locked.
void SnidaListatoflu(adapters::SpreadGrid& grid);
// Chooses the first entry of the combo cell whose text begins with the code; no match keeps the choice.
void VeljaKodaIReit(adapters::SpreadGrid* grid, qint32 row, qint32 col, const QString& code);
// Chooses entry number n (from 0) of the combo cell.
void VeljaNumerIReit(adapters::SpreadGrid* grid, qint16& col, qint32& row, qint16 entry);
// Prints the grid that has the focus in the main window's active window, if that is a grid.
void PrentaToflu(QWidget* mainWindow, const QString& userName);

// The page heading and footer codes PrentaToflu gives the grid.
QString printHeading(const QString& caption, const QDateTime& at, const QString& userName);
QString printFooter();

}  // namespace core
