/*
 * Lets the parcel search open windows and ask questions of other parts through one shared table of
 * functions that starts out unset. Wrappers without a result pass their hook and its name to
 * core::callHook; those with a result test the hook themselves and fall back to false, null or
 * default filters. installHooks works in the other direction, filling hooks of the property and
 * filter code, so it has to run before those are used.
 */
#include "searchhooks.h"

#include "frmTilkynning.h"
#include "siur.h"

#include "frmLHeiti.h"
#include "propertyhooks.h"
#include "krokar.h"

namespace search {
SearchHooks& searchHooks() {
    static SearchHooks hooks;
    return hooks;
}

void installHooks() {
    core::propertyHooks().FyllaHeitiLandeignar = [](const QString& landnr) {
        FyllaHeitiLandeignar(*frmLHeiti::instance()->lstHeiti, landnr);
    };
    siurHooks().hladaTilkynningum = [] { frmTilkynning::instance(); };
}

// laest is taken by value though the hook receives a reference, so a change the hook makes to it
// never reaches the caller.
void kallaFaMatshlutalista(const QString& landnr, int grunnur, bool laest) {
    core::callHook(searchHooks().FaMatshlutalista, "FaMatshlutalista", landnr, grunnur, laest);
}
void kallaFaLod(const QString& landnr, int kall, int n) { core::callHook(searchHooks().FaLod, "FaLod", landnr, kall, n); }
void kallaFrmStofn2() { core::callHook(searchHooks().frmStofn2, "frmStofn2"); }
void kallaFrmByggSkjol(const ByggSkjolUppsetning& u) { core::callHook(searchHooks().frmByggSkjol, "frmByggSkjol", u); }

bool kallaEruTeiknEsk(const QString& landnr) {
    if (!searchHooks().EruTeiknEsk) {
        core::ekkiTengt("EruTeiknEsk");
        return false;
    }
    return searchHooks().EruTeiknEsk(landnr);
}

adapters::VbForm* kallaFrmVHeiti(bool picker) {
    const auto& hook = picker ? searchHooks().frmVHeiti2 : searchHooks().frmVHeiti;
    if (!hook) {
        core::ekkiTengt(picker ? "frmVHeiti2" : "frmVHeiti");
        return nullptr;
    }
    return hook();
}

adapters::VbForm* kallaFrmVLand2() {
    if (!searchHooks().frmVLand2) {
        core::ekkiTengt("frmVLand2");
        return nullptr;
    }
    return searchHooks().frmVLand2();
}

void kallaQvrHaetta() { core::callHook(searchHooks().qvrHaetta, "qvrHaetta"); }
void kallaFrmSiaSvfn() { core::callHook(searchHooks().frmSiaSvfn, "frmSiaSvfn"); }
void kallaFrmSia() { core::callHook(searchHooks().frmSia, "frmSia"); }
void kallaFrmSiaLod() { core::callHook(searchHooks().frmSiaLod, "frmSiaLod"); }
void kallaSynaSiustodu() { core::callHook(searchHooks().synaSiustodu, "SynaSiustodu"); }

LandeignaSiur kallaLesaSiur() {
    // Unset, this answers silently with the struct's defaults: no class boxes and all four land
    // types checked.
    if (!searchHooks().lesaSiur) return {};
    return searchHooks().lesaSiur();
}

}  // namespace search
