#include "structurelisthooks.h"

#include "frmVMhl.h"
#include "matshlutalisti.h"
#include "recordwindows.h"
#include "searchhooks.h"
#include "settingsfiles.h"
#include "vbcontrols.h"
#include "fpedit.h"

namespace structurelist {

StructureListHooks& structureListHooks() {
    static StructureListHooks hooks;
    return hooks;
}

void installHooks() {
    search::searchHooks().FaMatshlutalista = [](const QString& landnr, int grunnur, bool& laest) {
        int flagg = laest ? 1 : 0;
        FaMatshlutalista(landnr, grunnur, flagg);
    };
    structures::structureHooks().FaMatshlutalista = [](const QString& landnr, int grunnur) {
        int flagg = 0;
        FaMatshlutalista(landnr, grunnur, flagg);
    };
    structures::structureHooks().sprVMhl = []() -> adapters::SpreadGrid* {
        frmVMhl* f = frmVMhl::ifLoaded();
        return f ? f->sprVMhl : nullptr;
    };
}

}  // namespace structurelist
