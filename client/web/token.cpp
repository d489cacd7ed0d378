/*
 * Supplies access tokens by scope, from a cache in memory or fresh from the token server.
 * GetAccessToken looks in gcolJWT first; failing that it gets the credentials through
 * REST_Saekja_Leyndo, posts them over the web window's shared transfer and stores the answer with
 * its time. Working copies of credentials and replies are overwritten with random characters after
 * use. Failure is reported to the user and returned as an empty string.
 */
#include "token.h"

#include "REST.h"
#include "bodbox.h"
#include "clock.h"
#include "formroutines.h"
#include "httptransfer.h"
#include "korvall.h"
#include "beidni.h"
#include "requesttext.h"
#include "session.h"
#include "shellhooks.h"
#include "settingsfiles.h"
#include "vbcompat.h"

#include <QRandomGenerator>

namespace web {
namespace {

constexpr int kAudkenningargogn = 904;
constexpr int kRecordSize = 512;
constexpr int kTokenWait = 15000;
constexpr int kFinishWait = 5000;
constexpr int kTokenChunk = 4196;
constexpr int kTokenHours = 10;

// Clock hours begun between two times: 10:59 and 20:00 are ten apart.
qint64 hourBoundaries(const QDateTime& from, const QDateTime& to) {
    // Cuts the minutes off and counts hours since the epoch, so the difference also holds across
    // midnight: 23:50 to 00:05 is 1.
    auto hourOf = [](const QDateTime& t) {
        return QDateTime(t.date(), QTime(t.time().hour(), 0)).toSecsSinceEpoch() / 3600;
    };
    return hourOf(to) - hourOf(from);
}

QString tokenHost() {
    const QString host = core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("Vefur"), QStringLiteral("Audkenning"));
    return host == u"unknown" ? QString() : host;
}

}  // namespace

void colJWT::Clear() { m_items.clear(); }

// Appends without looking for an existing key, and Item finds the first match, so an old entry has
// to be removed before a new one is added. The returned pointer is borrowed; the collection shares
// ownership of the item.
clsJWT* colJWT::Add(std::shared_ptr<clsJWT> item, const QString& key) {
    m_items.append({key, item});
    return item.get();
}

// Keys are compared without regard to case. An entry with an empty key can be reached by index
// alone.
clsJWT* colJWT::Item(const QString& key) const {
    for (const Entry& e : m_items)
        if (!e.key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0) return e.item.get();
    return nullptr;
}

// Indexes run from 1 to count(); anything outside gives a null pointer.
clsJWT* colJWT::Item(int index) const {
    return index >= 1 && index <= count() ? m_items.at(index - 1).item.get() : nullptr;
}

void colJWT::Remove(const QString& key) {
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (!m_items.at(i).key.isEmpty() && m_items.at(i).key.compare(key, Qt::CaseInsensitive) == 0) {
            // The token text is overwritten before the entry is dropped. The loop must end after
            // the removal, since the later entries have moved down.
            ScrubString(m_items[i].item->JWT);
            m_items.removeAt(i);
            return;
        }
}

void colJWT::Remove(int index) {
    if (index >= 1 && index <= count()) m_items.removeAt(index - 1);
}

colJWT& gcolJWT() {
    static colJWT cache;
    return cache;
}

void ScrubString(QString& text) {
    static const QString kPool = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzöéýúíóðáæþABCDEFGHIJKLMNOPQRSTUVWXYZÖÉÝÚÍÓÐÁÆÞ1234567890!#$%&/()=@€~?+*^.,:;|<>-/[]{}");
    QChar* data = text.data();   // detaches, so the scrubbed copy is this one
    // bounded(n) gives 0 to n - 1, so the index stays inside the pool; the length of the text is
    // kept.
    for (qsizetype i = 0; i < text.size(); ++i)
        data[i] = kPool.at(QRandomGenerator::global()->bounded(static_cast<int>(kPool.size())));
}

void ScrubBytes(QByteArray& bytes) {
    char* data = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) data[i] = static_cast<char>(QRandomGenerator::global()->bounded(256));
}

QString REST_Saekja_Leyndo(const QString& name) {
    core::Session& s = core::session();
    if (core::SendaBeidni(kAudkenningargogn, core::RequestText::bare({core::raw(name)}), s.gBeidniFlagg) != 0) {
        core::BirtaBodBox(QStringLiteral("Villa við að sækja Token"), 16, QStringLiteral("Villuboð"),
                          QStringLiteral("REST_Saekja_Leyndo (token)"), s.gSvarhaus.Skilakodi, QString());
        return {};
    }
    QString buffer;
    int read = 0;
    {
        // Holds the idle timer for the duration of this one read; the block ends the pause before
        // any message is shown.
        core::IdleTimerPause pause;
        read = core::lesaFR(s.gTengi, buffer, kRecordSize);
    }
    if (read >= 0) {
        const QString result = vb::Trim(buffer);
        // The result survives this even if it shares its text with the buffer, because the
        // overwriting detaches the buffer first.
        ScrubString(buffer);
        return result;
    }
    ScrubString(buffer);
    // Must come before the message box, which shows the text that this call puts into gBodTexti.
    const int code = core::bodFR(s.gBodTexti);
    core::BirtaBodBox(s.gBodTexti, 16, QStringLiteral("Villuboð"), QStringLiteral("REST_Saekja_Leyndo (token-l)"),
                      QString::number(code), QString());
    return {};
}

QString GetAccessToken(const RestProfile& profile) {
    colJWT& cache = gcolJWT();
    if (clsJWT* cached = cache.Item(profile.Scope)) {
        // Counts begun clock hours, not elapsed time: a token from 10:59 is replaced from 20:00,
        // after nine hours and a minute, and one from 10:00 at the same moment.
        if (hourBoundaries(cached->Sott, adapters::now()) < kTokenHours) return cached->JWT;
        cache.Remove(profile.Scope);
    }
    auto fresh = std::make_shared<clsJWT>();
    fresh->key = profile.Scope;

    QString credentials = REST_Saekja_Leyndo(profile.Grunnur);
    // The credentials are a JSON object left open, and this adds the scope and closes it: {"a":"b"
    // becomes {"a":"b","scope":"s"}.
    QString body = credentials + QStringLiteral(",\"scope\":\"") + profile.Scope + QStringLiteral("\"}");
    ScrubString(credentials);
    // Also catches the empty string from a failed lookup, so no request is sent without
    // credentials.
    if (!body.contains(QLatin1String("clientsecret"), Qt::CaseInsensitive) &&
        !body.contains(QLatin1String("client_secret"), Qt::CaseInsensitive)) {
        ScrubString(body);
        core::SetjaStodu(QStringLiteral("Villa við að sækja JWT tóken (Grunnurinn)"));
        return {};
    }

    adapters::HttpTransfer& inet = *webWindow().Inet1;
    inet.setProtocol(adapters::HttpTransfer::icHTTPS);
    inet.Cancel();
    QByteArray data = body.toUtf8();
    ScrubString(body);
    const QString host = tokenHost();
    inet.Execute(QStringLiteral("https://") + host + QStringLiteral("/TokenSvc/Token/ClientToken"), QStringLiteral("POST"),
                 data,
                 QStringLiteral("accept: application/json\r\nContent-Type: application/json-patch+json\r\n"));
    ScrubBytes(data);
    // An error already known after Execute skips the wait; the code is tested again below because
    // the transfer may fail while it is waited for.
    const bool ended = inet.ResponseCode() == 0 && bidaEftirFlutningi(kTokenWait);

    core::showProgress(QStringLiteral("Sækja auðkenningar tóken"));
    QString reply;
    bool whole = false;
    if (ended && inet.ResponseCode() == 0 && StatusFromHeader(inet.GetHeader()) == 200) {
        QByteArray chunk = inet.GetChunk(kTokenChunk, adapters::HttpTransfer::icString);
        reply = vb::Trim(QString::fromUtf8(chunk));
        ScrubBytes(chunk);
        // Asks for one more character: if there is one, the reply was longer than the first chunk
        // and the token would be cut short.
        whole = inet.GetChunk(1, adapters::HttpTransfer::icString).isEmpty();
    }
    // Only a whole reply that is one quoted string is a token; anything else would be sent as one.
    if (whole && reply.size() >= 2 && reply.startsWith(u'"') && reply.endsWith(u'"')) {
        // Takes off the two quotes: "abc" with them is 5 long, and mid(1, 3) leaves abc.
        fresh->JWT = reply.mid(1, reply.size() - 2);
        fresh->Sott = adapters::now();
        cache.Add(fresh, profile.Scope);
    } else {
        // Nothing is cached on failure, so the next call tries again, and the JWT of fresh stays
        // empty as the result.
        inet.Cancel();
        core::BirtaBodBox(QStringLiteral("Sambandsleysi við ID server"), 0, QString(), QString(), QString(), QString());
    }
    ScrubString(reply);
    const QString result = fresh->JWT;
    bidaEftirFlutningi(kFinishWait);
    core::SetjaStodu(QString());
    inet.Cancel();
    return result;
}

}  // namespace web
