#pragma once
// The header both property cards show above their grids: the property's number, designation, name,
// settlement, values, size, class and the note that it is not confirmed in the land book, as named
// labels the cards' code fills from the property's "F" record.
#include "controlarray.h"

#include <QList>
#include <QPair>
#include <QString>

class QGridLayout;
class QWidget;

namespace adapters {
class VbLabel;
}

namespace properties {

struct Fasteignarhaus {
    adapters::VbLabel* lblFasteignarnumer = nullptr;
    adapters::VbLabel* lblmerking = nullptr;
    adapters::ControlArray<adapters::VbLabel> lblheiti;
    adapters::VbLabel* lblsveit = nullptr;
    adapters::VbLabel* lblfasteignamat = nullptr;
    adapters::VbLabel* lblBrunabotamat = nullptr;
    adapters::VbLabel* lblStaerd = nullptr;
    adapters::VbLabel* lbllodarmat = nullptr;
    adapters::VbLabel* lblflokkuntexti = nullptr;
    adapters::VbLabel* lblthinglyst = nullptr;

    // The labels on the form, empty, and the land-book note hidden.
    void smidaHaus(QWidget* form);
    // The captions both cards take alike from the "F" record: name, settlement, size, designation,
    // class and the land-book note (field 9 "0": not confirmed).
    void synaHaus(const QString& record);
    // Caption and label pairs, two pairs to a line from the top of the grid.
    static void radaHaus(QGridLayout& haus, QWidget* form, const QList<QPair<QString, QWidget*>>& rows);
};

}  // namespace properties
