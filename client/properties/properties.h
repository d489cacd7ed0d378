#pragma once
// The property and assessment-unit windows as the rest of the program reaches them.
#include <functional>

namespace properties {

// Sets the hooks these windows fill for other parts of the program. rofiF tells whether the program was
// started with "/f" (the property card with usage units); the start-up owns that switch.
void installHooks(std::function<bool()> rofiF);
bool rofiF();

}  // namespace properties
