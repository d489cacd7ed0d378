#pragma once
// The hooks the floors-and-units editor sets for the other parts of the program.
namespace units {

void installHooks();

}  // namespace units
