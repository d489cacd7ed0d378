#pragma once
// One usage unit as the property window hands it to the usage-unit dialog and reads it back.
#include <QString>

namespace properties {

struct clsNotkunareining {
    QString Notnum = QStringLiteral("0");   // "0" while the unit is new
    QString Notkun;                         // usage code
    QString lysing;                         // description
    QString Heiti;                          // address name as text
    QString Heinum;                         // address-name number
    QString Merking;                        // designation
};

}  // namespace properties
