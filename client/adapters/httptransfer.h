#pragma once
// The HTTP(S) transfer control of the main window: a request is started and returns at once, the caller
// waits while StillExecuting (StateChanged tells when that may have changed), then reads the header
// lines and the body in chunks. One transfer at a time; Cancel drops whatever runs or was read.
#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QObject>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace adapters {

class HttpTransfer : public QObject {
    Q_OBJECT
public:
    enum { icHTTP = 4, icHTTPS = 5 };
    enum { icString = 0, icByteArray = 1 };

    using QObject::QObject;
    ~HttpTransfer() override = default;

    virtual void Cancel() = 0;
    int Protocol() const { return m_protocol; }
    void setProtocol(int protocol) { m_protocol = protocol; }
    // Starts the request: headers are "Name: value" lines ended by CR LF. A URL whose scheme is not the
    // protocol's is refused (ResponseCode not 0).
    virtual void Execute(const QString& url, const QString& operation, const QByteArray& data,
                         const QString& headers) = 0;
    virtual int ResponseCode() const = 0;       // 0: no error of the transfer itself
    virtual QString ResponseInfo() const = 0;
    virtual bool StillExecuting() const = 0;
    // The reply's header lines, the status line ("HTTP/1.1 200 OK") first, separated by CR LF.
    virtual QString GetHeader() const = 0;
    // The next part of the body, at most size bytes; empty when all has been read.
    virtual QByteArray GetChunk(int size, int dataType) = 0;

signals:
    void StateChanged();

protected:
    int m_protocol = icHTTPS;
};

// The transfer over QtNetwork. Certificates are checked against the system's authorities and, when
// set, the authorities of a CA file (an installation's own).
class QtHttpTransfer : public HttpTransfer {
    Q_OBJECT
public:
    explicit QtHttpTransfer(QObject* parent = nullptr);
    ~QtHttpTransfer() override;

    bool setCaFile(const QString& path);    // false when the file holds no certificate

    void Cancel() override;
    void Execute(const QString& url, const QString& operation, const QByteArray& data,
                 const QString& headers) override;
    int ResponseCode() const override { return m_code; }
    QString ResponseInfo() const override { return m_info; }
    bool StillExecuting() const override { return m_reply != nullptr; }
    QString GetHeader() const override { return m_header; }
    QByteArray GetChunk(int size, int dataType) override;

private:
    void finished();
    QNetworkAccessManager* m_nam = nullptr;
    QNetworkReply* m_reply = nullptr;
    int m_code = 0;
    QString m_info;
    QString m_header;
    QByteArray m_body;
    qsizetype m_read = 0;
    QList<QSslCertificate> m_extraCa;
};

// The error number the transfer reports for a URL its protocol does not carry.
inline constexpr int kHttpWrongScheme = 35752;

}  // namespace adapters
