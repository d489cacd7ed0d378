#include "registrationhooks.h"

#include "einingar.h"
#include "frmNyRein.h"
#include "propertyhooks.h"
#include "skraningarbok.h"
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
    // the registered view writes its own table; it has no stable rule
    registrationHooks().cmdSkrifaExcel = [](RegistrationTableForm& f, bool reglaH) {
        SkrifaSkraningu(skraningarSyn(f, reglaH));
    };
    structurelist::structureListHooks().FaFaerslu = &FaFaerslu;
    core::propertyHooks().endurhladaEignarhluta = [] {
        // the table's key, not the parcel number as shown
        if (frmNyRein* f = frmNyRein::ifLoaded()) f->FaMatseiningar(f->landnr(), f->mhlnr(), false);
    };
}

}  // namespace registration
