#pragma once
// The owner tab of the parcel overview: what the rows of FastSpread name for the owner commands, and the
// owner check that decides whether a row's owners may be changed. The tab's handlers (the grid's
// events, the owner buttons and butBreyta of the units tab) are members of frmTengi, in eigendaflipi.cpp.
#include <QString>

namespace adapters {
class SpreadGrid;
}

namespace owners {

// What a row names: column 16 on a main-unit row, 14 on an owner row, 1 on any other; an empty text
// means the row has nothing the owner commands can work on.
QString linuAudkenni(const adapters::SpreadGrid& g, int row);
// The key the owner commands send for a row: column 14 on an owner row, 16 on any other.
QString linuLykill(const adapters::SpreadGrid& g, int row);
// 0 when the owners of a main-unit or owner row may be changed: the server's key check of the row's key,
// which holds for a holder (column 16 "U") whatever it answers; 1 on any other row.
int eigandaAthugun(const adapters::SpreadGrid& g, int row);

}  // namespace owners
