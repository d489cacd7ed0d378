#pragma once
// Removing a parcel made by a split: the removal window prepared for one parcel. Who holds the parcel,
// the kinds of its parts and the user's right decide whether the window may delete at once, may only
// pass the deletion on to the agency, or is not opened at all.
#include <QString>

namespace adapters {
class VbCombo;
}

namespace structurelist {

void EydaStofnhluta(const QString& landnr, QString& birtLandnr);

// Appends the reasons of a group and kind (request 666): text field 1, item data field 2.
bool FyllaEydingarastaedur(adapters::VbCombo& listi, const QString& flokkur, const QString& tegund);

}  // namespace structurelist
