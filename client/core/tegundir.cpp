/*
 * Keeps the pairs and their keys in two vectors where the same index means the same entry, so Add
 * and Remove change both together. Key lookups go through positionOf, which turns a key into the
 * 1-based position.
 */
#include "tegundir.h"

#include "vberror.h"

#include <algorithm>

namespace core {

colTegundir::Pair colTegundir::Add(const QString& kind, const QString& value, const QString& key) {
    if (!key.isEmpty() && std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end()) return nullptr;
    auto pair = std::make_shared<clsTegundir>();
    pair->setTegund(kind);
    pair->setGildi(value);
    m_pairs.push_back(pair);
    m_keys.push_back(key);
    return pair;
}

colTegundir::Pair colTegundir::Item(int position) const {
    if (position < 1 || position > count()) vb::raise(vb::SubscriptOutOfRange);
    return m_pairs[position - 1];
}

colTegundir::Pair colTegundir::Item(const QString& key) const { return m_pairs[positionOf(key) - 1]; }

bool colTegundir::ErTil(const QString& kind) const {
    for (const Pair& pair : m_pairs)
        if (pair && pair->tegund() == kind) return true;
    return false;
}

void colTegundir::Remove(int position) {
    if (position < 1 || position > count()) vb::raise(vb::SubscriptOutOfRange);
    m_pairs.erase(m_pairs.begin() + (position - 1));
    // The key goes with its pair, or the later keys would name the wrong pairs.
    m_keys.erase(m_keys.begin() + (position - 1));
}

void colTegundir::Remove(const QString& key) { Remove(positionOf(key)); }

int colTegundir::positionOf(const QString& key) const {
    // An empty key marks an unkeyed pair, so it is not searched for; it would find the first
    // unkeyed one.
    if (!key.isEmpty())
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (m_keys[i] == key) return static_cast<int>(i) + 1;
    vb::raise(vb::InvalidProcedureCall);
}

}  // namespace core
