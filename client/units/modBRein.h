#pragma once
// The floors-and-units editor's module routines: opening it for a structure, the floor sums, the
// forward-move rule of its valuation and inspection grids, the unit-size check, the row stores and the
// one-character code checks.
#include "requesttext.h"

#include <QString>

namespace adapters {
class SpreadGrid;
}

namespace units {

struct UnitsState {
    bool gVelmatKeyrt = false;      // a machine valuation was run from the open editor
};
UnitsState& unitsState();           // tests begin with unitsState() = {};

// Fills the editor's header boxes from the structure valuation editor, reads the structure's units
// (342) into the units grid, rebuilds the floor sums, stamps the parcel on the floors grid and shows
// the editor.
void FaBReinHaedir(const QString& landnr, const QString& mhlnr);

// A forward move onto a locked cell of the valuation or inspection grid goes on to the next open cell.
void FaraINaestaReit(adapters::SpreadGrid* grid, int col, int row, int newCol, int newRow);

// Rebuilds the floors grid from the units grid: one row per run of one floor code, then the totals.
void SetjaSummuformulur();

// Compares the units' sums with the structure's gross values; each excess goes into frmVilla. 1 when
// a check failed.
int AthugaEiningastaerdir();

// Row stores; 0 when the request succeeded, -1 when not (status message 106 or 105 shown).
int SkraBReinLinu(const core::RequestText& faersla, const QString& tegund, const QString& landnr, const QString& mhlnr);
int SkraSkodun(const core::RequestText& faersla, const QString& landnr, const QString& mhlnr);
int SkraSkodunBilskurs(const core::RequestText& faersla, const QString& landnr, const QString& mhlnr);

// Code checks: true when the text is NOT accepted (exact, case-sensitive).
bool AthugaEinnEdaNull(const QString& texti);
bool AthugaGaedi(const QString& texti);
bool AthugaAstand(const QString& texti);
bool AthugaAstandAtilD(const QString& texti);

// The parcel number of the editor's requests: the last six characters of the floors grid's stamp.
QString stampedParcel(const adapters::SpreadGrid* sprHaed);
QString parcelStamp(const QString& landnr);

// A grid number as the user's cells hold it ("12,5", "12.5" or ""), read with the decimal comma.
double commaValue(const QString& text);

}  // namespace units
