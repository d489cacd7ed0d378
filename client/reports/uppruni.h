#pragma once
// Where a property or a land parcel came from and what was taken out of it, printed as one table on
// the report preview.
#include <QString>

namespace reports {

// kind 0: what the property came from; any other kind: what was taken out of it.
void PrentaUpprunaFasteignar(const QString& key, const QString& shown, int kind);
void PrentaUppruna(const QString& landnr, const QString& birtLandnr);
void PrentaUpprunaLandeignar(const QString& landnr, const QString& birtLandnr);
void PrentaUrtoku(const QString& landnr, const QString& birtLandnr);
void PrentaUrtokuLandeignar(const QString& landnr, const QString& birtLandnr, const QString& title);

}  // namespace reports
