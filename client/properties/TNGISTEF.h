#pragma once
// Showing an assessment unit in FastMynd from the server's unit record, its linked units, registering a
// new linked unit, preparing the property creation and deletion dialog, and the names of structure kinds.
#include "uppflettingar.h"
#include "requesttext.h"

#include <QString>

class QWidget;

namespace properties {

// Reads the unit record of the current reply (request 661) into FastMynd, which reloads `opnari` when it
// closes after a change, and shows it modeless: read-only when `skoda` is not 0, for change when it is.
// Without a record nothing is shown.
void SynaMatseiningu(int skoda, const QString& opnari);

// Fills the form's EinSpread with the linked units of the unit (request 176); the grid is emptied first.
void FyllaTengieiningar(const QString& numer, QWidget* form);

// Fetches the unit (request 177), appends it to FastMynd's EinSpread, registers it as linked to the unit
// on show (request 571) and links it (request 574 "+").
void SkraTengieiningu(const QString& landnr, const QString& mhl, const QString& haed, const QString& eining);
bool SendaTengieiningu(const core::RequestText& texti);     // request 571; false after status message 105

// Sets up frmEydaFast for deleting ("E") or creating (any other mode) a property of the unit and shows it
// modally.
void StillaEydaFast(const QString& numer, const QString& landnr, const QString& epilog, const QString& heiti,
                    const QString& sveit, const QString& notkun, const QString& hamur, const QString& birtLandnr);

using core::FaHeitiMhlGerdar;   // the structure-type lookup lives with the other code lookups

// The linked-unit row text: structure, two blanks, floor, one blank, unit.
QString tengieiningartexti(const QString& mhl, const QString& haed, const QString& eining);

inline constexpr long kAdaleiningLitur = 255;        // RGB 255, 0, 0: the unit itself
inline constexpr long kTengieiningLitur = 8388736;   // RGB 128, 0, 128

}  // namespace properties
