#pragma once
// The registration workbook: a table written into a copy of a workbook template the staff fill in and
// calculate outside the system, and such a workbook, once saved, read back into the work table.
#include <QString>

class QWidget;

namespace adapters {
class FpDateTime;
class SpreadGrid;
class VbLabel;
class VbTab;
}  // namespace adapters

namespace registration {

class RegistrationTableForm;

// What writing the workbook reads of a table window, and the pages it loads first.
struct SkraningarSyn {
    QWidget* gluggi = nullptr;   // owner of the dialogs
    adapters::VbLabel *labHeiti = nullptr, *labLandnr = nullptr, *labMhlnr = nullptr;
    adapters::FpDateTime* datSkranDags = nullptr;
    adapters::VbTab *tabLysing = nullptr, *tabEin = nullptr;
    adapters::SpreadGrid *sprMannv = nullptr, *sprHaed = nullptr, *sprSumir = nullptr, *sprAth = nullptr;
    adapters::SpreadGrid* sprEiningar = nullptr;   // sprEiningar(0)
    bool reglaH = false;                           // the stable rule, which has a template of its own
};
SkraningarSyn skraningarSyn(RegistrationTableForm& f, bool reglaH);

// cmdSkrifaExcel: the table into a copy of the template, saved under the name the user confirms and
// opened in the spreadsheet program. Returns the saved copy's path, "" when none was saved.
QString SkrifaSkraningu(const SkraningarSyn& syn);

// Opens a workbook file in the spreadsheet program of "Almennt"/"ExcelPath" (unset: the desktop's own),
// asking for the program when the one set is missing. False when none was started.
bool opnaVinnubok(const QString& path, QWidget* owner);

// The filter of the workbook dialogs, as the users know it.
QString vinnubokaSia();

}  // namespace registration
