#pragma once
// Windows carry a design tag that tells their side: "g" the windows from which parcels are found in the
// register, "vg" the windows of work-database data. No work window stays open beside the register view.
//
// The work window that is open at the moment (the unit-linking window, the structure-move window or the
// property list, each created anew) is held in gVinnugluggi; the parcel form that the merge window hands
// its result to is held in gKallandiForm. Other windows reach their members through the interfaces here.
#include "vbform.h"

#include <optional>

namespace adapters {
class EditBase;
class KeyedListView;
class VbButton;
}  // namespace adapters

namespace core {

// The design tags.
inline constexpr const char* kRegisterWindowTag = "g";
inline constexpr const char* kWorkWindowTag = "vg";

// When the window's tag begins with "g" and the session works in the work database, unloads every
// open "vg" window, last loaded first; the main window stays. A window that refuses is passed over.
void LokaVinnugluggum(adapters::VbForm& gluggi);

struct WorkWindows {
    adapters::FormVariable gVinnugluggi;    // the one work window created anew and open, else empty
    adapters::FormVariable gKallandiForm;   // the parcel form the merge window returns to
};
WorkWindows& workWindows();                 // tests begin with workWindows() = {};

// What the parcel picker and the group history use of a work window held in gVinnugluggi; the
// unit-linking window and the structure-move window implement it.
class Vinnugluggi {
public:
    virtual ~Vinnugluggi() = default;
    // The parcel box the picker writes: Tag the parcel key, text the number as shown. Its Change runs
    // when the picker writes it, so the window takes the parcel in at once.
    virtual adapters::EditBase* tilLandnr() = 0;
    // Set while the history undoes a link or move opened from this window.
    virtual bool Breytt() const = 0;
    virtual void setBreytt(bool breytt) = 0;
    // The list whose item colours and bold marks tell executed-but-unconfirmed work.
    virtual adapters::KeyedListView* lstvTIL() = 0;
    // The history button, disabled when the group has nothing left to undo.
    virtual adapters::VbButton* cmdAdur() = 0;
};

// The work window in gVinnugluggi as its interface, or null when none is open.
Vinnugluggi* vinnugluggi();

// What the printout of assigned property numbers reads of the window in gVinnugluggi: the property
// list and the unit-linking window implement it.
class Uthlutunargluggi {
public:
    virtual ~Uthlutunargluggi() = default;
    virtual QString parcelKey() const = 0;          // Landnr
    virtual QString parcelShown() const = 0;        // BirtLandnr
    virtual QString municipality() const = 0;       // the caption of Label_FraSvfn
    virtual std::optional<QString> structure() const = 0;   // cmhl; none in the unit-linking window
    virtual adapters::KeyedListView* propertyList() = 0;   // lstvFasteignir
};
Uthlutunargluggi* uthlutunargluggi();   // null when the window in gVinnugluggi has no such list

}  // namespace core
