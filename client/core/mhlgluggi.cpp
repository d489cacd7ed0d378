/*
 * Passes calls on to the structure list window through one shared set of hooks, so callers need
 * not know the form. Each function tests its hook before calling it, since calling an empty
 * std::function throws. An unset hook is logged by name and gives null, an empty text or no
 * action, which callers must accept.
 */
#include "mhlgluggi.h"

#include "settingsfiles.h"

namespace core {

namespace {

void notConnected(const char* name) { SkrifaLogg(QStringLiteral("ekki tengt: ") + QString::fromUtf8(name)); }

}  // namespace

StructureListWindow& structureListWindow() {
    // Built at the first call, with every hook empty until it is set.
    static StructureListWindow w;
    return w;
}

QWidget* mhlGluggi() {
    if (structureListWindow().window) return structureListWindow().window();
    notConnected("frmVMhl");
    return nullptr;
}

QString mhlLodNafn() {
    if (structureListWindow().txtPLodNafn) return structureListWindow().txtPLodNafn();
    notConnected("frmVMhl.txtPLodNafn");
    return {};
}

QString mhlStadgreinir() {
    if (structureListWindow().txtPStadgr) return structureListWindow().txtPStadgr();
    notConnected("frmVMhl.txtPStadgr");
    return {};
}

void mhlTilbaka() {
    if (structureListWindow().butTilbaka_Click) return structureListWindow().butTilbaka_Click();
    notConnected("frmVMhl.butTilbaka_Click");
}

void mhlStadfest(bool stadfest) {
    if (structureListWindow().setStadfest) return structureListWindow().setStadfest(stadfest);
    notConnected("frmVMhl.Stadfest");
}

}  // namespace core
