/*
 * Keeps items in the order added and finds them by key or position. Two vectors hold items and
 * keys side by side, and a hash maps each key to its index from 0. Access by key goes through
 * positionOf, which answers from 1 like the public positions.
 */
#include "clsListi.h"

#include "vberror.h"

namespace core {

void colListi::Add(const clsListi& item, const QString& key) {
    if (m_keys.contains(key)) vb::raise(vb::DuplicateKey);
    // The size before the push is the new item's index, so this must come before push_back.
    m_keys.insert(key, static_cast<int>(m_items.size()));
    m_items.push_back(item);
    m_itemKeys.push_back(key);
}

clsListi& colListi::Item(const QString& key) { return m_items[positionOf(key) - 1]; }
const clsListi& colListi::Item(const QString& key) const { return m_items[positionOf(key) - 1]; }

clsListi& colListi::Item(int position) {
    if (position < 1 || position > count()) vb::raise(vb::SubscriptOutOfRange);
    return m_items[position - 1];
}

const clsListi& colListi::Item(int position) const {
    if (position < 1 || position > count()) vb::raise(vb::SubscriptOutOfRange);
    return m_items[position - 1];
}

const QString& colListi::keyAt(int position) const {
    if (position < 1 || position > count()) vb::raise(vb::SubscriptOutOfRange);
    return m_itemKeys[position - 1];
}

void colListi::Remove(const QString& key) { Remove(positionOf(key)); }

void colListi::Remove(int position) {
    if (position < 1 || position > count()) vb::raise(vb::SubscriptOutOfRange);
    m_items.erase(m_items.begin() + (position - 1));
    m_itemKeys.erase(m_itemKeys.begin() + (position - 1));
    // Erasing shifts later items down: after A leaves A, B, C, the hash still has B at 1 instead
    // of 0.
    reindex();
}

int colListi::positionOf(const QString& key) const {
    const auto it = m_keys.constFind(key);
    if (it == m_keys.constEnd()) vb::raise(vb::InvalidProcedureCall);
    return it.value() + 1;
}

void colListi::reindex() {
    m_keys.clear();
    for (size_t i = 0; i < m_itemKeys.size(); ++i) m_keys.insert(m_itemKeys[i], static_cast<int>(i));
}

}  // namespace core
