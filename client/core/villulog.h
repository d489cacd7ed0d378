#pragma once
// The server's error log of failed take-ins and confirmations (request 738), and the list of errors that
// the web-service calls collect (`colVillur` of `clsVillur` records).
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace core {

// Shows the logged errors of key1/key2 (callers pass the parcel key, "%" and 107 or 108) in the message box.
void SaekjaVillulog(const QString& lykill1, const QString& lykill2, qint16 numer);
// The text SaekjaVillulog would show; every record read goes to the debug log as well.
QString FaVillulog(const QString& lykill1, const QString& lykill2, qint16 numer);

// One error; every property readable and writable without checks.
class clsVillur {
public:
    QString Uppruni;        // where it arose
    qint32 Villunumer = 0;  // 0 when none
    QString Villubod;       // the message
    qint32 Style = 0;       // message-box style
    QString Titill;         // message-box title
};

// An ordered keyed collection of errors: items keep the order they were added in; a key, where given,
// is unique. Indexes count from 1. A missing index raises 9, a missing key 5 and a taken key 457, as a
// collection did, and the list stays as it was.
class colVillur {
public:
    void HreinsaVillur();
    void Birtavillur() const;
    std::shared_ptr<clsVillur> Add(const QString& Villubod, qint32 Villunumer, const QString& Uppruni, qint32 Style,
                                   const QString& Titill, const QString& key = {});
    std::shared_ptr<clsVillur> Item(int index) const;
    std::shared_ptr<clsVillur> Item(const QString& key) const;
    qint32 count() const { return static_cast<qint32>(m_items.size()); }
    void Remove(int index);
    void Remove(const QString& key);

private:
    int position(const QString& key) const;   // -1 when missing
    std::vector<std::pair<QString, std::shared_ptr<clsVillur>>> m_items;
};

// The text a single error is shown with: origin, message and number on up to three lines.
QString villuTexti(const clsVillur& villa);

}  // namespace core
