#pragma once
// A scripted transfer control: each expected request (method and URL) gets its reply after the event
// loop turns once, so a wait on it ends through events, never through time. Records every request;
// failures() names requests nobody expected and expected ones that never came.
#include "httptransfer.h"

#include <QList>
#include <QStringList>

#include <functional>

class FakeHttpTransfer : public adapters::HttpTransfer {
    Q_OBJECT
public:
    struct Request {
        QString method;
        QString url;
        QByteArray data;
        QString headers;
    };
    struct Reply {
        QString method;
        QString url;
        int status = 200;
        QString reason = QStringLiteral("OK");
        QByteArray body;
        int startError = 0;     // the control refuses at once with this number
        int endError = 0;       // the transfer fails with this number
        bool stall = false;     // the transfer never ends; stallTick runs instead
        bool used = false;
        Reply& withStatus(int s, const QString& r = {}) { status = s; reason = r; return *this; }
        Reply& withBody(const QByteArray& b) { body = b; return *this; }
        Reply& stalls() { stall = true; return *this; }
        Reply& failsToStart(int code) { startError = code; return *this; }
        Reply& failsWith(int code) { endError = code; return *this; }
    };

    explicit FakeHttpTransfer(QObject* parent = nullptr) : adapters::HttpTransfer(parent) {}

    Reply& expect(const QString& method, const QString& url);
    const QList<Request>& requests() const { return m_requests; }
    QString failures() const;
    std::function<void()> stallTick;    // run from the event loop when a stalled request starts
    int cancels() const { return m_cancels; }

    void Cancel() override;
    void Execute(const QString& url, const QString& operation, const QByteArray& data, const QString& headers) override;
    int ResponseCode() const override { return m_code; }
    QString ResponseInfo() const override { return m_info; }
    bool StillExecuting() const override { return m_executing; }
    QString GetHeader() const override { return m_header; }
    QByteArray GetChunk(int size, int dataType) override;

private:
    void finish(int generation, const Reply& reply);
    QList<Reply> m_replies;
    QList<Request> m_requests;
    QStringList m_unexpected;
    bool m_executing = false;
    int m_generation = 0;
    int m_code = 0;
    QString m_info;
    QString m_header;
    QByteArray m_body;
    qsizetype m_read = 0;
    int m_cancels = 0;
};
