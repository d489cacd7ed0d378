#pragma once
// The validation run of a parcel's work: the server's findings and the comparison of the parcel's
// structure parts in the error window, and which of its two confirm buttons the user may press.
#include <QString>

namespace delivery {

// Fills and shows the error window for the parcel (modeless; a run for another parcel fills it anew).
void Villuleit(const QString& lykill, const QString& birtLandnr);

}  // namespace delivery
