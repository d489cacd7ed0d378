/*
 * Turns a text field into a whole number through one shared parser, which the two public functions
 * call with the limits of their range.
 */
#include "wholenumber.h"

#include "vberror.h"

#include <limits>

namespace core {
namespace {

// Blanks around the digits and one sign are allowed; nothing else is.
qint64 wholeNumber(const QString& field, qint64 low, qint64 high) {
    const QString t = field.trimmed();
    qsizetype at = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
    if (at >= t.size()) vb::raise(vb::TypeMismatch);
    qint64 value = 0;
    for (; at < t.size(); ++at) {
        const QChar c = t[at];
        if (c < u'0' || c > u'9') vb::raise(vb::TypeMismatch);
        value = value * 10 + (c.unicode() - u'0');
        // Stops the value before it can overflow 64 bits. For 16 bits, 70000 ends here (above
        // 65535), while 40000 passes and fails the range check below.
        if (value > high - low) vb::raise(vb::Overflow);
    }
    if (t.startsWith(u'-')) value = -value;
    if (value < low || value > high) vb::raise(vb::Overflow);
    return value;
}

}  // namespace

int wholeNumber16(const QString& field) { return int(wholeNumber(field, -32768, 32767)); }

int wholeNumber32(const QString& field) {
    return int(wholeNumber(field, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace core
