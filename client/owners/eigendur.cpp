/*
 * Sends the caller's request with the trimmed key as its one field and spreads the reply over the
 * owners grid, one record to a row. A column table maps reply fields to grid columns, because the
 * two orders differ.
 */
#include "eigendur.h"

#include "beidni.h"
#include "formroutines.h"
#include "requesttext.h"
#include "registernumbers.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "vbcompat.h"
#include "vbform.h"

namespace owners {

namespace {

// Reply field of each grid column 1-11; the two shares are numbers shown with the decimal comma.
struct Column { int field; bool share; };
// The entry's position is the grid column less one: column 5 shows field 6, and column 7 shows
// field 5 as a share.
constexpr Column kColumns[] = {{1, false}, {2, false}, {3, false}, {4, true}, {6, false}, {7, false},
                               {5, true}, {11, false}, {8, false}, {10, false}, {9, false}};

}  // namespace

void FaEigendur(const QString& lykill, int& beidni, adapters::VbForm& gluggi) {
    auto* grid = gluggi.findChild<adapters::SpreadGrid*>(QStringLiteral("sprEigendur"));
    if (!grid) {
        core::SynaVillu(91);
        return;
    }
    const core::RequestText texti{core::raw(vb::Trim(lykill))};   // the key of a list row or a record
    core::HreinsaToflu(grid);
    int r = 1;
    if (core::SendaBeidni(beidni, texti, core::session().gBeidniFlagg) == 0) {
        QString faersla;
        while (core::getRec(faersla, 120) == 0) {
            if (grid->MaxRows() < r + 1) grid->setMaxRows(r + 1);
            for (int c = 0; c < 11; ++c) {
                const QString value = core::SaekjaSvid(faersla, kColumns[c].field);
                if (kColumns[c].share) core::showRegisterNumber(*grid, c + 1, r, value);
                else grid->SetText(c + 1, r, value);
            }
            grid->setCol(1);
            grid->setRow(r);
            grid->setLock(true);
            ++r;
        }
    }
    core::session().gIFyllingu = false;
    // r is one past the last filled row, so the grid ends with one empty row; after a failed or
    // empty reply that is its only row.
    grid->setMaxRows(r);
}

}  // namespace owners
