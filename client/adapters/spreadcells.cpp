/*
 * Converts cell contents between three forms: the text a user types, the value a cell stores and
 * the text it shows, each steered by the cell's CellStyle. valueFromText takes typed input and
 * valueFromValue takes a value already in stored form; userValueAllowed then tests the result
 * against the style's limits, and textFromValue turns it back into display text. Stored values do
 * not depend on the display format: numbers use '.', full dates are yyyyMMdd and a combo box holds
 * its entry's index. The converters signal unusable input with an empty string, not an error. The
 * functions at the end convert column and row sizes, name columns and break headings into lines.
 */
#include "spreadcells.h"

#include "fpmask.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace adapters {

// The accepted numbers run from 0 to 10 with a gap at 6, so a plain range test would wrongly admit
// 6.
bool isKnownCellType(int type) {
    switch (type) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 9: case 10:
        return true;
    default:
        return false;
    }
}

CellStyle defaultCellStyle() { return CellStyle{}; }

namespace {

// 2 means upper case and 0 lower case; with any other setting the text passes through unchanged.
QString applyCase(const CellStyle& s, const QString& t) {
    if (s.charCase == 2) return t.toUpper();
    if (s.charCase == 0) return t.toLower();
    return t;
}

// Digits as QString::number writes a whole number: no sign but '-', no leading zero, no "-0" (so no
// "-0.00" either), within range.
bool canonicalWhole(QStringView t) {
    const qsizetype from = !t.isEmpty() && t.front() == u'-' ? 1 : 0;
    const qsizetype digits = t.size() - from;
    // Eighteen digits always fit a 64-bit integer, so a text accepted here needs no overflow
    // check.
    if (digits < 1 || digits > 18) return false;
    // Refuses "007" and "-0" but lets a single "0" through.
    if (t[from] == u'0' && (digits > 1 || from == 1)) return false;
    for (qsizetype i = from; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9') return false;
    return true;
}

// A number of at most 15 digits and at most `decimals` of them after the point (written `point`) rounds to
// itself: its rounded form is made by padding, without reading it as a double. False for anything else.
bool paddedDecimal(QStringView t, QChar point, int decimals, QString* out) {
    // With two decimals and ',' as the point, "12,5" becomes "12.50". "12,", ",5" and "-0,5" are
    // refused and left to the caller's slower parse. All checks come before the first append, so a
    // refusal leaves *out untouched.
    if (decimals < 0 || decimals > 15) return false;
    const qsizetype at = t.indexOf(point);
    const QStringView whole = at < 0 ? t : t.left(at);
    const QStringView frac = at < 0 ? QStringView() : t.mid(at + 1);
    // More decimals than the style keeps would need real rounding, which padding cannot do.
    if (at >= 0 && (frac.isEmpty() || frac.size() > decimals)) return false;
    // The size of the whole part includes a minus sign, so a negative number gets one digit less
    // than a positive one.
    if (!canonicalWhole(whole) || whole.size() + frac.size() > 15) return false;
    for (QChar c : frac)
        if (c < u'0' || c > u'9') return false;
    out->reserve(whole.size() + 1 + decimals);
    out->append(whole);
    if (decimals > 0) {
        out->append(u'.');
        out->append(frac);
        out->append(QString(decimals - frac.size(), QChar(u'0')));
    }
    return true;
}

// Text already in stored form returns at once; the rest goes through a 64-bit parse that
// normalises it, so " 007 " becomes "7". Fractions, overflow and stray characters give an empty
// value.
QString integerValue(const QString& text) {
    if (canonicalWhole(text)) return text;
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    return ok ? QString::number(v) : QString();
}

// A text typed in the cell's own characters: grouping and currency marks dropped, the decimal
// character read as the decimal mark.
QString floatValueFromTyped(const CellStyle& s, const QString& text) {
    // The shortcut is taken only when the two marks differ. Grouped input fails its digit check
    // and falls through to the loop below.
    if (QString plain; s.sepChar != s.decimalChar && paddedDecimal(text, s.decimalChar, s.decimals, &plain))
        return plain;
    QString t;
    for (QChar c : text) {
        if (c.isSpace()) continue;
        // A currency mark that is also the decimal character must stay, or the number would lose
        // its decimal point.
        if (s.money && c == s.currencyChar && c != s.decimalChar) continue;
        if (c == s.sepChar && s.sepChar != s.decimalChar) continue;
        // With ',' as decimal and '.' as grouping character, "1.234,5" turns into "1234.5" here. A
        // '.' that is not the grouping character is kept, and so also works as a decimal mark.
        t.append(c == s.decimalChar ? QChar(u'.') : c);
    }
    if (t.isEmpty()) return {};
    double v = 0;
    if (!parsePlainNumber(t, &v)) return {};
    return roundedNumber(v, s.decimals);
}

// Puts a separator wherever the number of digits still to come is a multiple of three: "1234567"
// gets one before the 2 and one before the 5. The input must carry no sign, which would be counted
// as a digit.
QString groupDigits(const QString& digits, QChar sep) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.append(sep);
        out.append(digits.at(i));
    }
    return out;
}

// Rounds first and formats afterwards, so a value that rounds to zero shows no minus.
QString floatText(const CellStyle& s, const QString& value) {
    double v = 0;
    if (!parsePlainNumber(value, &v)) return {};
    QString plain = roundedNumber(v, s.decimals);
    bool negative = plain.startsWith(u'-');
    // The sign is taken off before grouping and put back last, so it stands before the currency
    // mark: -1234.5 can show as "-$1,234.50".
    if (negative) plain.remove(0, 1);
    const qsizetype dot = plain.indexOf(u'.');
    QString whole = dot < 0 ? plain : plain.left(dot);
    const QString frac = dot < 0 ? QString() : plain.mid(dot + 1);
    if (s.separator) whole = groupDigits(whole, s.sepChar);
    QString out = whole;
    if (!frac.isEmpty()) out += s.decimalChar + frac;
    if (s.money) out.prepend(s.currencyChar);
    if (negative) out.prepend(u'-');
    return out;
}

// Two-digit years below 30 belong to the 2000s and the others to the 1900s: 29 is 2029, 30 is
// 1930. Dates shown without the century therefore read back unchanged only from 1930 to 2029.
int expandYear(int y, bool twoDigits) {
    if (!twoDigits) return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

// Collects the runs of digits and takes any other character as a separator, then assigns the three
// runs by the style's order. The result is yyyyMMdd, or empty when the parts do not form a real
// date, as with 31.02.2024.
QString dateValueFromTyped(const CellStyle& s, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    QStringList parts;
    QString cur;
    for (QChar c : t) {
        if (c.isDigit()) {
            cur.append(c);
        } else if (!cur.isEmpty()) {
            parts << cur;
            cur.clear();
        }
    }
    if (!cur.isEmpty()) parts << cur;
    // Format 0 is read as day, month, year, the same order dateText uses for it.
    const int order = s.dateFormat == 0 ? 1 : s.dateFormat;
    // Digits typed without separators are cut by position: "05032024" gives 05, 03, 2024, while
    // the year-first order cuts "20240305" into 2024, 03, 05. Six digits carry a two-digit year.
    if (parts.size() == 1 && (parts[0].size() == 8 || parts[0].size() == 6)) {
        const QString d = parts[0];
        const int yl = d.size() == 8 ? 4 : 2;
        if (order == 3) parts = {d.left(yl), d.mid(yl, 2), d.mid(yl + 2, 2)};
        else parts = {d.left(2), d.mid(2, 2), d.mid(4)};
    }
    if (parts.size() != 3) return {};
    int day = 0, month = 0, year = 0;
    QString ys;
    if (order == 2) {
        month = parts[0].toInt(); day = parts[1].toInt(); ys = parts[2];
    } else if (order == 3) {
        ys = parts[0]; month = parts[1].toInt(); day = parts[2].toInt();
    } else {
        day = parts[0].toInt(); month = parts[1].toInt(); ys = parts[2];
    }
    // One- or three-digit years are refused because their century cannot be told.
    if (ys.size() != 2 && ys.size() != 4) return {};
    year = expandYear(ys.toInt(), ys.size() == 2);
    const QDate date(year, month, day);
    if (!date.isValid()) return {};
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// A day and a month typed without the year ("05.03."): the cell holds the text as typed, so that the
// leave handler can complete it; a date cell never drops what the user typed before its handler sees it.
bool yearlessDate(const CellStyle& s, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || !t.at(0).isDigit()) return false;
    QStringList parts;
    QString cur;
    for (QChar c : t) {
        if (c.isDigit()) {
            cur.append(c);
        } else if (c == s.dateSeparator || c == u'.' || c == u'-' || c == u'/') {
            // A separator must follow a digit, so "05..03" is refused while the closing point of
            // "05.03." is fine.
            if (cur.isEmpty()) return false;
            parts << cur;
            cur.clear();
        } else {
            return false;
        }
    }
    if (!cur.isEmpty()) parts << cur;
    if (parts.size() != 2 || parts[0].size() > 2 || parts[1].size() > 2) return false;
    const int order = s.dateFormat == 0 ? 1 : s.dateFormat;
    // In the year-first order two numbers cannot be told from a year and a month.
    if (order == 3) return false;
    const int day = (order == 2 ? parts[1] : parts[0]).toInt();
    const int month = (order == 2 ? parts[0] : parts[1]).toInt();
    // Only the plain ranges are checked; without a year the length of February is open, and
    // "31.02." passes as well.
    return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

// Tries the stored order first, ignoring punctuation, so "2024-03-05" becomes "20240305". If the
// eight digits make no valid date that way, as in "05.03.2024", the text is read in the cell's own
// order.
QString dateValueFromValue(const CellStyle& s, const QString& value) {
    const QString t = value.trimmed();
    if (t.isEmpty()) return {};
    QString digits;
    for (QChar c : t)
        if (c.isDigit()) digits.append(c);
    if (digits.size() == 8) {
        const QDate d = QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
        if (d.isValid()) return digits;
    }
    return dateValueFromTyped(s, t);
}

QString dateText(const CellStyle& s, const QString& value) {
    const QDate d = QDate::fromString(value, QStringLiteral("yyyyMMdd"));
    // A yearless entry is stored as typed and is shown the same way; any other value that is not a
    // valid yyyyMMdd shows as empty.
    if (!d.isValid()) return yearlessDate(s, value) ? value : QString();
    const QString dd = QStringLiteral("%1").arg(d.day(), 2, 10, QChar(u'0'));
    const QString mm = QStringLiteral("%1").arg(d.month(), 2, 10, QChar(u'0'));
    const QString yy = s.century ? QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0'))
                                 : QStringLiteral("%1").arg(d.year() % 100, 2, 10, QChar(u'0'));
    // A null separator joins the parts directly, giving "05032024".
    const QString sep = s.dateSeparator.isNull() ? QString() : QString(s.dateSeparator);
    switch (s.dateFormat) {
    case 2: return mm + sep + dd + sep + yy;
    case 3: return yy + sep + mm + sep + dd;
    default: return dd + sep + mm + sep + yy;
    }
}

// "true" in any case and any nonzero number give "1", other text gives "0". Empty stays empty
// here; textFromValue and valueForReading turn it into "0".
QString checkValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return QStringLiteral("1");
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

// The match is exact, including case, and the first of equal entries wins. A text not in the list
// gives an empty value.
QString comboValueFromText(const CellStyle& s, const QString& text) {
    const qsizetype i = s.comboList.indexOf(text);
    return i < 0 ? QString() : QString::number(i);
}

}  // namespace

// Accepts plain decimal notation only: "1e5", "inf" and grouped digits are refused. On failure
// *out is left as it was.
bool parsePlainNumber(const QString& text, double* out) {
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // only digits, one sign in front, one '.'
    int dots = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit()) continue;
        // A second dot makes the count 2, fails this test and falls through to the refusal.
        if (c == u'.' && ++dots == 1) continue;
        if ((c == u'-' || c == u'+') && i == 0) continue;
        return false;
    }
    // Digits on both sides of the dot read exactly as the C locale reads them, without its
    // search for names of numbers: a fill parses a number for every cell of a column.
    const qsizetype digitsFrom = (t.at(0) == u'-' || t.at(0) == u'+') ? 1 : 0;
    const qsizetype dot = t.indexOf(u'.');
    // QChar::isDigit also accepts digits of other scripts, which would be mangled by the narrowing
    // to char below.
    const bool ascii = std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() < 128; });
    // The length limit keeps the text inside the 64-byte buffer. A lone sign, or a dot at either
    // end as in ".5", goes to the locale parse instead.
    if (ascii && t.size() < 64 && digitsFrom < t.size() && dot != digitsFrom && dot != t.size() - 1) {
        char latin[64];
        const qsizetype n = t.size() - digitsFrom;
        for (qsizetype i = 0; i < n; ++i) latin[i] = char(t.at(digitsFrom + i).unicode());
        double v = 0;
        const auto [end, ec] = std::from_chars(latin, latin + n, v);
        if (ec == std::errc() && end == latin + n && std::isfinite(v)) {
            *out = t.at(0) == u'-' ? -v : v;
            return true;
        }
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3 without decimals. The result has
// exactly the clamped number of decimals, trailing zeros included.
QString roundedNumber(double v, int decimals) {
    decimals = std::clamp(decimals, 0, 15);
    const double scale = std::pow(10.0, decimals);
    double r = 0;
    const double scaled = v * scale;
    // The tolerance grows with the number because the error of a double does. Only values close to
    // a half take the costlier way through text: 0.49999999999999994 without decimals becomes 0.5
    // at fifteen digits and so rounds to 1.
    if (const double fraction = scaled - std::floor(scaled);
        std::isfinite(scaled) && std::abs(fraction - 0.5) > std::abs(scaled) * 1e-13 + 1e-9) {
        // far from a half: the shortest form below rounds the same way
        r = std::round(scaled) / scale;
    } else {
        // the shortest form first, so 2.675 is 2.675 and not 2.67499999...
        const double exact = QString::number(v, 'g', 15).toDouble();
        r = std::round(exact * scale) / scale;
    }
    if (r == 0) r = 0;  // no "-0.00"
    return QString::number(r, 'f', decimals);
}

// Picture cells read their masks as the masked edit fields do.
QString maskTextFromValue(const QString& mask, const QString& value) {
    MaskFormat f(mask);
    f.setValue(value);
    return f.text();
}

QString maskValueFromTyped(const QString& mask, const QString& typed) {
    MaskFormat f(mask);
    f.setText(typed);
    return f.value();
}

// Turns typed text into the stored value. Range and length are not checked here; that is the task
// of userValueAllowed.
QString valueFromText(const CellStyle& s, const QString& text) {
    switch (s.type) {
    case SpreadCellType::Edit: return applyCase(s, text);
    case SpreadCellType::Integer: return integerValue(text);
    case SpreadCellType::Float: return floatValueFromTyped(s, text);
    // The yearless test must come first, since dateValueFromTyped needs three parts and would
    // return empty for "05.03.".
    case SpreadCellType::Date: return yearlessDate(s, text) ? text.trimmed() : dateValueFromTyped(s, text);
    case SpreadCellType::Pic: return s.mask.isEmpty() ? text : maskValueFromTyped(s.mask, text);
    case SpreadCellType::CheckBox: return checkValue(text);
    case SpreadCellType::ComboBox: return comboValueFromText(s, text);
    case SpreadCellType::StaticText:
    case SpreadCellType::Button:
    case SpreadCellType::Picture: return text;
    }
    return text;
}

// True means valueFromText would return this very text, so a caller can skip the conversion. False
// promises nothing: the conversion may still leave the text as it is.
bool valueIsText(const CellStyle& s, QStringView text) {
    switch (s.type) {
    case SpreadCellType::Edit: return s.charCase == 1;
    case SpreadCellType::Integer: return canonicalWhole(text);
    case SpreadCellType::Pic: return s.mask.isEmpty();
    case SpreadCellType::StaticText:
    case SpreadCellType::Button:
    case SpreadCellType::Picture: return true;
    default: return false;
    }
}

// Differs from valueFromText in three types: a float uses '.' whatever the cell's own characters
// are, a date is tried as yyyyMMdd first, and a combo box gets an index instead of an entry's
// text.
QString valueFromValue(const CellStyle& s, const QString& value) {
    switch (s.type) {
    case SpreadCellType::Float: {
        if (QString plain; paddedDecimal(value, QChar(u'.'), s.decimals, &plain)) return plain;
        QString t = value.trimmed();
        if (t.isEmpty()) return {};
        // A single comma without any point is read as the decimal mark, so "12,5" is 12.5.
        // "1,234.5" keeps its comma and is refused by the parse.
        if (!t.contains(u'.') && t.count(u',') == 1) t.replace(u',', u'.');
        double v = 0;
        return parsePlainNumber(t, &v) ? roundedNumber(v, s.decimals) : QString();
    }
    case SpreadCellType::Date: return dateValueFromValue(s, value);
    case SpreadCellType::ComboBox: {
        bool ok = false;
        const int i = value.trimmed().toInt(&ok);
        // An index outside the list is dropped to empty; a valid one is rewritten in plain form,
        // so "01" is stored as "1".
        return ok && i >= 0 && i < s.comboList.size() ? QString::number(i) : QString();
    }
    default: return valueFromText(s, value);
    }
}

QString textFromValue(const CellStyle& s, const QString& value) {
    switch (s.type) {
    case SpreadCellType::Float: return floatText(s, value);
    case SpreadCellType::Date: return dateText(s, value);
    case SpreadCellType::Pic:
        // The default text is display only: the stored value stays empty.
        if (value.isEmpty() && !s.defaultText.isEmpty()) return s.defaultText;
        return s.mask.isEmpty() ? value : maskTextFromValue(s.mask, value);
    case SpreadCellType::ComboBox: {
        bool ok = false;
        const int i = value.toInt(&ok);
        return ok && i >= 0 && i < s.comboList.size() ? s.comboList.at(i) : QString();
    }
    case SpreadCellType::CheckBox: return value.isEmpty() ? QStringLiteral("0") : value;
    default: return value;
    }
}

// A check box that was never set reads as "0", in step with what textFromValue shows for it.
QString valueForReading(const CellStyle& s, const QString& value) {
    if (s.type == SpreadCellType::CheckBox) return value.isEmpty() ? QStringLiteral("0") : value;
    return value;
}

// Expects the stored form, not the typed text. An empty value passes whatever the limits, so a
// cell can always be cleared.
bool userValueAllowed(const CellStyle& s, const QString& value) {
    if (value.isEmpty()) return true;
    switch (s.type) {
    case SpreadCellType::Edit: return value.size() <= s.maxEditLen;
    case SpreadCellType::Integer: {
        const qlonglong v = value.toLongLong();
        return v >= s.intMin && v <= s.intMax;
    }
    case SpreadCellType::Float: {
        double v = 0;
        // The small slack keeps a value equal to a limit from failing through binary rounding.
        return parsePlainNumber(value, &v) && v >= s.floatMin - 1e-9 && v <= s.floatMax + 1e-9;
    }
    case SpreadCellType::Date: {
        // Without a year there is nothing to compare with the date limits, so the entry passes.
        if (yearlessDate(s, value)) return true;
        const QDate d = QDate::fromString(value, QStringLiteral("yyyyMMdd"));
        return d.isValid() && d >= s.dateMin && d <= s.dateMax;
    }
    default: return true;
    }
}

// Judges one character without its position, so a misplaced one such as the minus in "5-3" passes
// here and is refused only when the whole text is converted.
bool typedCharAllowed(const CellStyle& s, QChar c) {
    switch (s.type) {
    case SpreadCellType::Edit:
        switch (s.charSet) {
        case 1: return c.isLetter() || c == u' ';
        case 2: return c.isLetterOrNumber() || c == u' ';
        case 3: return c.isDigit();
        default: return true;
        }
    // A minus is let in only when the cell's range reaches below zero.
    case SpreadCellType::Integer: return c.isDigit() || (c == u'-' && s.intMin < 0);
    case SpreadCellType::Float:
        return c.isDigit() || c == s.decimalChar || c == s.sepChar || (c == u'-' && s.floatMin < 0) ||
               (s.money && c == s.currencyChar);
    case SpreadCellType::Date: return c.isDigit() || c == s.dateSeparator || c == u'.' || c == u'-' || c == u'/';
    default: return true;
    }
}

// The margin is added once per column, and a width of zero or less gives 0 pixels without it. With
// 7 pixels a unit and a margin of 5, 8.43 units become 59 + 5 = 64 pixels.
int columnWidthToPixels(double units, double unitPixels, int marginPixels) {
    if (units <= 0) return 0;
    return int(std::lround(units * unitPixels)) + marginPixels;
}

// Inverse of columnWidthToPixels, rounded to hundredths: 64 pixels give 59 / 7 = 8.43 units. A
// column narrower than its margin gives 0 rather than a negative width.
double pixelsToColumnWidth(int pixels, double unitPixels, int marginPixels) {
    if (pixels <= 0 || unitPixels <= 0) return 0;
    return std::max(0.0, std::round((pixels - marginPixels) / unitPixels * 100.0) / 100.0);
}

// A point is 1/72 inch, so 15 points at 96 dpi are 20 pixels; pixelsToRowHeight turns 20 back into
// 15.
int rowHeightToPixels(double points, double dpi) {
    if (points <= 0) return 0;
    return int(std::lround(points * dpi / 72.0));
}

double pixelsToRowHeight(int pixels, double dpi) {
    if (pixels <= 0 || dpi <= 0) return 0;
    return std::round(pixels * 72.0 / dpi * 100.0) / 100.0;
}

// Letters count from 1 with no zero digit, hence the col - 1 in both steps: 26 is "Z", and 28
// gives B, then A, so "AB". Zero or a negative number gives an empty string.
QString columnLetters(int col) {
    QString out;
    while (col > 0) {
        const int r = (col - 1) % 26;
        out.prepend(QChar(u'A' + r));
        col = (col - 1) / 26;
    }
    return out;
}

// Splits at each newline or run of three or more hyphens, then fills each piece's lines word by
// word, measuring with the caller's advance function in the unit of width. A word wider than the
// line is not divided but gets a line to itself.
QStringList headingLines(const QString& text, int width, const std::function<int(const QString&)>& advance) {
    static const QRegularExpression breaks(QStringLiteral("-{3,}|\n"));
    QStringList lines;
    const QStringList pieces = text.split(breaks);
    for (qsizetype p = 0; p < pieces.size(); ++p) {
        const QString& piece = pieces[p];
        // after a break the line starts at its first word; the text's own first blanks count
        qsizetype at = 0;
        const qsizetype end = piece.size();
        QString line;
        if (p == 0) {
            while (at < end && piece[at].isSpace()) ++at;
            line = piece.left(at);
        } else {
            while (at < end && piece[at].isSpace()) ++at;
        }
        // a piece too long for one line breaks first where the design put two blanks or more
        QString whole = piece.mid(p == 0 ? 0 : at);
        while (!whole.isEmpty() && whole.back().isSpace()) whole.chop(1);
        // Trailing blanks are cut off before measuring, so they alone cannot make a piece wrap.
        const bool wraps = advance(whole) > width;
        bool started = false;
        while (at < end) {
            qsizetype gapEnd = at;
            while (gapEnd < end && piece[gapEnd].isSpace()) ++gapEnd;
            qsizetype wordEnd = gapEnd;
            while (wordEnd < end && !piece[wordEnd].isSpace()) ++wordEnd;
            if (wordEnd == gapEnd) break;   // only blanks left
            const QString gap = piece.mid(at, gapEnd - at);
            const QString word = piece.mid(gapEnd, wordEnd - gapEnd);
            const QString joined = line + gap + word;
            // With one unit per character and a width of 8, "No  of items" is too long and breaks
            // into "No" and "of items", although "No  of" would have fitted. In a piece that fits
            // as a whole the double blank stays.
            if (started && wraps && gap.size() >= 2) {
                lines << (line.trimmed().isEmpty() ? QString() : line);
                line = word;
            } else if (advance(joined) <= width || (!started && line.trimmed().isEmpty() && line.isEmpty())) {
                line = joined;
            } else {
                lines << (line.trimmed().isEmpty() ? QString() : line);
                line = word;
            }
            started = true;
            at = wordEnd;
        }
        const bool last = p == pieces.size() - 1;
        // A break at the very end adds no line, so "Name\n" gives one. An empty piece between two
        // breaks does give an empty line, and so does an entirely empty text.
        if (!started && last && p > 0) break;   // nothing after the last break
        lines << (line.trimmed().isEmpty() ? QString() : line);
    }
    return lines;
}

}  // namespace adapters
