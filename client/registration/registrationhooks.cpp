#include "registrationhooks.h"

#include "einingar.h"
#include "structurelisthooks.h"

namespace registration {

RegistrationHooks& registrationHooks() {
    static RegistrationHooks hooks;
    return hooks;
}

RegistrationState& registrationState() {
    static RegistrationState state;
    return state;
}

void installHooks() { structurelist::structureListHooks().FaFaerslu = &FaFaerslu; }

}  // namespace registration
