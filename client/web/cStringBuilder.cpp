/*
 * Collects text in a buffer that may be longer than its contents: growFor lengthens it by whole
 * chunks before a write, the write then overwrites in place, and m_used marks where the text ends.
 * Insert and Remove count positions from 0, Find from 1.
 */
#include "cStringBuilder.h"

#include "vberror.h"

namespace web {

void cStringBuilder::setChunkSize(int characters) {
    if (characters < 1) vb::raise(vb::InvalidProcedureCall);
    m_chunk = characters;
}

// With chunks of 8192, an empty buffer asked for 10000 characters goes to 16384.
void cStringBuilder::growFor(int need) {
    int allocated = Capacity();
    if (need <= allocated) return;
    while (allocated < need) allocated += m_chunk;
    m_buffer.append(QString(allocated - Capacity(), u' '));
}

void cStringBuilder::setTheString(const QString& text) {
    if (text.isEmpty()) {
        Clear();
        return;
    }
    growFor(static_cast<int>(text.size()));
    m_buffer.replace(0, text.size(), text);
    m_used = static_cast<int>(text.size());
}

// Gives up the storage as well, so the next text allocates again; the chunk size stays.
void cStringBuilder::Clear() {
    m_buffer.clear();
    m_used = 0;
}

void cStringBuilder::AppendNL(const QString& text) {
    Append(text);
    Append(QStringLiteral("\r\n"));
}

void cStringBuilder::Append(const QString& text) {
    const int n = static_cast<int>(text.size());
    growFor(m_used + n);
    m_buffer.replace(m_used, n, text);
    m_used += n;
}

void cStringBuilder::Insert(int index, const QString& text) {
    if (index < 0 || index > m_used) vb::raise(vb::SubscriptOutOfRange);
    const int n = static_cast<int>(text.size());
    growFor(m_used + n);
    // Saved first because the new text overwrites it: "XY" put into "abcd" at 1 saves "bcd" and
    // gives "aXYbcd".
    const QString tail = m_buffer.mid(index, m_used - index);
    m_buffer.replace(index, n, text);
    m_buffer.replace(index + n, tail.size(), tail);
    m_used += n;
}

void cStringBuilder::Remove(int index, int count) {
    if (index < 0 || count < 0 || index > m_used || index + count > m_used) vb::raise(vb::SubscriptOutOfRange);
    const QString tail = m_buffer.mid(index + count, m_used - index - count);
    m_buffer.replace(index, tail.size(), tail);
    // Moving the tail down leaves its old end behind: taking 2 from "abcdef" at 1 gives "adefef",
    // whose last two characters are blanked here.
    m_buffer.replace(m_used - count, count, QString(count, u' '));
    m_used -= count;
}

int cStringBuilder::Find(const QString& text, int start, Compare mode) const {
    const int from = start < 1 ? 0 : start - 1;
    const auto cs = mode == Compare::Text ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const int found = static_cast<int>(m_buffer.indexOf(text, from, cs)) + 1;
    // A match is reported only while it starts before the last used character.
    return found > 0 && found < m_used ? found : 0;
}

// Leaves at most one chunk spare: with chunks of 8192, 100 characters in a buffer of 24576 bring
// it down to 8192.
void cStringBuilder::HeapMinimize() {
    int allocated = Capacity();
    if (allocated - m_used <= m_chunk) return;
    while (allocated - m_chunk - m_used > 0 && allocated - m_used > m_chunk) allocated -= m_chunk;
    m_buffer.truncate(allocated);
}

}  // namespace web
