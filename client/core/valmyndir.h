#pragma once
// The main window's menus as the other windows reach them: they switch its items by their given names
// and show its hidden top-level menus (mnuAfhendingar, mnuTalvorn, ...) as their popups.
#include <QString>

namespace adapters {
class VbMenu;
}

namespace core {

// A top-level menu or item of the main window by name; null before the main window has its menus.
adapters::VbMenu* valmynd(const QString& name);
void syna(const QString& name, bool visible);     // an item that is not there is passed over
void virkja(const QString& name, bool enabled);
// Shows the named menu as a popup where the pointer is; nothing happens without it.
void synaSprettivalmynd(const QString& name);

}  // namespace core
