// New properties and their origins from the unit-linking window.
#include "frmTengjaFasteign.h"

namespace properties {

void frmTengjaFasteign::cmdNyAnUppruna_Click() {}
void frmTengjaFasteign::cmdNyFasteign_Click() {}
void frmTengjaFasteign::mnuStofnaFast_Click() {}
void frmTengjaFasteign::mnuuppruni_Click() {}
void frmTengjaFasteign::mnuskodauppruna_Click() {}
void frmTengjaFasteign::mnuskodaskannad_Click() {}
void frmTengjaFasteign::cmdvottord_Click() {}

}  // namespace properties
