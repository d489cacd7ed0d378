#pragma once
// Parcel groups and pending actions, kept on the server. A group ("Hópvinnsla") ties together parcels
// whose work must be confirmed, delivered or cancelled together; a pending action is a numbered code
// against a parcel or one of its structures that must be done and cleared before the work goes on.
// These procedures register parcels in groups, ask the group questions before an action, mark moved
// structures in the structure-move window's lists, look up linked parcels and take them in, and fill
// and show the group's history (frmHopur).
//
// Group keys are the parcel number followed by a scope digit and ";" ("101;1;"); only the parcel number
// is read here. Action keys are the parcel number, then "*" or a structure number, each followed by ";"
// (or the parcel number and a single ";" for every action of the parcel).
#include "clsListi.h"

#include <QString>

#include <optional>

namespace adapters {
class KeyedListView;
}

namespace search {

struct HopState {
    bool gHopAfturkalladur = false;   // the history window left nothing to undo in the group
};
HopState& hopState();                 // tests begin with hopState() = {};

// ---- groups
// Registers from -> to in a group (request 784); the group number, which callers pass in again for the
// next parcel (0 for the first); 0 after a refused request.
long SkraIHop(const QString& fra, const QString& til, const QString& notandi, const QString& auka, long hopnr);
// The parcels of a group (request 457) into the collection: Gildi fields 1, 3-7, Stadfest field 2 = "1".
void SaekjaHoplandeignir(const QString& hopnr, core::colListi& safn);
// True when the parcel's group holds a new parcel made from another parcel (request 720, kind 5); False
// when it holds none or the parcel is in no group; nothing when the server answered neither way.
std::optional<bool> ErNyLandeignIHop(const QString& lykill);
// The group question before an action. svar is True on entry for a take-in; on return it tells whether
// every other parcel is confirmed. The other parcels go into safn, which comes back Nothing unless all
// are confirmed or a take-in is under way. True = stop (cancelled), or in confirmation mode "in a group".
bool SpyrjaUmHopadgerd(const QString& lykill, bool stadfesting, bool& svar, core::ListiSafn& safn);
// The group question before cancelling a parcel's changes; the group's other parcels go into safn.
bool SpyrjaUmHaettVidHop(const QString& lykill, core::ListiSafn& safn, bool& spyrja);
bool ErTilISafni(const QString& lykill, const core::ListiSafn& safn);
// Structure-move window: the former number of each structure moved from fra to til (sub-item 2), and
// every structure moved into parcel b from another parcel greyed with its origin in the tag.
void SynaFluttaMatshluta(const QString& fra, const QString& til, adapters::KeyedListView& listi);
void DeyfaFluttaMatshluta(const QString& a, const QString& b, adapters::KeyedListView& listi);

// ---- pending actions
bool SkraAdgerd(const QString& lykill, long kodi);      // request 722
bool HreinsaAdgerd(const QString& lykill, long kodi);   // request 723
// Lists the parcel's pending actions (request 721); True when the caller must stop.
bool SpyrjaUmAdgerdir(const QString& lykill, bool allir, bool stodva);
// True when an action with the code is pending for the key; with syna set it also shows them.
bool AthugaAdgerdir(const QString& lykill, long kodi, const bool& syna);

// ---- linked parcels
// Lists the parcels linked to lykill ("<parcel>;", request 740), tells who holds each and asks for
// consent. safn comes back Nothing when the caller must stop; True when a parcel was listed or the
// user cancelled. A linked parcel held elsewhere and a cancel both leave safn Nothing; haettVid, when
// given, tells the cancel apart (for the callers that go on alone past a parcel held elsewhere).
bool AthugaTengdarLandeignir(const QString& lykill, core::ListiSafn& safn, const bool& haetta, bool* haettVid = nullptr);
// Records that the linked parcel came into the work database with the main one (request 741).
bool TakaTengdaLandeign(const QString& adal, const QString& tengd, const QString& notandi);

// ---- the group's history (frmHopur)
// True when the parcel is in a group. With syna the history is shown modally (the refresh of an open
// window only refills it); with haetta a group without undoable rows is not shown and gives False.
// After the window closes, False when it left nothing to undo.
bool FaHop(const QString& lykill, bool syna, const bool& haetta);
// The moves that concern the parcel, for cancelling its changes ("<parcel>;0;").
bool SynaFlutningaHops(const QString& lykill);

}  // namespace search
