#include "registrationhooks.h"

namespace registration {

RegistrationHooks& registrationHooks() {
    static RegistrationHooks hooks;
    return hooks;
}

RegistrationState& registrationState() {
    static RegistrationState state;
    return state;
}

void installHooks() {}

}  // namespace registration
