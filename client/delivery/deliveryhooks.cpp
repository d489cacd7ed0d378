/*
 * Fills hook slots owned by core and structurelist with three delivery functions; installHooks
 * must run before those slots are used.
 */
#include "deliveryhooks.h"

#include "afhendingarkrokar.h"
#include "frmAfhenda.h"
#include "frmVilla.h"
#include "structurelisthooks.h"
#include "villuleit.h"

namespace delivery {

void installHooks() {
    core::deliveryHooks().Villuleit = Villuleit;
    core::StillaAfhendaMyndHook() = StillaAfhendaMynd;
    structurelist::structureListHooks().StillaSendaMynd = StillaSendaMynd;
}

}  // namespace delivery
