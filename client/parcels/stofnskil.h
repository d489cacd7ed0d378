#pragma once
// The hooks the parcel editor sets for other parts of the program.

namespace parcels {

// Wires the parcel editor into the merge window, the parcel list and the core lookups.
void installHooks();

}  // namespace parcels
