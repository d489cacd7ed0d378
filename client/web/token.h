#pragma once
// Bearer tokens of the web calls: kept per scope for under ten clock hours, else fetched anew from the
// token service with the client credentials the register's server lends for each fetch (request 904).
// Texts that held credentials or tokens are overwritten as soon as they are used.
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace web {

struct RestProfile;

class clsJWT {
public:
    QString JWT;        // the token
    QString key;        // the scope it was fetched for
    QDateTime Sott;     // when it was fetched
};

// A keyed collection of tokens.
class colJWT {
public:
    void Clear();
    clsJWT* Add(std::shared_ptr<clsJWT> item, const QString& key);
    clsJWT* Item(const QString& key) const;     // null when not there
    clsJWT* Item(int index) const;              // 1-based; null when not there
    int count() const { return static_cast<int>(m_items.size()); }
    void Remove(const QString& key);
    void Remove(int index);

private:
    struct Entry {
        QString key;
        std::shared_ptr<clsJWT> item;
    };
    QList<Entry> m_items;
};

colJWT& gcolJWT();      // the program's one token cache; nothing empties it

// The token for the profile's scope; "" when none could be had (the reason is on the status line or shown).
QString GetAccessToken(const RestProfile& profile);
// The credential text of the set (request 904); "" after telling the user why.
QString REST_Saekja_Leyndo(const QString& name);
// Overwrites the text's characters in place, keeping its length.
void ScrubString(QString& text);
void ScrubBytes(QByteArray& bytes);

}  // namespace web
