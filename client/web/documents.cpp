/*
 * Fetches a registered document from the web API and leaves it as a PDF beside the call's log. An
 * electronic document takes two calls: the first turns a registration number into a query with the
 * file's id, the second fetches that file. A scanned one takes a single call. Each fetch parses
 * the JSON reply, decodes the Base64 member and returns a path, which OpenRegisteredDocument
 * opens; an empty path means there is nothing to open. The percent-encoding helpers at the end
 * build URL parts.
 */
#include "documents.h"

#include "JSON.h"
#include "REST.h"
#include "basRadix64.h"
#include "bodbox.h"
#include "clock.h"
#include "formroutines.h"
#include "messageservice.h"
#include "vbcompat.h"
#include "vberror.h"

namespace web {
namespace {

const QString kPdfReplyType = QStringLiteral("Thinglysingar.Svör.SvarPDF, Thinglysingar");

// Sets apart the logs of repeated calls for one document; the date is not needed, since the log
// folders are dated.
QString klukka() { return adapters::now().toString(QStringLiteral("HHmmss")); }

// Drops the five characters of ".json", so "Skjal_7_101530.json" becomes "Skjal_7_101530.PDF". Use
// it after REST_Kall, which has by then replaced the bare file name with the full path.
QString pdfPathOf(const QString& logPath) { return logPath.left(logPath.size() - 5) + QStringLiteral(".PDF"); }

std::optional<JsonValue> parseReply(const QString& reply) {
    core::showProgress(QStringLiteral("REST JSON.Parse"));
    std::optional<JsonValue> parsed = JSON::Parse(reply);
    core::showProgress(QStringLiteral("REST JSON.Parsed"));
    return parsed;
}

// A missing member falls back to an empty text, which is what the callers test for.
QString member(const JsonValue& v, const char* name) {
    QString key = QString::fromUtf8(name);
    return JSON::JsonGetString(v, key, QString());
}

// The decoded base64 text into the PDF file; false when it does not decode or cannot be written.
bool writePdf(const QString& path, const QString& base64) {
    QByteArray bytes;
    vb::Steps steps(vb::passOver);
    if (!steps.run([&] { bytes = Base64Decode(base64); })) return false;
    return writePrivateFile(path, bytes);
}

}  // namespace

void OpenRegisteredDocument(QString& skjalnr, QString& tegund) {
    QString path;
    if (!tegund.isEmpty()) {
        // The lookup's result replaces the caller's kind text. After a failed lookup it is empty,
        // and REST_Get_PDF then returns at once without a call.
        tegund = REST_Fa_skjol_thinglysingar_ID(skjalnr);
        path = REST_Get_PDF(tegund);
    } else {
        path = REST_Get_Skannad(vb::Trim(skjalnr), 3);
    }
    if (!path.isEmpty()) adapters::openFileOrSay(path);
}

QString REST_Fa_skjol_thinglysingar_ID(const QString& thinglysingarnr) {
    RestProfile profile;
    ProfileRegistrationSystem(profile);
    QString nr = thinglysingarnr;
    // A slash in the number would start a new path segment, so "12/2024" goes out as "12%2F2024";
    // in the log's file name it becomes "12_2024".
    QString path = QStringLiteral("/v1/district-commissioner/document/registration/") +
                   nr.replace(u'/', QStringLiteral("%2F"));
    QString file = QStringLiteral("INFO_") + vb::Trim(QString(thinglysingarnr).replace(u'/', u'_')) + u'_' + klukka() +
                   QStringLiteral(".json");
    int status = 0;
    const QString reply =
        REST_Kall(profile, path, QStringLiteral("REST_Fa_skjol_thinglysingar_ID"), file, status, QStringLiteral("GET"));
    const std::optional<JsonValue> parsed = parseReply(reply);
    if (!parsed) {
        core::SetjaStodu(QString());
        return {};
    }
    // The documents come as an array. An object is an answer without documents, and its Code, when
    // there is one, goes to the status text with the message.
    if (parsed->isObject()) {
        const QString code = member(*parsed, "Code");
        if (!code.isEmpty())
            core::SetjaStodu(QStringLiteral("REST_Fa_skjol_thinglysingar_ID : ") + code + QStringLiteral(": ") +
                             member(*parsed, "message"));
        else
            core::SetjaStodu(QString());
        return {};
    }
    QString result;
    for (const JsonValue& doc : parsed->elements()) {
        if (!doc.isObject()) continue;
        // The first document with this name wins, whatever its case; when none matches, the result
        // stays empty.
        if (member(doc, "documentName").compare(QStringLiteral("Innsent skjal"), Qt::CaseInsensitive) == 0) {
            result = QStringLiteral("?documentId=") + member(doc, "documentFileGuid");
            break;
        }
    }
    core::SetjaStodu(QString());
    return result;
}

QString REST_Get_PDF(const QString& query) {
    if (query.isEmpty()) return {};
    const qsizetype at = query.indexOf(QLatin1String("documentId="));
    const QString id = at < 0 ? QString() : query.mid(at + 11);
    RestProfile profile;
    ProfileRegistrationSystem(profile);
    QString path = QStringLiteral("/v1/district-commissioner/document/find-document?documentId=") + id;
    QString file = QStringLiteral("Skjal_") + id + u'_' + klukka() + QStringLiteral(".json");
    int status = 0;
    const QString reply = REST_Kall(profile, path, QStringLiteral("REST_Get_PDF"), file, status, QStringLiteral("GET"));
    const std::optional<JsonValue> parsed = parseReply(reply);
    if (!parsed || !parsed->isObject()) return {};
    // Success is read from the reply's own message, which must be "OK" in any case of letters.
    const QString message = member(*parsed, "message");
    if (message.compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0) {
        QString key = QStringLiteral("data");
        bool found = false;
        const JsonValue data = JSON::JsonGetObject(*parsed, key, found);
        // Without a data member the log itself is handed back, so the user gets to see the raw
        // reply.
        if (!found) return file;
        const QString pdf = pdfPathOf(file);
        if (!data.isObject() || !writePdf(pdf, member(data, "documentBase64Encoded"))) {
            core::SetjaStodu(QStringLiteral("Villa við að sækja PDF ") + message);
            return {};
        }
        return pdf;
    }
    core::SetjaStodu(QStringLiteral("Villa við að sækja PDF : ") + member(*parsed, "Code") + QStringLiteral(": ") +
                     message);
    core::BirtaBodBox(QStringLiteral("Villa: "), 16, QStringLiteral("Villa"), QString(), QString(), QString());
    return {};
}

QString REST_Get_Skannad(const QString& skjalnr, int tegund) {
    RestProfile profile;
    ProfileDocumentClient(profile);
    QString path;
    vb::Steps steps(vb::passOver);
    // PercentEncodeUtf8 raises an error for a character it cannot encode; the step catches it, and
    // the function ends before any call is sent.
    if (!steps.run([&] {
            path = QStringLiteral("/Skonnun/") + PercentEncodeUtf8(skjalnr) + u'/' + QString::number(tegund);
        }))
        return {};
    QString file = QStringLiteral("Skjal_") + QString(skjalnr).replace(u'/', u'_') + u'_' + klukka() +
                   QStringLiteral(".json");
    int status = 0;
    const QString reply =
        REST_Kall(profile, path, QStringLiteral("REST_Get_Skannad"), file, status, QStringLiteral("GET"));
    // Checked before parsing, as the body of a failed call need not be JSON.
    if (status != 200) {
        ShowRestError(status, reply, QStringLiteral("REST_Get_Skannad"));
        return {};
    }
    const std::optional<JsonValue> parsed = parseReply(reply);
    if (!parsed || !parsed->isObject()) return {};
    QString key = QStringLiteral("PDF");
    bool found = false;
    const JsonValue pdfMember = JSON::JsonGetObject(*parsed, key, found);
    // Both the reply's type name and the PDF member must fit before anything is decoded; otherwise
    // the path of the log is returned.
    if (member(*parsed, "$type").compare(kPdfReplyType, Qt::CaseInsensitive) != 0 || !found) return file;
    const QString pdf = pdfPathOf(file);
    if (!pdfMember.isObject() || !writePdf(pdf, member(pdfMember, "$value"))) return {};
    return pdf;
}

// Letters and digits of ASCII stay, everything else becomes the %XX of its UTF-8 bytes. "ð" is
// 240: 192 + 3 = 195 and 128 + 48 = 176, so "%C3%B0". "€" is 8364 and takes three bytes,
// "%E2%82%AC".
QString PercentEncodeUtf8(const QString& text) {
    QString out;
    auto put = [&out](int byte) {
        const QChar c(byte);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
            out += c;
        else
            out += u'%' + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    };
    for (QChar ch : text) {
        const int code = ch.unicode();
        // The range refused here includes the surrogate halves, which would not be valid UTF-8 if
        // encoded one by one.
        if (code >= 32768) vb::raise(vb::SubscriptOutOfRange);
        if (code < 128) {
            put(code);
        } else if (code < 2048) {
            put(192 + (code / 64) % 32);
            put(128 + code % 64);
        } else {
            put(224 + (code / 4096) % 16);
            put(128 + (code / 64) % 64);
            put(128 + code % 64);
        }
    }
    return out;
}

bool IsPlainUrlChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '+' || u == '-';
}

// Differs from PercentEncodeUtf8 in leaving "+" and "-" as they are. Digits fail IsPlainUrlChar
// but still come through unchanged, because PercentEncodeUtf8 keeps them.
QString UrlEncode(const QString& text) {
    QString out;
    for (QChar c : text) out += IsPlainUrlChar(c) ? QString(c) : PercentEncodeUtf8(QString(c));
    return out;
}

}  // namespace web
