#pragma once
// The windows and routines of other parts of the program that the structure list opens or runs, each
// set by its owner; an unset hook writes "ekki tengt: <name>" to the debug log and does nothing.
// installHooks() sets, for the rest of the program, the hooks through which it reaches the list.
#include "krokar.h"

#include <QString>

#include <functional>

namespace adapters {
class VbForm;
}

namespace structurelist {

struct StructureListHooks {
    // The parcel overview with the parcel's link records: name, parcel key, number as shown.
    std::function<void(const QString& heiti, const QString& landnr, const QString& birtLandnr)> FyllaTengifaerslur;
    // The record window of a row's kind ("M", "P", "O", "R"): kind, parcel, structure, 0, method letter.
    std::function<void(const QString& teg, const QString& landnr, const QString& mhlnr, int vistun,
                       const QString& adferd)> FaFaerslu;
    // The forwarding or delivery set-up: municipality, its part, parcel key, name, button index, number as shown.
    std::function<void(const QString& svfn, const QString& hluti, const QString& landnr, const QString& heiti,
                       int index, const QString& birtLandnr)> StillaSendaMynd;
    // A new move window for the parcel (its Landnr), loaded but not shown; null when none can be made.
    std::function<adapters::VbForm*(const QString& landnr)> frmfluttmats;
    // The cancel, the two settlements and the division-figure edit of the list.
    std::function<void()> butHenda_Click;
    std::function<void()> butEtengi_Click;
    std::function<void()> butMUppgj_Click;
    std::function<void(int col, int row)> sprVMhl_Change;
    std::function<void(int col, int row, int newCol, int newRow, bool& cancel)> sprVMhl_LeaveCell;
};
StructureListHooks& structureListHooks();

using core::callHook;

// The structure list as the rest of the program reaches it: the listing hooks of the parcel list and
// the record windows, and the list grid.
void installHooks();

}  // namespace structurelist
