#pragma once
// The link records of a parcel into the parcel overview, which then shows.
#include <QString>

namespace owners {

// Request 516: the header labels, the link grid sprStengi and the units of its first row; then the
// confirm button by the user's right, the caption, and the window shown.
void FyllaTengifaerslur(const QString& heiti, const QString& landnr, const QString& birtLandnr);

// Request 519: the units behind one link record into sprBrein.
void FyllaTengdarEiningar(const QString& matseining, const QString& landnr, const QString& mhl);

}  // namespace owners
