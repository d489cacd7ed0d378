#include "registrationhooks.h"

#include "einingar.h"
#include "frmNyRein.h"
#include "propertyhooks.h"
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

void installHooks() {
    structurelist::structureListHooks().FaFaerslu = &FaFaerslu;
    core::propertyHooks().endurhladaEignarhluta = [] {
        // the table's key, not the parcel number as shown
        if (frmNyRein* f = frmNyRein::ifLoaded()) f->FaMatseiningar(f->landnr(), f->mhlnr(), false);
    };
}

}  // namespace registration
