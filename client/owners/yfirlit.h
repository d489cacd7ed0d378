#pragma once
// The grids of the parcel overview's unit and owner tabs, and the main window's address and deletion
// commands on the units tab.
#include <QString>

namespace owners {

class frmTengi;

// Fills the unit grid sprFaste of the overview from request 328 with the parcel key.
void fasteYfirlit(const QString& landnr);

// Fills the property and owner grid FastSpread of the overview from request 539 with the name number,
// its row kinds, bold and colours, and the totals under it.
void Leit_Faste(const QString& lykill, frmTengi& form);

// The popup command "Breyta staðfangi": one of the parcel's address names onto the chosen units.
void mnubreytastadfangi_Click();

// The popup command "Eyða matseiningum": the chosen units into the deletion dialog, shown modally, then the
// unit grid afresh.
void mnuEydamatseiningum_Click();

}  // namespace owners
