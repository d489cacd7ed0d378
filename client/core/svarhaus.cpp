/*
 * Cuts the server's reply header into its four texts by position and reads such a text as a
 * number.
 */
#include "svarhaus.h"

#include "cp1252string.h"

#include <limits>

namespace core {
namespace {

constexpr int kWidths[4] = {2, 8, 8, 8};

}  // namespace

Svarhaus Svarhaus::fromBytes(const QByteArray& bytes) {
    QByteArray record = bytes.left(kSize);
    // Without the characters after the zero byte the record may be short; mid() past its end gives
    // empty fields.
    if (const qsizetype zero = record.indexOf('\0'); zero >= 0) record.truncate(zero);
    Svarhaus h;
    QString* fields[4] = {&h.Stada, &h.Skilakodi, &h.Fjoldi, &h.Aukasvid};
    int at = 0;
    for (int i = 0; i < 4; ++i) {
        *fields[i] = adapters::fromCp1252(record.mid(at, kWidths[i]));
        at += kWidths[i];
    }
    return h;
}

int fieldValue(const QString& field) {
    qsizetype i = 0;
    while (i < field.size() && field[i] == u' ') ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == u'-' || field[i] == u'+')) negative = field[i++] == u'-';
    long long value = 0;
    for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i) {
        value = value * 10 + (field[i].unicode() - u'0');
        // Tested after each digit, so value cannot outgrow long long; the extra 1 lets
        // "-9999999999" end at -2147483648.
        if (value > std::numeric_limits<int>::max()) {
            value = std::numeric_limits<int>::max() + (negative ? 1LL : 0LL);
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace core
