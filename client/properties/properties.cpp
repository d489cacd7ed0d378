/*
 * Connects the property windows to the rest of the program by filling the hook tables of the
 * structure and core parts, so that those can open the windows without including them;
 * installHooks has to run before any of these hooks is used.
 */
#include "properties.h"

#include "FastMynd.h"
#include "frmAllarFasteignir.h"
#include "frmFasteignir.h"
#include "frmBrFnum.h"
#include "frmTengjaFasteign.h"
#include "matseiningar.h"
#include "propertyhooks.h"
#include "recordwindows.h"

namespace properties {
namespace {
std::function<bool()>& rofi() {
    static std::function<bool()> f;
    return f;
}
}  // namespace

// False as long as no test has been installed, because an empty function is not called.
bool rofiF() { return rofi() && rofi()(); }

void installHooks(std::function<bool()> rofiF) {
    rofi() = std::move(rofiF);
    structures::StructureHooks& s = structures::structureHooks();
    s.FastMynd = [](const structures::NyMatseining& p) { FastMynd::synaNyja(p); };
    s.SaekjaMatseiningu = &SaekjaMatseiningu;
    s.frmFasteignir = [](const structures::FasteignirArgs& a) {
        opnaFasteignir(a.Landnr, a.BirtLandnr, a.cmhl, a.Label_FraSvfn);
    };
    core::propertyHooks().frmAllarFasteignir = &synaAllarFasteignir;
    core::propertyHooks().setjaBrFnumLandnr = [](const QString& landnr) { frmBrFnum::bLandnr() = landnr; };
    core::propertyHooks().frmTengjaFasteign = [](const QString& matseining, const QString& heinum) {
        const core::PropertyHooks& h = core::propertyHooks();
        // Either land number hook may be unset; the window then gets an empty text for it.
        opnaTengjaFasteign(h.yfirlitLandnr ? h.yfirlitLandnr() : QString(),
                           h.yfirlitBirtLandnr ? h.yfirlitBirtLandnr() : QString(), matseining, heinum);
    };
}

}  // namespace properties
