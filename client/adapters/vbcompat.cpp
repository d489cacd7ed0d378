/*
 * Converts between text, numbers and dates by fixed rules, with the decimal, group and date signs
 * passed in by the caller instead of taken from the process locale. Reading and testing share one
 * path: CDbl asks IsNumeric first, and IsDate and CDate both go through readDate, so a text that
 * passes the test is also one the conversion accepts. The Format overloads go the other way and
 * build text from a pattern. Nothing is remembered between calls. Bad input gives an empty or zero
 * result in the string functions and Val, and raises an error in the C... conversions.
 */
#include "vbcompat.h"

#include "vberror.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace vb {

// The test for n <= 0 is needed because QString::left returns the whole string for a negative
// count.
QString Left(const QString& s, int n) { return n <= 0 ? QString() : s.left(n); }

QString Right(const QString& s, int n) { return n <= 0 ? QString() : s.right(n); }

// Positions count from 1, so start - 1 is the Qt index: Mid("abc", 2, 1) is "b". A negative
// length, the default, means up to the end, and a start outside the text gives an empty string.
QString Mid(const QString& s, int start, int length) {
    if (start < 1 || start > s.size()) return {};
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

void MidAssign(QString& s, int start, int length, const QString& replacement) {
    if (start < 1 || start > s.size()) return;
    // The count is the smallest of the replacement's size, the room left from start and, when it
    // is not negative, length. With "abcdef", start 5 and "XYZ" there is room for two characters,
    // so the result is "abcdXY".
    qsizetype count = std::min<qsizetype>(replacement.size(), s.size() - (start - 1));
    if (length >= 0) count = std::min<qsizetype>(count, length);
    for (qsizetype i = 0; i < count; ++i) s[start - 1 + i] = replacement[i];
}

// Compares with the blank alone, since QString::trimmed would also strip tabs and line ends that
// have to stay.
QString LTrim(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return s.mid(i);
}

QString RTrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

// Works in three steps: drop the blanks, try a radix prefix, then collect the longest decimal
// number at the front into an ASCII buffer. Reading stops quietly at the first character that does
// not fit, so "12 34kr" gives 1234.
double Val(const QString& s) {
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\n') t.append(c);

    if (t.size() >= 2 && t[0] == u'&' && (t[1].toUpper() == u'H' || t[1].toUpper() == u'O')) {
        const int base = t[1].toUpper() == u'H' ? 16 : 8;
        qint64 value = 0;
        int digits = 0;
        for (qsizetype i = 2; i < t.size(); ++i) {
            const int d = t[i].isDigit() ? t[i].digitValue() : (base == 16 && t[i].toUpper() >= u'A' && t[i].toUpper() <= u'F' ? t[i].toUpper().unicode() - 'A' + 10 : -1);
            // The first character that is no digit of the base ends the number, so "&H1G" reads as
            // 1 and "&O18" also as 1.
            if (d < 0 || d >= base) break;
            value = value * base + d;
            ++digits;
        }
        // Short hex and octal literals are 16-bit, longer ones 32-bit, both signed.
        if (value <= 0xFFFF && digits <= (base == 16 ? 4 : 6)) return double(qint16(quint16(value)));
        // The count of digits matters as well as the value: &HFFFF has four digits and becomes -1
        // above, while &H0FFFF has five and comes here as 65535. &HFFFFFFFF becomes -1 as a 32-bit
        // number.
        return double(qint32(quint32(value)));
    }

    std::string ascii;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ascii += char(t[i++].unicode());
    bool digits = false;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') { ascii += char(t[i++].unicode()); digits = true; }
    if (i < t.size() && t[i] == u'.') {
        ascii += '.';
        ++i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') { ascii += char(t[i++].unicode()); digits = true; }
    }
    // A sign or a point alone is not a number. This must come before the exponent, so that "E5"
    // gives 0.
    if (!digits) return 0;
    // D marks an exponent just as E does, and is written as "e" for from_chars. The exponent is
    // gathered apart and added only if it has digits, so "1D3" is 1000 but "1E+" stays 1.
    if (i < t.size() && (t[i].toUpper() == u'E' || t[i].toUpper() == u'D')) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+')) exponent += char(t[j++].unicode());
        bool expDigits = false;
        while (j < t.size() && t[j] >= u'0' && t[j] <= u'9') { exponent += char(t[j++].unicode()); expDigits = true; }
        if (expDigits) ascii += exponent;
    }
    // from_chars: strtod would read the decimal point of the process locale.
    double value = 0;
    const char* first = ascii.c_str();
    // from_chars accepts a leading minus but not a plus.
    if (*first == '+') ++first;
    std::from_chars(first, ascii.c_str() + ascii.size(), value);
    return value;
}

int CInt(double value) {
    const double r = std::nearbyint(value);
    // The range is tested after rounding, so 32767.4 passes and 32767.5, which rounds to 32768,
    // does not. Writing the test as a negated range also catches NaN, for which both comparisons
    // are false. It has to precede the cast, which is undefined for values that do not fit.
    if (!(r >= -32768.0 && r <= 32767.0)) raise(Overflow);
    return int(r);
}

long CLng(double value) {
    const double r = std::nearbyint(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) raise(Overflow);
    return long(r);
}

QString monthAbbreviation(int month) {
    static const char* const names[12] = {"jan", "feb", "mar", "apr", "maí", "jún",
                                          "júl", "ágú", "sep", "okt", "nóv", "des"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

// Walks the pattern once, taking each run of the same letter as one field whose length picks the
// form. For 5 March 2024, 14:07, "dd/mm/yyyy hh:mm" gives "05/03/2024 14:07": the first mm is the
// month, the second follows an hour and is the minutes.
QString Format(const QDateTime& value, const QString& pattern, const QString& dateSeparator) {
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    bool afterHour = false;  // "m" right after an hour means minutes
    qsizetype i = 0;
    // Counts how often c repeats from position i, in either case. It reads i by reference and
    // leaves it alone; each caller adds the length itself.
    const auto run = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < pattern.size() && pattern[i + n].toLower() == c) ++n;
        return n;
    };
    while (i < pattern.size()) {
        const QChar c = pattern[i].toLower();
        if (pattern[i] == u'\\') {
            if (i + 1 < pattern.size()) out += pattern[i + 1];
            // Steps over both characters. A backslash at the very end of the pattern writes
            // nothing, and i then lies past the end, which stops the loop.
            i += 2;
            continue;
        }
        if (c == u'd') {
            const qsizetype n = run(c);
            out += n >= 2 ? QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) : QString::number(date.day());
            i += n;
            afterHour = false;
        } else if (c == u'm') {
            const qsizetype n = run(c);
            // Three or more letters are the month's name even after an hour, and the flag is
            // cleared below, so a second "mm" in "hh:mm mm" is the month again.
            if (afterHour && n <= 2) {
                out += n == 2 ? QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) : QString::number(time.minute());
            } else if (n >= 3) {
                out += monthAbbreviation(date.month());
            } else {
                out += n == 2 ? QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) : QString::number(date.month());
            }
            i += n;
            afterHour = false;
        } else if (c == u'y') {
            const qsizetype n = run(c);
            out += n >= 3 ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                          : QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
            i += n;
            afterHour = false;
        } else if (c == u'h' || c == u'n' || c == u's') {
            const qsizetype n = run(c);
            const int v = c == u'h' ? time.hour() : c == u'n' ? time.minute() : time.second();
            out += n >= 2 ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : QString::number(v);
            i += n;
            // Only an hour sets the flag; minutes and seconds clear it.
            afterHour = c == u'h';
        } else if (pattern[i] == u'/') {
            out += dateSeparator;
            ++i;
        } else {
            out += pattern[i];
            // A colon keeps an hour in effect, so "hh:mm" is hours and minutes.
            if (pattern[i] != u':') afterHour = false;
            ++i;
        }
    }
    return out;
}

QString Format(const QDate& value, const QString& pattern, const QString& dateSeparator) {
    return Format(QDateTime(value, QTime(0, 0)), pattern, dateSeparator);
}

// The sign may only come first, and a group sign needs a digit on both sides and no decimal sign
// before it. Group lengths are not checked: with the default signs "1.2" passes, and CDbl reads it
// as 12. Both ",5" and "5," pass, but a sign or decimal sign alone fails for want of a digit.
bool IsNumeric(const QString& s, QChar decimal, QChar group) {
    const QString t = s.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    bool digits = false, inDecimals = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
        } else if (c == decimal && !inDecimals) {
            inDecimals = true;
        } else if (c == group && !inDecimals && digits && i + 1 < t.size() && t[i + 1].isDigit()) {
        } else {
            return false;
        }
    }
    return digits;
}

double CDbl(const QString& s, QChar decimal, QChar group) {
    if (!IsNumeric(s, decimal, group)) vb::raise(13);
    QString t = s.trimmed();
    // The group signs must go before the decimal sign is replaced. With the default signs
    // "1.234,5" becomes "1234,5" and then "1234.5"; the other way round the new point would be
    // removed too.
    t.remove(group);
    t.replace(decimal, QLatin1Char('.'));
    return t.toDouble();
}

namespace {

QDateTime readDate(const QString& s) {
    // The \2 demands the same separator twice, so "1.2/2024" does not match. A year has two or
    // four digits, and the seconds are optional within the optional time.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4}|\\d{2})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const QRegularExpressionMatch m = re.match(s);
    if (!m.hasMatch()) return {};
    int year = m.captured(4).toInt();
    // 29 becomes 2029 and 30 becomes 1930. Four-digit years are taken as written.
    if (m.captured(4).size() == 2) year += year < 30 ? 2000 : 1900;
    const QDate d(year, m.captured(3).toInt(), m.captured(1).toInt());
    const QTime t = m.captured(5).isEmpty() ? QTime(0, 0)
                                            : QTime(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt());
    // The expression checks only the shape. Dates such as 31.2.2024 and times such as 25:00 are
    // turned down here.
    if (!d.isValid() || !t.isValid()) return {};
    return QDateTime(d, t);
}

}  // namespace

bool IsDate(const QString& s) { return readDate(s).isValid(); }

QDateTime CDate(const QString& s) {
    const QDateTime d = readDate(s);
    if (!d.isValid()) vb::raise(13);
    return d;
}

// Example: 1234.5 with "#,##0.00" is first written as "1234.50", then split, grouped to "1.234"
// and joined to "1.234,50" with the default signs. In the pattern itself "," and "." keep their
// fixed meaning whatever signs are passed.
QString Format(double value, const QString& fullPattern, QChar decimal, QChar group) {
    // Literal characters in front of and after the number part are written as they stand.
    static const QString kNumberChars = QStringLiteral("#0,.");
    qsizetype first = 0, last = fullPattern.size();
    while (first < last && !kNumberChars.contains(fullPattern.at(first))) ++first;
    while (last > first && !kNumberChars.contains(fullPattern.at(last - 1))) --last;
    const QString prefix = fullPattern.left(first);
    const QString suffix = fullPattern.mid(last);
    const QString pattern = fullPattern.mid(first, last - first);
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? pattern : pattern.left(dot);
    const QString frac = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int minDec = int(frac.count(QLatin1Char('0')));
    const int maxDec = minDec + int(frac.count(QLatin1Char('#')));
    const bool grouping = whole.contains(QLatin1Char(','));
    const int minWhole = int(whole.count(QLatin1Char('0')));
    // Rounds to the most decimals the pattern allows, without the sign; zeros beyond the required
    // decimals are cut off below. With "0.0#", 2.50 becomes 2.5.
    QString shown = QString::number(std::abs(value), 'f', maxDec);
    QString intPart = shown, decPart;
    if (const int p = int(shown.indexOf(QLatin1Char('.'))); p >= 0) {
        intPart = shown.left(p);
        decPart = shown.mid(p + 1);
    }
    while (decPart.size() > minDec && decPart.endsWith(QLatin1Char('0'))) decPart.chop(1);
    // Without a "0" in the whole part a lone zero is dropped, so 0.5 with "#.##" is written ",5".
    if (intPart == QLatin1String("0") && minWhole == 0) intPart.clear();
    while (intPart.size() < minWhole) intPart.prepend(QLatin1Char('0'));
    // Goes from right to left, so an inserted sign does not shift the places still to come:
    // 1234567 gets one at 4, then at 1.
    if (grouping)
        for (int k = int(intPart.size()) - 3; k > 0; k -= 3) intPart.insert(k, group);
    QString out = intPart;
    if (!decPart.isEmpty()) out += decimal + decPart;
    // The sign is judged on the digits shown, so -0.001 with "0.00" is "0,00" and not "-0,00". The
    // minus goes after the prefix.
    const bool negative = value < 0 && (out.contains(QRegularExpression(QStringLiteral("[1-9]"))));
    return prefix + (negative ? QLatin1Char('-') + out : out) + suffix;
}
}  // namespace vb
