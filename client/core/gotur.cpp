/*
 * Fetches the streets of an area and keeps them in a shared collection, optionally filling a combo
 * on the way. SaekjaGotur and FyllaGotulista both empty gGotur first, send the request and pass
 * each record through readStreets to addStreet. A failed request therefore leaves the collection
 * empty, not holding the streets of the previous area.
 */
#include "gotur.h"

#include "beidni.h"
#include "requesttext.h"
#include "session.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vberror.h"
#include "wholenumber.h"

#include <QWidget>

namespace core {
namespace {

constexpr int kStreets = 852;
constexpr int kRead = 0;

bool streetRecord(QString& record) {
    // Reading ends at the first nonzero read code or at a record that begins with "&&&", which is
    // not passed on as a street.
    return getRec(record, 600) == kRead && !record.startsWith(QStringLiteral("&&&"));
}

// The client never finds its place again in a reply it left half read, so a bad record is raised only
// once the rest of the reply is read.
template <class F>
void readStreets(F&& each) {
    QString record;
    while (streetRecord(record)) {
        try {
            each(record);
        } catch (...) {
            drainReply(600);
            throw;
        }
    }
}

void addStreet(const QString& record) {
    const QString audkenni = SaekjaSvid(record, 2);
    gotuState().gGotur.Add(audkenni, wholeNumber16(SaekjaSvid(record, 3)), SaekjaSvid(record, 5),
                           gotuLykill(audkenni));
}

}  // namespace

const clsgotur& colGotur::Add(const QString& audkenni, int tegund, const QString& romversk, const QString& key) {
    // Checked before anything is appended, so a refused key leaves the two lists and the hash in
    // step.
    if (!key.isEmpty() && m_keys.contains(key)) vb::raise(vb::DuplicateKey);
    m_items.append({audkenni, tegund, romversk});
    m_itemKeys.append(key);
    if (!key.isEmpty()) m_keys.insert(key, int(m_items.size()) - 1);
    // The reference points into the vector, so a later Add or Remove can make it invalid.
    return m_items.last();
}

const clsgotur& colGotur::Item(int index) const {
    if (index < 1 || index > count()) vb::raise(vb::SubscriptOutOfRange);
    return m_items[index - 1];
}

const clsgotur& colGotur::Item(const QString& key) const {
    const auto it = m_keys.constFind(key);
    if (it == m_keys.constEnd()) vb::raise(vb::InvalidProcedureCall);
    return m_items[*it];
}

void colGotur::Remove(int index) {
    if (index < 1 || index > count()) vb::raise(vb::SubscriptOutOfRange);
    m_items.removeAt(index - 1);
    m_itemKeys.removeAt(index - 1);
    // Positions behind the removed street have shifted: with keys at 0, 1 and 2, removing the
    // first must turn 1 and 2 into 0 and 1.
    reindex();
}

void colGotur::Remove(const QString& key) {
    const auto it = m_keys.constFind(key);
    if (it == m_keys.constEnd()) vb::raise(vb::InvalidProcedureCall);
    // The hash counts from 0 and Remove(int) from 1.
    Remove(*it + 1);
}

void colGotur::reindex() {
    m_keys.clear();
    for (int i = 0; i < m_itemKeys.size(); ++i)
        if (!m_itemKeys[i].isEmpty()) m_keys.insert(m_itemKeys[i], i);
}

GotuState& gotuState() {
    static GotuState s;
    return s;
}

QString gotuLykill(const QString& audkenni) { return u'K' + audkenni; }

QString gotuHeiti(const QString& record) {
    QString heiti = SaekjaSvid(record, 4);
    const QString romversk = SaekjaSvid(record, 5);
    const QString vidbot = SaekjaSvid(record, 6);
    // Empty parts add no space: name "Gata" with "II" and "b" gives "Gata II b", with only "b" it
    // gives "Gata b".
    if (!romversk.isEmpty()) heiti += u' ' + romversk;
    if (!vidbot.isEmpty()) heiti += u' ' + vidbot;
    return heiti;
}

QString rangtSvaediTexti() { return QStringLiteral("Sveitarfélag og byggð ekki ílagi!!!"); }

void SaekjaGotur(const RequestText& texti) {
    gotuState().gGotur = colGotur();
    if (SendaBeidni(kStreets, texti, session().gBeidniFlagg) != 0) return;
    readStreets(addStreet);
}

void FyllaGotulista(QWidget& window, const RequestText& texti) {
    gotuState().gGotur = colGotur();
    auto* cboGotur = window.findChild<adapters::VbCombo*>(QStringLiteral("cboGotur"));
    if (!cboGotur) vb::raise(vb::ObjectNotSet);

    // Must be read before Clear, which drops the entries and with them the chosen identifier.
    const int chosen = cboGotur->ListIndex();
    const QString remembered = chosen >= 0 ? QString::number(cboGotur->ItemData(chosen)) : cboGotur->Tag();
    cboGotur->Clear();
    // A failed request is followed by nothing worth reading: the list stays empty.
    if (SendaBeidni(kStreets, texti, session().gBeidniFlagg) != 0) return;

    // Position counted from 1, with 0 for no match. If the third entry matches, ListCount is 3 and
    // index 2 is chosen after the whole reply has been read.
    int match = 0;
    readStreets([&](const QString& record) {
        const QString audkenni = SaekjaSvid(record, 2);
        cboGotur->AddItem(gotuHeiti(record));
        cboGotur->setItemData(cboGotur->NewIndex(), wholeNumber32(audkenni));
        addStreet(record);
        if (audkenni == remembered) match = cboGotur->ListCount();
    });
    if (match > 0) cboGotur->setListIndex(match - 1);
}

}  // namespace core
