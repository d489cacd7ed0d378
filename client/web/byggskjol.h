#pragma once
// The register of building documents of a parcel.
#include <QString>

namespace web {

// True when the parcel has registered building documents: request 351 with the parcel number as the
// whole text answers status 99. Any other non-zero answer goes to the status line.
bool EruTeiknEsk(const QString& landnr);

}  // namespace web
