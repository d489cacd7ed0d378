#pragma once
// The listing of a parcel's structures (request 660) into frmVMhl: the buttons of the window's state,
// the grid, its locks, the parcel header and the colour of the parcel's own row; then the window shows.
#include <QString>

namespace adapters {
class SpreadGrid;
}

namespace structurelist {

// database 0 the register, 1 the work database; a non-zero take-in flag keeps butVinnug disabled in
// the register. The current-parcel globals must already name the parcel: the header is built from them.
void FaMatshlutalista(const QString& landnr, int grunnur, int& flagg);

// The font colour of one whole row, as an entry of the 16-colour palette.
void LitaLinu(adapters::SpreadGrid& grid, int row, int litur);

}  // namespace structurelist
