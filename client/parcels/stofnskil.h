#pragma once
// Windows of other parts of the program that the parcel editor opens or writes into. Each part sets
// its hook when it exists; an unset hook writes "ekki tengt: <name>" to the debug log and does nothing.
#include <QString>

#include <functional>

namespace parcels {

struct StofnHooks {
    // The browser window: shows the address modally as a web map, with the address text as its caption.
    std::function<void(const QString& slod, const QString& heiti)> frmBrowser;
    // The base address of the web map viewer, fetched at start-up.
    std::function<QString()> gKortasjaSlod;
};
StofnHooks& stofnHooks();

// Wires the parcel editor into the merge window, the parcel list and the core lookups.
void installHooks();

}  // namespace parcels
