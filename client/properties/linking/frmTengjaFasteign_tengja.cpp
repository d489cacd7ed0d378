// Pending links of the unit-linking window: adding, taking back, executing, and linking many at once.
#include "frmTengjaFasteign.h"

namespace properties {

void frmTengjaFasteign::cmdBaetaVid_Click() {}
void frmTengjaFasteign::cmdTakaAf_Click() {}
void frmTengjaFasteign::cmdFramkvaema_Click() {}
void frmTengjaFasteign::cmdhaetta_Click() {}
void frmTengjaFasteign::cmdAdur_Click() {}
void frmTengjaFasteign::cmdTengjaMarga_Click() {}
bool frmTengjaFasteign::ErILista(const QString&) { return false; }
void frmTengjaFasteign::FramkvaemaSameiningu(const QString&) {}

}  // namespace properties
