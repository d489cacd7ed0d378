#pragma once
// The buttons of the work table's ownership page and of its shared-parts page: new assessment-unit
// numbers for the units without one, the division of a shared part, the settlement and its view, and
// the property list of the parcel.
#include "requesttext.h"

#include <QString>

namespace registration {

class frmNyRein;

// Connects the buttons to their handlers on the work table.
void tengjaEignarhluta(frmNyRein& f);

// The reason request's text: parcel; unit; N, then the reason as the dialog composed it.
core::RequestText skyringartexti(const QString& landnr, const QString& matsnr, const core::RequestText& skyring);

}  // namespace registration
