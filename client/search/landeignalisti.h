#pragma once
// The parcel grid: the 18-column layout every parcel list is built to, the loaders that fill it from
// the work lists (requests 193, 273, 279) and from the register searches (645, 646), the address-name
// fill (659), the list refresh and the reader of the list's current row.
#include "requesttext.h"

#include <QPixmap>
#include <QString>

namespace adapters {
class ImageList;
class SpreadGrid;
class VbCombo;
class VbForm;
}  // namespace adapters

namespace search {

inline constexpr int kLandeignaDalkar = 18;

// Headings, widths, cell kinds and hidden columns; the picker's grid heads column 4 "Landeign" and
// leaves columns 17 and 18 without a heading.
void SnidaLandeignatoflu(adapters::SpreadGrid& grid, bool picker = false);

// The state pictures "Talv", "Syslfra", "sysl", "qvr", "qvrfra".
void fyllaTaknmyndir(adapters::ImageList& imgTakn);
QPixmap taknmynd(const QString& key);
// The picture key a delivered row gets for its state code.
QString taknFyrirStodu(int stada);

// Rows already filled in a grid: 0 makes its next fill start a new list. Each grid keeps its own, so
// filling one list never moves where another one appends.
int FjoldiLandeigna(const adapters::SpreadGrid& grid);
void setFjoldiLandeigna(adapters::SpreadGrid& grid, int rows);
int FjoldiHeita(const adapters::SpreadGrid& grid);
void setFjoldiHeita(adapters::SpreadGrid& grid, int rows);

// Loads a parcel grid from request 193, 273 or 279 and applies the delivered list's filters; the row
// whose key is selectKey becomes current when given.
void FaLandeignalista(adapters::SpreadGrid& grid, const QString& texti, int beidni, int timabil,
                      const QString& selectKey = {});
// Reloads the parcel list from the source its list mode names and makes the given parcel (a key, or a
// place identifier of 7 or more characters) current again.
void UppfaeraLandeignalista(QString& key);
// Request 346; true exactly when the reply's status is 99.
bool SkraLandeignalinu(const core::RequestText& texti);

// Fills a parcel grid from request 645 (place identifier; "&&&..." continues after the last row) or 646,
// below the rows its count says are filled; nyrListi starts a new list instead, once the reply is accepted,
// so a refused request leaves the list and its count as they were.
void FyllaLandeignatoflu(adapters::SpreadGrid& grid, const core::Field& leitartexti, adapters::VbCombo* sveit,
                         int beidni, bool nyrListi = false);
// Fills the address-name grid sprHeiti of the form (and its txtHeiti) from request 659.
void FyllaHeitatoflu(adapters::VbForm& form, const core::Field& leitartexti, const core::Field& upphafslykill);

// Whether a delivered row is hidden by the state boxes: the first unchecked box whose condition holds.
bool faliStodusia(const bool (&chkstodur)[7], const QString& taknKey, long textColor);

// A row of a parcel list grid (sprLand of frmVLand, or of the picker frmVLand2).
struct ValinLandeign {
    adapters::SpreadGrid* grid = nullptr;   // the list's grid; null when no list is open
    bool iBili = false;         // the active row is between 1 and MaxRows
    bool fannst = false;        // ...and holds a key
    int row = 0;
    QString landnr;             // column 18, the key (may begin with a letter)
    QString birtLandnr;         // column 4, the number as shown
    QString heiti;              // column 5
    QString sveitarfelag;       // column 2, municipality name
    QString svfnb;              // column 1, the location code
};
// The parcel list that opens the main window's parcel popup tells it so; the popup's commands then act
// on that list's row.
void setjaValmyndarlista(adapters::SpreadGrid& grid);
// The active row of the list that opened the parcel popup (frmVLand's when none did or it is gone),
// cells as the grid holds them. The grid's cursor is put on the row, as the popup commands that read it
// leave it; an empty row when no list is loaded.
ValinLandeign lesaLandeignarlinu();

}  // namespace search
