/*
 * Reaches the main window's menus by name; showing, enabling and popping up all go through
 * valmynd, whose null for a missing frame, menu set or name turns the call into nothing.
 */
#include "valmyndir.h"

#include "mainframe.h"
#include "mdiframe.h"
#include "vbmenu.h"

namespace core {

adapters::VbMenu* valmynd(const QString& name) {
    auto* frame = qobject_cast<adapters::MdiFrame*>(mainFrame());
    if (!frame || !frame->menus()) return nullptr;
    return frame->menus()->menu(name);
}

void syna(const QString& name, bool visible) {
    if (adapters::VbMenu* m = valmynd(name)) m->setVisible(visible);
}

void virkja(const QString& name, bool enabled) {
    if (adapters::VbMenu* m = valmynd(name)) m->setEnabled(enabled);
}

void synaSprettivalmynd(const QString& name) {
    if (adapters::VbMenu* m = valmynd(name)) adapters::popupMenu(m);
}

}  // namespace core
