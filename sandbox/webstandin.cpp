// A stand-in for the token service and the land-registration web API over HTTPS on 127.0.0.1, for
// the whole-session client: a token for any credential that holds a secret, one electronic document
// and any scanned document, each the same sample PDF.
//   talvorn-webstandin CERT KEY [--delay MS]     prints "Vefur=<port>" once it listens
// --delay holds each answer back MS milliseconds, as a slow service would.
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

#include <cstdio>

namespace {

QByteArray samplePdf() {
    return QByteArrayLiteral(
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 300 144]/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>endobj\n"
        "4 0 obj<</Length 44>>stream\nBT /F1 18 Tf 20 70 Td (Thinglyst skjal) Tj ET\nendstream endobj\n"
        "5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
}

// The status and body for one request.
std::pair<int, QByteArray> answer(const QByteArray& method, const QString& path, const QByteArray& headers,
                                  const QByteArray& body) {
    if (method == "POST" && path == u"/TokenSvc/Token/ClientToken") {
        if (!body.contains("secret")) return {401, "\"\""};
        return {200, "\"sandkassi-tokenid-000001\""};
    }
    if (!headers.contains("Authorization: Bearer sandkassi-tokenid-000001")) return {401, "{\"Skeyti\":\"Ekki heimilt\"}"};
    const QByteArray pdf = samplePdf().toBase64();
    if (path.startsWith(u"/client/thinglysingarkerfi/v1/district-commissioner/document/registration/"))
        return {200, "[{\"documentName\":\"Fylgiskjal\",\"documentFileGuid\":\"f0\"},"
                     "{\"documentName\":\"Innsent skjal\",\"documentFileGuid\":\"e7f0a1\"}]"};
    if (path.startsWith(u"/client/thinglysingarkerfi/v1/district-commissioner/document/find-document?documentId="))
        return {200, "{\"message\":\"OK\",\"data\":{\"documentBase64Encoded\":\"" + pdf + "\"}}"};
    if (QRegularExpression(QStringLiteral("^/client/thinglysingarclient/Skonnun/[^/]+/3$")).match(path).hasMatch())
        return {200, "{\"$type\":\"Thinglysingar.Svör.SvarPDF, Thinglysingar\",\"PDF\":{\"$value\":\"" + pdf + "\"}}"};
    return {404, "{\"Skeyti\":\"Skjal finnst ekki\"}"};
}

void serve(QSslSocket* socket, int delayMs) {
    QByteArray& in = *new QByteArray;
    QObject::connect(socket, &QSslSocket::readyRead, socket, [socket, &in, delayMs] {
        in += socket->readAll();
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = in.left(end);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        if (in.size() < end + 4 + length) return;
        const QList<QByteArray> request = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray body = in.mid(end + 4, length);
        const auto [status, reply] = answer(request.value(0), QString::fromUtf8(request.value(1)), head, body);
        std::fprintf(stderr, "%s %s -> %d\n", request.value(0).constData(), request.value(1).constData(), status);
        in.clear();
        const QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Villa") +
                               "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                               QByteArray::number(reply.size()) + "\r\nConnection: close\r\n\r\n" + reply;
        QTimer::singleShot(delayMs, socket, [socket, out] {
            socket->write(out);
            socket->disconnectFromHost();
        });
    });
    QObject::connect(socket, &QSslSocket::disconnected, socket, [socket, &in] {
        delete &in;
        socket->deleteLater();
    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int delayMs = 0;
    if (args.size() == 5 && args[3] == u"--delay") delayMs = args[4].toInt();
    else if (args.size() != 3) return 2;
    QFile certFile(QString::fromLocal8Bit(argv[1])), keyFile(QString::fromLocal8Bit(argv[2]));
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) return 2;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(&certFile, QSsl::Pem));
    config.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
    QSslServer server;
    server.setSslConfiguration(config);
    QObject::connect(&server, &QSslServer::pendingConnectionAvailable, [&server, delayMs] {
        while (server.hasPendingConnections()) serve(static_cast<QSslSocket*>(server.nextPendingConnection()), delayMs);
    });
    if (!server.listen(QHostAddress::LocalHost, 0)) return 1;
    std::printf("Vefur=%d\n", server.serverPort());
    std::fflush(stdout);
    return app.exec();
}
