#pragma once
// What the delivery window asks of the server about a parcel before its work leaves the work database:
// the error and warning lines of a check, the note stored with the parcel, and the open notices the
// user marks as dealt with.
#include <QString>

namespace delivery {

// The parcel's error and warning lines (request 463) shown: False when error lines came (they are listed
// in the error-list window) or when nothing came; True after warnings alone (one "ATH" box) and when
// the server had no lines (a positive answer).
bool FaVillulista(const QString& lykill, QString& listi);

// The note stored for the parcel (request 762), "" when the request fails.
QString FaAthugasemdLandeignar(const QString& lykill);

// Asks of each open notice of the parcel (request 427) whether it has been dealt with, and deletes
// those marked so.
void AfgreidaTilkynningar(const QString& lykill);
// Deletes one notice (request 426); a refusal is told and the notice stays.
void EydaTilkynninguLandeignar(const QString& lykill, const QString& sendandi, const QString& tegund);

}  // namespace delivery
