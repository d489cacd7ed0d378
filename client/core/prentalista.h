#pragma once
// Prints a report-style list view on the program's printer as a fixed-pitch table: title and page
// number, date, bold column headers over a rule, one line per row, a new page with the head repeated
// when one is full.
#include <QString>

namespace adapters {
class DirectPrinter;
class KeyedListView;
}  // namespace adapters

namespace core {

// Before the first page of a print: false, after one box that says so, when no job can start on the
// printer, so that a print without a printer stops there.
bool PrentariTilbuinn();

void PrentaLista(adapters::KeyedListView* list, const QString& titill);

// The text fitted to a printed width in the printer's current font: padded with blanks, or cut.
QString JafnaTextabreidd(adapters::DirectPrinter& printer, const QString& text, double breidd);

}  // namespace core
