#pragma once
// installHooks() sets, for the rest of the program, the hooks through which it reaches the parcel
// overview and its dialogs.

namespace owners {

void installHooks();

}  // namespace owners
