/*
 * Enters the functions of the parcel overview and its dialogs in the hook tables of the structure
 * list, the properties and the deliveries, through which other code calls them.
 */
#include "ownershooks.h"

#include "AddTengi.h"
#include "afhendingarkrokar.h"
#include "frmAdferd.h"
#include "frmAfgrESK.h"
#include "frmTengi.h"
#include "frmUppgj.h"
#include "propertyhooks.h"
#include "structurelisthooks.h"
#include "tengifaerslur.h"
#include "vbcontrols.h"
#include "yfirlit.h"

namespace owners {

void installHooks() {
    structurelist::structureListHooks().FyllaTengifaerslur = &FyllaTengifaerslur;
    core::PropertyHooks& p = core::propertyHooks();
    p.fasteYfirlit = &fasteYfirlit;
    p.frmAdferd = &veljaAdferd;
    p.SkraSkiptiadferd = &SkraSkiptiadferd;
    p.SynaUppgjor = &SynaUppgjor;
    p.AddTengi = &synaAddTengi;
    core::deliveryHooks().SaekjaESK = [](const QString& landnr) { frmAfgrESK::instance()->SaekjaESK(landnr); };
    // Asks ifLoaded, not instance, so a query for the parcel never loads the overview; without a
    // window the answer is an empty text.
    p.yfirlitLandnr = [] {
        frmTengi* f = frmTengi::ifLoaded();
        return f ? f->landnr() : QString();
    };
    p.yfirlitBirtLandnr = [] {
        frmTengi* f = frmTengi::ifLoaded();
        return f ? f->labLandnr->Caption() : QString();
    };
}

}  // namespace owners
