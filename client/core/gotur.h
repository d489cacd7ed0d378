#pragma once
// The streets (place identifiers) of one municipality and settlement, request 852: kept in the shared
// collection gGotur and shown in a window's street combo cboGotur.
#include "requesttext.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

class QWidget;

namespace core {

// One street; never changed after it is added.
struct clsgotur {
    QString audkenni;   // the identifier, a whole number as text
    int tegund = 0;     // 0 undefined, 1 street name, 2 farm name, 3 place name
    QString romversk;   // the Roman-numeral part of the name, often empty
};

// Streets in the order added, each under its key ("K" + identifier) when it has one.
class colGotur {
public:
    // A key that is already there raises 457 and adds nothing.
    const clsgotur& Add(const QString& audkenni, int tegund, const QString& romversk, const QString& key = {});
    // By position (from 1) or by key; a missing one raises 5, a position out of range 9.
    const clsgotur& Item(int index) const;
    const clsgotur& Item(const QString& key) const;
    bool contains(const QString& key) const { return m_keys.contains(key); }
    int count() const { return int(m_items.size()); }
    void Remove(int index);
    void Remove(const QString& key);

private:
    void reindex();
    QVector<clsgotur> m_items;
    QVector<QString> m_itemKeys;     // parallel to m_items, "" for none
    QHash<QString, int> m_keys;      // key -> position from 0
};

struct GotuState {
    colGotur gGotur;   // the streets of the last municipality asked for
};
GotuState& gotuState();

QString gotuLykill(const QString& audkenni);   // "K" + identifier

// Builds gGotur from request 852 with the caller's text (municipality and settlement, each with ";").
void SaekjaGotur(const RequestText& texti);

// Builds gGotur and fills the window's combo cboGotur, keeping the street chosen before (or the one
// whose identifier the combo's Tag holds). Choosing it again runs the window's own Click handling.
void FyllaGotulista(QWidget& window, const RequestText& texti);

// The refusal of an area code (municipality and settlement) that a ';' makes no area code.
QString rangtSvaediTexti();

// One street's entry text from the reply fields: name, then the Roman-numeral part and the further part.
QString gotuHeiti(const QString& record);

}  // namespace core
