#pragma once
// The owner register operations of the parcel overview's owner grid FastSpread: registering, changing
// and deleting owners on the server and keeping the grid's rows in step with what the server accepted,
// the share figures of a key, and the end of an owner entry. The grid's current cell is the hand-over:
// each operation starts on the row its caller left current.
#include "requesttext.h"

#include <QString>

namespace adapters {
class SpreadGrid;
}

namespace owners {

void SkraEiganda(const core::RequestText& eigandafaersla);        // request 552; a row after the group's owners
void BreytaEiganda(const core::RequestText& eigandafaersla);      // request 553; the current row rewritten
void UppfaeraEigandalinu(const QString& beidnitexti);   // the owner record written into the current row
// Deletes the owner of the active owner row, or every owner of the active main unit: 6 yes, 7 no, 0 for
// any other row; without asking the answer is yes.
int EydaValdaEigendur(bool spyrja);
int EydaEiganda(const QString& lykill, const QString& kennitala, const QString& eigandanr);   // request 551
int FinnaEndaHops(adapters::SpreadGrid& grid, int rod);  // the last "U" row after the start row
// Share figures of a key (196 for a 7-character key, else 197): the holders' share, or the second figure.
QString SaekjaProsentur(const QString& lykill, bool annad);
void LjukaEigandaskiptum();                             // the current row's colour back after the entry

}  // namespace owners
