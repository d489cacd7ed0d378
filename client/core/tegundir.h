#pragma once
// Kind/value pairs in an ordered collection that may key them. The report menu gathers them while it
// builds itself and asks afterwards which kinds it met.
#include <QString>

#include <memory>
#include <vector>

namespace core {

class clsTegundir {
public:
    QString Gildi() const { return m_gildi; }
    void setGildi(const QString& value) { m_gildi = value; }
    QString tegund() const { return m_tegund; }
    void setTegund(const QString& kind) { m_tegund = kind; }

private:
    QString m_gildi;
    QString m_tegund;
};

// Positions count from 1 in the order added; keys are unique. A pair lives as long as the collection
// or a caller holds it.
class colTegundir {
public:
    using Pair = std::shared_ptr<clsTegundir>;

    // nullptr, and nothing added, when the key is already taken; an empty key adds the pair unkeyed.
    Pair Add(const QString& kind, const QString& value, const QString& key = {});
    // Raise 9 for a position out of range and 5 for a key the collection does not hold.
    Pair Item(int position) const;
    Pair Item(const QString& key) const;
    const std::vector<Pair>& allt() const { return m_pairs; }
    bool ErTil(const QString& kind) const;   // exact, case-sensitive
    int count() const { return static_cast<int>(m_pairs.size()); }
    void Remove(int position);
    void Remove(const QString& key);

private:
    int positionOf(const QString& key) const;   // 1-based; raises 5 when missing

    std::vector<Pair> m_pairs;
    std::vector<QString> m_keys;   // beside m_pairs; "" for an unkeyed pair
};

}  // namespace core
