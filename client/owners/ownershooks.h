#pragma once
// The windows of other parts of the program that the parcel overview runs, each set by its owner; an
// unset hook writes "ekki tengt: <name>" to the debug log and does nothing. installHooks() sets, for the
// rest of the program, the hooks through which it reaches the overview.
#include "krokar.h"

#include <QString>

#include <functional>

namespace owners {

struct OwnersHooks {
    // The validation run before a confirmation: parcel key, number as shown.
    std::function<void(const QString& landnr, const QString& birtLandnr)> Villuleit;
    // The report of registered documents on a property, unit or parcel key.
    std::function<void(const QString& lykill)> PrentaSkjolAEign;
};
OwnersHooks& ownersHooks();     // tests begin with ownersHooks() = {};

void installHooks();

}  // namespace owners
