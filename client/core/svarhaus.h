#pragma once
// The reply header of one exchange with the server, as the connector fills it: four fixed-width texts.
#include <QByteArray>
#include <QString>

namespace core {

struct Svarhaus {
    QString Stada;      // 2 characters: an answer value, "00" on a plain success, "-1" after a failed exchange
    QString Skilakodi;  // 8 characters: the return code, 0 success
    QString Fjoldi;     // 8 characters
    QString Aukasvid;   // 8 characters

    static constexpr int kSize = 26;

    // The 26 bytes of the record; a zero byte ends it, so after a failed exchange ("-1" and a zero byte)
    // every field but Stada is empty.
    static Svarhaus fromBytes(const QByteArray& bytes);
    static Svarhaus failed() { return {QStringLiteral("-1"), {}, {}, {}}; }  // as a failed exchange leaves it
    // True when no reply header came (the exchange failed or the request was not sent): nothing follows.
    bool noReply() const { return Skilakodi.isEmpty() && Fjoldi.isEmpty() && Aukasvid.isEmpty(); }
};

// The numeric value of a header field: leading blanks skipped, an optional sign, then digits up to the first
// other character; no digits give 0. Values beyond the int range saturate.
int fieldValue(const QString& field);

// The return code of a header (the numeric value of Skilakodi).
inline int returnCode(const Svarhaus& header) { return fieldValue(header.Skilakodi); }

}  // namespace core
