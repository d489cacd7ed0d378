#pragma once
// Sets the hooks by which the rest of the program reaches the structure and land record loaders.

namespace structures {

void installHooks();

}  // namespace structures
