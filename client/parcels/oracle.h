#pragma once
// The location registry the server keeps apart from the work data: coordinate points, location codes,
// district and municipality numbers. Its code 1403 means no data and 3114 that it cannot be reached;
// on the development server points are neither stored nor deleted.
#include "requesttext.h"

#include <QString>

namespace parcels {

class frmStofn2;

struct HnitState {
    QString gHnitX;   // the point stored or loaded last; the web map centres on it
    QString gHnitY;
};
HnitState& hnitState();   // tests begin with hnitState() = {};

// The registry's points carry at least this many decimals; a cell that rounded them would store a
// point the registry never had.
constexpr int kCoordinateDecimals = 3;

bool EydaHnitumLandeignar(const QString& landnr);
bool EydaHniti(const QString& stadnr);
QString FaHverfisnumer(const QString& lykill);         // "0" when the request fails
QString FaSveitarfelagsnumer(const QString& lykill);   // "0" when the request fails
void SkraStadgreini(const core::RequestText& texti);
void EydaStadgreini(const QString& landnr);   // request 837 with the parcel's key
// Stores row `row` of the editor's sprHnit (request 413); a new point reloads the grid.
void SkraHnit(frmStofn2& form, int row);
// Loads the points of the editor's address into sprHnit (request 414).
void SaekjaHnit();

}  // namespace parcels
