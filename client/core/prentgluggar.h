#pragma once
// What the printed reports read of the windows that run them. Each window implements its view; the
// reports find it through gVinnugluggi or get it passed in.
#include <QString>

#include <optional>

namespace adapters {
class KeyedListView;
class SpreadGrid;
}  // namespace adapters

namespace core {

// The property work windows (frmFasteignir, frmTengjaFasteign) from which the assigned numbers are
// listed; held in gVinnugluggi while open.
class Fasteignagluggi {
public:
    virtual ~Fasteignagluggi() = default;
    virtual QString BirtLandnr() const = 0;             // the parcel number as shown
    virtual std::optional<QString> cmhl() const = 0;    // the structure it was opened for; none in frmTengjaFasteign
    virtual QString Label_FraSvfn() const = 0;          // the caption: the parcel's municipality
    // Item text the property number, sub-item 1 the marking, 2 the address, 7 the status; Tag the key.
    virtual adapters::KeyedListView& lstvFasteignir() = 0;
};

// The delivery window as its receipt list reads it.
class Mottokulistagluggi {
public:
    virtual ~Mottokulistagluggi() = default;
    // One delivered structure a row from row 1: land number, name, kind, structure, stage; the list
    // ends at the first blank column 4. The printout moves the active cell to read it.
    virtual adapters::SpreadGrid& sprVinnugr() = 0;
    virtual QString fpAth() const = 0;        // the delivery notes
    virtual QString txtPLandnr() const = 0;
    virtual QString txtPHeiti() const = 0;
    virtual QString labsveit() const = 0;     // the caption: the parcel's municipality
};

}  // namespace core
