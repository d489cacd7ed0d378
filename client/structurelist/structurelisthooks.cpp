/*
 * Connects the structure list with the rest of the program through function hooks. installHooks
 * puts the list's routines into the hook sets of the search and structure parts and into
 * StructureListHooks, and has to run before those hooks are called. Hooks built on ifLoaded look
 * the window up at the time of the call, and do nothing or return null or an empty string while it
 * is not loaded.
 */
#include "structurelisthooks.h"

#include "frmVMhl.h"
#include "haettavid.h"
#include "uppgjor.h"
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
        // The listing takes its flag as an int by reference, so the bool is converted into a
        // local; laest itself is not written back.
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
    structures::structureHooks().frmVMhl_txtPStadgr = []() -> QString {
        frmVMhl* f = frmVMhl::ifLoaded();
        return f ? f->txtPStadgr->Text() : QString();
    };
    structures::structureHooks().frmVMhl = []() -> adapters::VbForm* { return frmVMhl::instance(); };
    // The list's own cancel, settlements and division-figure edit.
    StructureListHooks& h = structureListHooks();
    h.butHenda_Click = [] { if (frmVMhl* f = frmVMhl::ifLoaded()) butHenda_Click(*f); };
    h.butEtengi_Click = [] { if (frmVMhl* f = frmVMhl::ifLoaded()) butEtengi_Click(*f); };
    h.butMUppgj_Click = [] { if (frmVMhl* f = frmVMhl::ifLoaded()) butMUppgj_Click(*f); };
    h.sprVMhl_Change = sprVMhl_Change;
    // The cancel argument is ignored, so this hook cannot hold the user in the cell.
    h.sprVMhl_LeaveCell = [](int c, int r, int nc, int nr, bool&) {
        if (frmVMhl* f = frmVMhl::ifLoaded()) sprVMhl_LeaveCell(*f, c, r, nc, nr);
    };
}

}  // namespace structurelist
