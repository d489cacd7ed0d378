#pragma once
// One registered ownership-division declaration of a structure, as the percentages request lists it.
#include <QString>

namespace owners {

class clsSkjolEsk {
public:
    QString SkjalNr;        // the two number parts joined by "-"
    QString stada;          // status text, shown in the chooser
    int skannad = 0;        // 1 or more: a scanned copy exists
    bool rafraent = false;  // an electronically registered document
};

}  // namespace owners
