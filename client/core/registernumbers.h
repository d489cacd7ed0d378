#pragma once
// Numbers as the register writes them in its replies: digits with a "." before the decimals, an optional
// sign in front and never a grouping mark ("182.4", "-3", "0"). The fields, cells and labels that show
// them use the settings' decimal mark. A record the client made itself may hold one comma in place of the
// point ("0,0"). A field that holds no such number shows empty and is written to the debug log; it is
// never read as some other number.
#include <QString>
#include <optional>

namespace adapters {
class FpDoubleSingle;
class FpLongInteger;
class SpreadGrid;
}  // namespace adapters

namespace core {

// The number a reply's field holds; nothing for an empty field, and nothing, logged under `what`, for a
// field that is not a number.
std::optional<double> registerNumber(const QString& field, const QString& what);

// The field's number as the fields show and read numbers: the settings' decimal mark in place of the point,
// no grouping, the digits as the register wrote them; "" when empty or not a number.
QString registerNumberText(const QString& field, const QString& what);

// A reply's field put into a number field or a grid's cell; a field that is not a number is logged under
// the field's (the grid and cell's) name. A whole-number field takes only a whole number; a grid's number
// cell takes the number as its value, any other cell shows it with the settings' decimal mark.
void showRegisterNumber(adapters::FpDoubleSingle& target, const QString& field);
void showRegisterNumber(adapters::FpLongInteger& target, const QString& field);
void showRegisterNumber(adapters::SpreadGrid& grid, int col, int row, const QString& field);

// A cell of a row the register sends ready-made: a number cell (decimal or whole) reads it as a register
// number, any other cell takes the text as it stands.
void showRegisterCell(adapters::SpreadGrid& grid, int col, int row, const QString& text);
// A row's cells, separated by tabs, from column col1 to col2 of the row, as the grid's block clip text
// places them (a carriage return ends the row, cells beyond col2 are dropped), each by showRegisterCell.
void pasteRegisterRow(adapters::SpreadGrid& grid, int row, int col1, int col2, const QString& cells);

}  // namespace core
