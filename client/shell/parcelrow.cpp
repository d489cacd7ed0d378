/*
 * Copies five cells of a grid's active row into a record that the caller owns, so a later move in
 * the grid leaves it unchanged.
 */
#include "parcelrow.h"

#include "spreadgrid.h"
#include "vbform.h"

namespace shell {

Landeignarlina lesaLandeignarlinu(const QString& formName) {
    Landeignarlina lina;
    adapters::VbForm* form = adapters::findForm(formName);
    auto* grid = form ? form->findChild<adapters::SpreadGrid*>(QStringLiteral("sprLand")) : nullptr;
    // A form that is not loaded and a form without this grid both arrive here as null.
    if (!grid) return lina;
    const int row = grid->ActiveRow();
    lina.iBili = row >= 1 && row <= grid->MaxRows();
    if (!lina.iBili) return lina;   // no row: every cell reads empty
    grid->setRow(row);
    auto cell = [grid](int col) {
        grid->setCol(col);
        return grid->Text();
    };
    lina.landnr = cell(18);
    lina.birtLandnr = cell(4);
    lina.heiti = cell(5);
    lina.sveitarfelag = cell(2);
    lina.stadgreinir = cell(1);
    return lina;
}

}  // namespace shell
