#include "properties.h"

#include "FastMynd.h"
#include "frmBrFnum.h"
#include "propertyhooks.h"
#include "matseiningar.h"
#include "recordwindows.h"

namespace properties {
namespace {
std::function<bool()>& rofi() {
    static std::function<bool()> f;
    return f;
}
}  // namespace

bool rofiF() { return rofi() && rofi()(); }

void installHooks(std::function<bool()> rofiF) {
    rofi() = std::move(rofiF);
    structures::StructureHooks& s = structures::structureHooks();
    s.FastMynd = [](const structures::NyMatseining& p) { FastMynd::synaNyja(p); };
    s.SaekjaMatseiningu = &SaekjaMatseiningu;
    core::propertyHooks().setjaBrFnumLandnr = [](const QString& landnr) { frmBrFnum::bLandnr() = landnr; };
}

}  // namespace properties
