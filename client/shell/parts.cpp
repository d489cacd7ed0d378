/*
 * Fills the hooks through which the program's parts open each other's windows and ask each other
 * for values. Each function set here fetches its window or value when it is called, so setting it
 * opens no window. The parts' own installHooks run before the search and notice hooks are set one
 * by one.
 */
#include "parts.h"

#include "byggskjol.h"
#include "frmLeit.h"
#include "frmSia.h"
#include "frmTilkynning.h"
#include "frmSiaLod.h"
#include "frmSiaSvfn.h"
#include "frmBrowser.h"
#include "frmPrt.h"
#include "frmskyrslur.h"
#include "landeignalisti.h"
#include "frmVHeiti.h"
#include "frmVLand2.h"
#include "mat.h"
#include "ownershooks.h"
#include "properties.h"
#include "shellstate.h"
#include "matmenus.h"
#include "qvrhaetta.h"
#include "registrationhooks.h"
#include "searchhooks.h"
#include "session.h"
#include "siur.h"
#include "unitshooks.h"
#include "tengingar.h"
#include "structurelisthooks.h"
#include "deliveryhooks.h"
#include "stofnskil.h"
#include "vbcontrols.h"
#include "webhooks.h"

namespace shell {

namespace {

// The delivered list's live filters, read off the filter dialogs (loading them reads their stored values).
search::LandeignaSiur lesaSiur() {
    search::LandeignaSiur s;
    // Every box is passed on, ticked or not, as a pair of its Tag and its state.
    for (adapters::VbCheck* box : search::frmSia::instance()->ChkFlokkur.elements())
        s.ChkFlokkur.append({box->Tag(), box->Value() != 0});
    search::frmSiaLod* lod = search::frmSiaLod::instance();
    s.ChkIbudir = lod->ChkIbudir->Value() != 0;
    s.ChkIdnadur = lod->ChkIdnadur->Value() != 0;
    s.chksumar = lod->chksumar->Value() != 0;
    s.chkjardir = lod->chkjardir->Value() != 0;
    return s;
}

}  // namespace

void connectParts() {
    reports::installHooks();
    units::installHooks();
    registration::installHooks();
    structures::installHooks();
    // Passed as a function, not as a value: startUp sets gRofiF from the command line later, and a
    // copy taken here would miss it.
    properties::installHooks([] { return shellState().gRofiF; });
    structurelist::installHooks();
    owners::installHooks();
    delivery::installHooks();
    MatMenus::showPrinterDialog() = &reports::synaPrentaraval;
    parcels::installHooks();
    search::installHooks();
    web::installHooks();
    matHooks().showSearchWindow = [] { search::frmLeit::instance()->Show(); };
    matHooks().showNoticeList = [] { search::frmTilkynning::instance()->Show(); };
    search::SearchHooks& h = search::searchHooks();
    h.qvrHaetta = [] { qvrHaetta::showModeless(); };
    h.EruTeiknEsk = [](const QString& landnr) { return web::EruTeiknEsk(landnr); };
    // Mode 1 is the modal one in Visual Basic's numbering; the quit dialog above uses mode 0.
    h.frmSiaSvfn = [] { search::frmSiaSvfn::instance()->Show(1); };
    h.frmSia = [] { search::frmSia::instance()->Show(1); };
    h.frmSiaLod = [] { search::frmSiaLod::instance()->Show(1); };
    h.synaSiustodu = [] { search::SynaSiustodu(); };
    h.lesaSiur = lesaSiur;
    // The return type is written out so that each lambda returns the common base pointer, not a
    // pointer to its own window's class.
    h.frmVLand2 = []() -> adapters::VbForm* { return search::frmVLand2::instance(); };
    h.frmVHeiti = []() -> adapters::VbForm* { return search::frmVHeiti::instance(); };
    h.frmVHeiti2 = []() -> adapters::VbForm* { return search::frmVHeiti2::instance(); };
}

}  // namespace shell
