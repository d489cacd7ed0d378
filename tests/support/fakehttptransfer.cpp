/*
 * Plays back scripted replies to HTTP requests. Execute clears the last transfer through Cancel,
 * records the request and picks the first unused reply with the same method and URL. A zero timer
 * then calls finish, which stores the outcome and emits StateChanged, after which GetChunk hands
 * out the body piece by piece.
 */
#include "fakehttptransfer.h"

#include <QTimer>
#include <QUrl>

// The reference points into m_replies: finish the chained calls on it before the next expect,
// whose append may move the elements.
FakeHttpTransfer::Reply& FakeHttpTransfer::expect(const QString& method, const QString& url) {
    Reply r;
    r.method = method;
    r.url = url;
    m_replies.append(r);
    return m_replies.last();
}

QString FakeHttpTransfer::failures() const {
    QStringList lines = m_unexpected;
    for (const Reply& r : m_replies)
        if (!r.used) lines << QStringLiteral("not requested: ") + r.method + u' ' + r.url;
    return lines.join(u'\n');
}

void FakeHttpTransfer::Cancel() {
    ++m_cancels;
    // A finish still queued for the earlier request holds the old number and returns without
    // touching the new state.
    ++m_generation;
    m_executing = false;
    m_header.clear();
    m_body.clear();
    m_read = 0;
}

void FakeHttpTransfer::Execute(const QString& url, const QString& operation, const QByteArray& data,
                               const QString& headers) {
    Cancel();
    m_code = 0;
    m_info.clear();
    m_requests.append({operation, url, data, headers});
    const QString scheme = m_protocol == icHTTPS ? QStringLiteral("https") : QStringLiteral("http");
    if (QUrl(url).scheme() != scheme || QUrl(url).host().isEmpty()) {
        m_code = adapters::kHttpWrongScheme;
        m_info = QStringLiteral("wrong scheme");
        return;
    }
    for (Reply& r : m_replies) {
        if (r.used || r.method != operation || r.url != url) continue;
        // A reply serves one request, so the same URL fetched twice needs two expect calls.
        r.used = true;
        if (r.startError) {
            m_code = r.startError;
            m_info = QStringLiteral("refused");
            return;
        }
        m_executing = true;
        const int generation = m_generation;
        if (r.stall) {
            QTimer::singleShot(0, this, [this] {
                if (stallTick) stallTick();
            });
        } else {
            // Captured by value, since the list may have been reallocated before the timer fires.
            const Reply copy = r;
            QTimer::singleShot(0, this, [this, generation, copy] { finish(generation, copy); });
        }
        return;
    }
    m_unexpected << QStringLiteral("unexpected: ") + operation + u' ' + url;
    m_code = 12007;
    m_info = QStringLiteral("no such host");
}

void FakeHttpTransfer::finish(int generation, const Reply& reply) {
    if (generation != m_generation) return;
    m_executing = false;
    if (reply.endError) {
        m_code = reply.endError;
        m_info = QStringLiteral("failed");
    } else {
        m_header = QStringLiteral("HTTP/1.1 ") + QString::number(reply.status) + u' ' + reply.reason +
                   QStringLiteral("\r\nContent-Type: application/json");
        m_body = reply.body;
        m_read = 0;
    }
    emit StateChanged();
}

QByteArray FakeHttpTransfer::GetChunk(int size, int) {
    if (m_executing || m_read >= m_body.size()) return {};
    // A body of 10 bytes read by 4 comes as 4, 4 and 2, then empty.
    const QByteArray part = m_body.mid(m_read, size);
    m_read += part.size();
    return part;
}
