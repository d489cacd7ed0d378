#pragma once
// Sets the hooks through which the rest of the program reaches the document windows and calls: the
// document list, the building documents register, the attachment window's unit box, the opening of a
// registered document.
namespace web {
void installHooks();
}
