#pragma once
// Windows of other parts of the program that the parcel editor opens or writes into. Each part sets
// its hook when it exists; an unset hook writes "ekki tengt: <name>" to the debug log and does nothing.
#include <QString>

#include <functional>

namespace parcels {

struct StofnHooks {
    // The structure list's parcel-name label txtPLodNafn.
    std::function<void(const QString& heiti)> frmVMhlLodarnafn;
};
StofnHooks& stofnHooks();

// Wires the parcel editor into the merge window, the parcel list and the core lookups.
void installHooks();

}  // namespace parcels
