#pragma once
// The address name and the address-point coordinates of each new parcel of the batch window, kept in
// memory row by row until they are sent. The forms that edit a record hold the same object; there is
// no copy and no write-back. A set is absent until its first record is added, and each record's key is
// "K" followed by its grid row, so deleting a row moves the later rows' records down one key.
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace parcels {

class clsHeiti {
public:
    QString aukanumer;   // letter after the house number: A, B, C
    QString numok;       // kind of name: "0" undefined, "1" street, "2" farm, "3" place
    QString GrNr;        // the street's Grenmark number; nothing writes it
    QString Husnumer;
    QString Heiti;
    QString Gata;        // code of the chosen street, decimal text; "" when none
    QString lysing;      // description; "NÝ" on a record just made, "Hætt" on one whose first edit was cancelled
    QString Romv;        // Roman numeral of the street
};

class clsHnit {
public:
    QString stadsetnr;   // "0" for a point not registered yet
    QString athugasemd;
    int sjalfgefid = 0;  // -1: default coordinates copied from elsewhere
    int Stadfest = 0;    // -1: stored on the server
    int TegundHnits = 0;
    QString xHnit;       // easting, with a decimal comma
    QString yHnit;       // northing
};

// Records under unique keys, in the order added.
template <class T>
class Skrasafn {
public:
    using Ptr = std::shared_ptr<T>;
    void Add(Ptr item, const QString& key) {
        if (!contains(key)) m_items.emplace_back(key, std::move(item));
    }
    bool contains(const QString& key) const { return find(key) != m_items.end(); }
    Ptr Item(const QString& key) const {   // null when the key is not there
        auto it = find(key);
        return it == m_items.end() ? nullptr : it->second;
    }
    void Remove(const QString& key) {
        auto it = find(key);
        if (it != m_items.end()) m_items.erase(it);
    }
    int count() const { return int(m_items.size()); }

private:
    using Items = std::vector<std::pair<QString, Ptr>>;
    typename Items::const_iterator find(const QString& key) const {
        for (auto it = m_items.begin(); it != m_items.end(); ++it)
            if (it->first == key) return it;
        return m_items.end();
    }
    Items m_items;
};

using HeitiSafn = std::optional<Skrasafn<clsHeiti>>;
using HnitSafn = std::optional<Skrasafn<clsHnit>>;

struct Nyskraning {
    HeitiSafn gHeiti;
    HnitSafn gHnit;
    int gSjalfgefidHnit = 0;   // default flag of the coordinate record being edited
};
Nyskraning& nyskraning();      // tests begin with nyskraning() = {};

QString rodarlykill(int row);  // "K" and the row, no leading zeros
bool ErHeitiSkrad(int row);
bool ErHnitSkrad(int row);
// Creates the set when absent and adds the record under the row's key; the record.
std::shared_ptr<clsHeiti> baetaVidHeiti(int row, std::shared_ptr<clsHeiti> heiti = std::make_shared<clsHeiti>());
std::shared_ptr<clsHnit> baetaVidHnit(int row, std::shared_ptr<clsHnit> hnit = std::make_shared<clsHnit>());
// A grid row was deleted: its records go, and each record of a later row n moves from "K" & n to
// "K" & (n - 1), lowest row first, up to sidastaRod (the last row before the deletion). The name set is
// released when it is left empty.
void eydaRodarskrum(int row, int sidastaRod);

}  // namespace parcels

namespace parcels {
// The kinds of address point in code order (TegundHnits is the position): the coordinate form's kind
// list and the kind column of the parcel editor's coordinate grid.
QStringList tegundirHnita();
}  // namespace parcels
