#pragma once
// The properties of one merge that stay after it: kept under "K" and the property key, in the order chosen.
#include <QList>
#include <QString>

namespace properties {

struct clsfasteignsameinad {
    QString fasteignanumer;     // the property key
    bool stendureftir = false;  // the property stays after the merge
};

class Sameiningarsafn {
public:
    // A key given twice keeps the first entry.
    void Add(const clsfasteignsameinad& eign) {
        if (!contains(QStringLiteral("K") + eign.fasteignanumer)) m_eignir.append(eign);
    }
    bool contains(const QString& key) const {
        for (const clsfasteignsameinad& e : m_eignir)
            if (QStringLiteral("K") + e.fasteignanumer == key) return true;
        return false;
    }
    const QList<clsfasteignsameinad>& items() const { return m_eignir; }

private:
    QList<clsfasteignsameinad> m_eignir;
};

// True when the collection holds an entry under the key ("K" and a property key).
inline bool ErISafni(const QString& key, const Sameiningarsafn& safn) { return safn.contains(key); }

// True when the property stays after the merge.
inline bool StendurEftir(const QString& fasteign, const Sameiningarsafn& safn) {
    for (const clsfasteignsameinad& e : safn.items())
        if (e.fasteignanumer == fasteign && e.stendureftir) return true;
    return false;
}

}  // namespace properties
