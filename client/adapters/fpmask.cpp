/*
 * Keeps a mask, the positions of its places, and the typed characters packed from the first place
 * on, so their number is also the index of the next free place. Setting a mask, a text or a value
 * fills the characters anew, while typing and removing first ask accept whether each character
 * suits its place. Text and display are built from mask and characters on each call.
 */
#include "fpmask.h"

namespace adapters {

MaskFormat::MaskFormat(const QString& mask) { setMask(mask); }

bool MaskFormat::isPlaceholder(QChar m) {
    switch (m.unicode()) {
    case '9':
    case '#':
    case '?':
    case '&':
    case 'X':
    case 'U': return true;
    default: return false;
    }
}

QChar MaskFormat::accept(QChar placeholder, QChar c) {
    if (c.isNull() || c.category() == QChar::Other_Control) return QChar();
    switch (placeholder.unicode()) {
    case '9':
    // isDigit also takes digits of other scripts; the bound of 128 leaves only 0 to 9.
    case '#': return c.isDigit() && c.unicode() < 128 ? c : QChar();
    case '?': return c.isLetter() ? c : QChar();
    case 'U': return c.isLetter() ? c.toUpper() : QChar();
    case '&':
    case 'X': return c;
    default: return QChar();
    }
}

void MaskFormat::setMask(const QString& mask) {
    m_mask = mask;
    m_slots.clear();
    for (int i = 0; i < mask.size(); ++i)
        if (isPlaceholder(mask[i])) m_slots.append(i);
    // A copy is needed, because setValue empties m_chars before it reads its argument.
    const QString old = m_chars;
    m_chars.clear();
    setValue(old);
}

QString MaskFormat::text() const {
    if (m_chars.isEmpty()) return QString();
    // With mask 99-99 and 123 typed, the places lie at 0, 1, 3 and 4, so the last position is 3
    // and the result 12-3. A full mask runs to its end, closing literals included.
    const int lastPos = isFull() ? static_cast<int>(m_mask.size()) - 1 : m_slots[filled() - 1];
    QString out;
    int slot = 0;
    for (int p = 0; p <= lastPos; ++p) {
        if (isPlaceholder(m_mask[p]))
            out += m_chars[slot++];
        else
            out += m_mask[p];
    }
    return out;
}

QString MaskFormat::display(QChar prompt) const {
    QString out;
    int slot = 0;
    for (QChar m : m_mask) {
        if (isPlaceholder(m)) {
            out += slot < filled() ? m_chars[slot] : prompt;
            ++slot;
        } else {
            out += m;
        }
    }
    return out;
}

void MaskFormat::setText(const QString& text) {
    m_chars.clear();
    int p = 0;
    const int size = static_cast<int>(m_mask.size());
    for (QChar c : text) {
        if (p >= size) break;
        // With mask 99-99, both 12-34 and 1234 give the value 1234: the dash is matched in the
        // first, and in the second the 3 skips it and is tried at the next place.
        if (!isPlaceholder(m_mask[p])) {
            if (c == m_mask[p]) {
                ++p;
                continue;
            }
            while (p < size && !isPlaceholder(m_mask[p])) ++p;
            if (p >= size) break;
        }
        const QChar taken = accept(m_mask[p], c);
        if (taken.isNull()) continue;   // a character the place refuses is dropped, as a typed one is
        m_chars += taken;
        ++p;
    }
}

void MaskFormat::setValue(const QString& value) {
    m_chars.clear();
    for (QChar c : value) {
        // Keeps m_slots from being read past its end; a mask without places counts as full at
        // once.
        if (isFull()) break;
        const QChar taken = accept(m_mask[m_slots[filled()]], c);
        if (!taken.isNull()) m_chars += taken;
    }
}

bool MaskFormat::fitsFrom(int slot, const QString& chars) const {
    if (slot + chars.size() > slotCount()) return false;
    for (int i = 0; i < chars.size(); ++i)
        if (accept(m_mask[m_slots[slot + i]], chars[i]).isNull()) return false;
    return true;
}

bool MaskFormat::typeAt(int slot, QChar c) {
    if (slot < 0) return false;
    // A place beyond the typed ones becomes the next free one, so no gap arises.
    if (slot >= filled()) slot = filled();
    if (slot >= slotCount()) return false;
    const QChar taken = accept(m_mask[m_slots[slot]], c);
    if (taken.isNull()) return false;
    if (slot < filled())
        m_chars[slot] = taken;
    else
        m_chars += taken;
    return true;
}

bool MaskFormat::removeRange(int from, int to) {
    from = qMax(0, from);
    to = qMin(to, filled());
    if (from >= to) return false;
    const QString rest = m_chars.mid(to);
    // The characters that move must suit their new places: with mask 9?9 and 1a2, removing place 0
    // would put the a on a digit, so it is refused.
    if (!fitsFrom(from, rest)) return false;
    m_chars = m_chars.left(from) + rest;
    return true;
}

bool MaskFormat::removeAt(int slot) { return removeRange(slot, slot + 1); }

int MaskFormat::displayPosOfSlot(int slot) const {
    if (slot < 0) return 0;
    if (slot >= slotCount()) return static_cast<int>(m_mask.size());
    return m_slots[slot];
}

int MaskFormat::slotAtDisplayPos(int pos) const {
    for (int s = 0; s < slotCount(); ++s)
        if (m_slots[s] >= pos) return s;
    return slotCount();
}

int MaskFormat::caretAfter(int slot) const {
    // With mask 99-99, place 1 gives 3, past the dash.
    if (slot + 1 < slotCount()) return m_slots[slot + 1];
    return static_cast<int>(m_mask.size());
}

}  // namespace adapters
