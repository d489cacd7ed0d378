#pragma once
// The list item that group, link and merge procedures keep in keyed collections: a parcel key and the
// shown number, with a found/confirmed mark. A collection that may be Nothing is a ListiSafn: callers
// read nullopt as "stop", an empty collection as "nothing to do".
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace core {

class clsListi {
public:
    QString Gildi;          // the value, such as a parcel key
    QString key;            // the collection key, "K" followed by the value
    bool Stadfest = false;  // confirmed, or found
    QString birt;           // the number as shown
};

// Items in the order added, each under a unique key. Positions count from 1. A taken key raises 457, a
// missing key 5 and a position out of range 9, and the collection stays as it was.
class colListi {
public:
    void Add(const clsListi& item, const QString& key);
    bool contains(const QString& key) const { return m_keys.contains(key); }
    clsListi& Item(const QString& key);
    const clsListi& Item(const QString& key) const;
    clsListi& Item(int position);
    const clsListi& Item(int position) const;
    void Remove(const QString& key);
    void Remove(int position);
    int count() const { return static_cast<int>(m_items.size()); }
    const QString& keyAt(int position) const;   // the key an item was added under

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }

private:
    int positionOf(const QString& key) const;   // 1-based; raises 5 when missing
    void reindex();

    std::vector<clsListi> m_items;
    std::vector<QString> m_itemKeys;
    QHash<QString, int> m_keys;                 // key -> position from 0
};

using ListiSafn = std::optional<colListi>;

// The key of a parcel's item: "K" followed by the parcel key.
inline QString listaLykill(const QString& gildi) { return QStringLiteral("K") + gildi; }

}  // namespace core
