#pragma once
// Windows carry a design tag that tells their side: "g" the windows from which parcels are found in the
// register, "vg" the windows of work-database data. No work window stays open beside the register view.
namespace adapters {
class VbForm;
}

namespace core {

// The design tags.
inline constexpr const char* kRegisterWindowTag = "g";
inline constexpr const char* kWorkWindowTag = "vg";

// When the window's tag begins with "g" and the session works in the work database, unloads every
// open "vg" window, last loaded first; the main window stays. A window that refuses is passed over.
void LokaVinnugluggum(adapters::VbForm& gluggi);

}  // namespace core
