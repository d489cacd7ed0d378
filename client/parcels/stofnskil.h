#pragma once
// The hooks the parcel editor sets for other parts of the program, and the one it calls.
#include <QString>

#include <functional>

namespace parcels {

// Wires the parcel editor into the merge window, the parcel list and the core lookups.
void installHooks();

struct StofnHooks {
    // The deletion of a split parcel set up for the parcel: its key and number as shown.
    std::function<void(const QString& landnr, QString& birtLandnr)> EydaStofnhluta;
};
StofnHooks& stofnHooks();

}  // namespace parcels
