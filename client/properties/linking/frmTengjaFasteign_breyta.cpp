// Merging, deactivating and changing properties from the unit-linking window.
#include "frmTengjaFasteign.h"

namespace properties {

void frmTengjaFasteign::mnuSameina_Click() {}
void frmTengjaFasteign::cmdSameina_Click() {}
void frmTengjaFasteign::cmdSameinaJ_Click() {}
void frmTengjaFasteign::mnuovirkja_Click() {}
void frmTengjaFasteign::mnuBreytaFast_Click() {}
void frmTengjaFasteign::cmdBreyta_Click() {}
void frmTengjaFasteign::mnuBreyaIadal_Click() {}

}  // namespace properties
