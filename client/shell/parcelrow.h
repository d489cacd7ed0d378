#pragma once
// The current row of a parcel list grid (sprLand of frmVLand, or of the picker frmVLand2) as the main
// window's popup commands read it: the grid's cursor is put on the active row and each cell is read by
// moving the cursor's column, so the cursor is left on the row.
#include <QString>

namespace shell {

struct Landeignarlina {
    bool iBili = false;     // the active row is between 1 and MaxRows
    QString landnr;         // column 18, the parcel key as the grid holds it (may begin with a letter)
    QString birtLandnr;     // column 4, the number as shown
    QString heiti;          // column 5
    QString sveitarfelag;   // column 2, municipality name
    QString stadgreinir;    // column 1, the location code
};

// The active row of the named list's grid; an empty row when the list is not loaded.
Landeignarlina lesaLandeignarlinu(const QString& formName = QStringLiteral("frmVLand"));

}  // namespace shell
