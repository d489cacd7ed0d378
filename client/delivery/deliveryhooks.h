#pragma once
// The delivery part as the rest of the program reaches it.

namespace delivery {

// Sets the validation run's hook, the delivery window's set-up and the structure list's forwarding.
void installHooks();

}  // namespace delivery
