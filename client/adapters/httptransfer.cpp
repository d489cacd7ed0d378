/*
 * Runs one request at a time over QtNetwork and holds its header and body until the next Execute
 * or Cancel. A non-null m_reply means a request is running; finished clears it, stores the outcome
 * and then emits StateChanged, after which GetChunk hands out the body. A refused URL ends inside
 * Execute, with the code set and no signal.
 */
#include "httptransfer.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

namespace adapters {
namespace {

// Errors that mean the transfer failed, as opposed to an HTTP status the server answered with.
bool transportError(QNetworkReply::NetworkError e) {
    const int n = static_cast<int>(e);
    // Qt numbers content errors in the 200s and server errors from 400, and these stand for HTTP
    // statuses: a 404 is error 203, so no transport error.
    return n != 0 && (n < 200 || (n >= 300 && n < 400));
}

}  // namespace

QtHttpTransfer::QtHttpTransfer(QObject* parent) : HttpTransfer(parent), m_nam(new QNetworkAccessManager(this)) {
    // A redirect is not followed; the caller gets its status and headers.
    m_nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QtHttpTransfer::~QtHttpTransfer() { Cancel(); }

bool QtHttpTransfer::setCaFile(const QString& path) {
    // Replaces the earlier list even when nothing is read, so after a false only the default
    // authorities apply.
    m_extraCa = QSslCertificate::fromPath(path, QSsl::Pem);
    return !m_extraCa.isEmpty();
}

void QtHttpTransfer::Cancel() {
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        // abort emits finished; with m_reply cleared and the connection gone, a cancelled request
        // stores nothing and raises no StateChanged.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_body.clear();
    m_read = 0;
    m_header.clear();
}

void QtHttpTransfer::Execute(const QString& url, const QString& operation, const QByteArray& data,
                             const QString& headers) {
    Cancel();
    m_code = 0;
    m_info.clear();
    const QUrl target(url);
    const QString scheme = m_protocol == icHTTPS ? QStringLiteral("https") : QStringLiteral("http");
    if (!target.isValid() || target.scheme().compare(scheme, Qt::CaseInsensitive) != 0 || target.host().isEmpty()) {
        m_code = kHttpWrongScheme;
        m_info = QStringLiteral("Ógild slóð fyrir samskiptaháttinn");
        return;
    }
    QNetworkRequest request(target);
    request.setTransferTimeout(0);
    if (!m_extraCa.isEmpty()) {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificates(m_extraCa);
        request.setSslConfiguration(config);
    }
    for (const QString& line : headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // Split at the first colon only, so Host: a:8080 keeps a:8080 as its value.
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0) continue;
        request.setRawHeader(line.left(colon).trimmed().toLatin1(), line.mid(colon + 1).trimmed().toUtf8());
    }
    m_reply = m_nam->sendCustomRequest(request, operation.toLatin1(), data);
    connect(m_reply, &QNetworkReply::finished, this, &QtHttpTransfer::finished);
}

void QtHttpTransfer::finished() {
    QNetworkReply* reply = m_reply;
    if (!reply) return;
    // Cleared before the signal, so a listener sees the transfer as over and can start the next
    // one from its slot.
    m_reply = nullptr;
    if (transportError(reply->error())) {
        m_code = static_cast<int>(reply->error());
        m_info = reply->errorString();
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        QStringList lines;
        lines << QStringLiteral("HTTP/1.1 ") + QString::number(status.toInt()) + u' ' +
                     reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        for (const auto& [name, value] : reply->rawHeaderPairs())
            lines << QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromLatin1(value);
        m_header = lines.join(QStringLiteral("\r\n"));
    }
    m_body = reply->readAll();
    m_read = 0;
    reply->deleteLater();
    emit StateChanged();
}

QByteArray QtHttpTransfer::GetChunk(int size, int) {
    // Empty also while the request runs, so StillExecuting has to be asked first. A body of 10
    // bytes read by 4 gives 4, 4, 2 and then nothing.
    if (m_reply || size <= 0 || m_read >= m_body.size()) return {};
    const QByteArray part = m_body.mid(m_read, size);
    m_read += part.size();
    return part;
}

}  // namespace adapters
