/*
 * Answers requests for worksheet cells in the form of a DDE link, from a table held in memory or
 * from a workbook package read directly. The file source opens the package on first need, keeps
 * its strings and styles in one book, and parses a sheet when it is first asked for. Numbers are
 * turned into shown text while the sheet is parsed, so a request is only a lookup. A reply is
 * cells joined by tabs and ended by CR LF, which is why tabs and carriage returns inside a cell
 * are replaced before it is stored.
 */
#include "worksheetsource.h"

#include "spreadcells.h"
#include "vbcompat.h"
#include "vberror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <zip.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace adapters {

namespace {

// The sheet elements carry their relationship id in this namespace; a lookup by the bare name "id"
// would not find it.
const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
constexpr qint64 kMaxPartBytes = 256LL * 1024 * 1024;  // a part beyond this is no worksheet of ours

// Does not return, so callers go on without an else: what they tested for holds on the lines after
// the call.
[[noreturn]] void refused(const QString& why) {
    vb::raise(kLinkRefused, QStringLiteral("Foreign application won't perform DDE method or operation (%1)").arg(why));
}

}  // namespace

QString WorksheetRowSource::linkTopic(const QString& sheet) { return QStringLiteral("Excel|") + sheet; }

QString WorksheetRowSource::activateCommand(const QString& sheet) {
    return QStringLiteral("[Workbook.Activate(\"") + sheet + QStringLiteral("\")]");
}

// arg fills both places marked %1 with the row, so row 5 with lastCol 3 gives "R5C1:R5C3".
QString WorksheetRowSource::rowItem(int row, int lastCol) {
    return QStringLiteral("R%1C1:R%1C%2").arg(row).arg(lastCol);
}

// A single cell is still written as a range from itself to itself: row 5, column 3 gives
// "R5C3:R5C3".
QString WorksheetRowSource::cellItem(int row, int col) { return QStringLiteral("R%1C%2:R%1C%2").arg(row).arg(col); }

QString WorksheetRowSource::macroCommand(const QString& name) {
    return QStringLiteral("[RUN(\"") + name + QStringLiteral("\")]");
}

// ---------------------------------------------------------------------------------------------
// Fake

void FakeWorksheetSource::setRow(const QString& sheet, int row, const QStringList& cells) {
    // The row is replaced as a whole: cells left from an earlier, longer row are dropped. List
    // index 0 becomes column 1.
    auto& r = m_sheets[sheet][row];
    r.clear();
    for (qsizetype i = 0; i < cells.size(); ++i) r[int(i) + 1] = cells.at(i);
}

void FakeWorksheetSource::setCell(const QString& sheet, int row, int col, const QString& text) {
    m_sheets[sheet][row][col] = text;
}

// Checks in a fixed order: no server, unknown sheet, refused row. A row that was never set is no
// failure; it comes back as null, which the request methods turn into empty cells.
const QMap<int, QString>* FakeWorksheetSource::sheetRow(const QString& sheet, int row) {
    if (noServer) vb::raise(kLinkNoServer);
    auto s = m_sheets.find(sheet);
    if (s == m_sheets.end()) refused(sheet);
    if (refusedRows.count(row)) refused(QString::number(row));
    auto r = s->find(row);
    return r == s->end() ? nullptr : &*r;
}

void FakeWorksheetSource::activate(const QString& sheet) {
    // Logged before the checks, so a request that fails is in the log as well.
    log << linkTopic(sheet) << activateCommand(sheet);
    if (noServer) vb::raise(kLinkNoServer);
    if (!m_sheets.contains(sheet)) refused(sheet);
}

QString FakeWorksheetSource::requestCell(const QString& sheet, int row, int col) {
    log << cellItem(row, col);
    const auto* r = sheetRow(sheet, row);
    return (r ? r->value(col) : QString()) + QStringLiteral("\r\n");
}

QString FakeWorksheetSource::requestRow(const QString& sheet, int row, int lastCol) {
    log << rowItem(row, lastCol);
    const auto* r = sheetRow(sheet, row);
    QStringList cells;
    // Columns without a value still add an empty text, so the reply has lastCol cells and each
    // keeps its place: A and C filled gives "a", tab, tab, "c".
    for (int c = 1; c <= lastCol; ++c) cells << (r ? r->value(c) : QString());
    return cells.join(u'\t') + QStringLiteral("\r\n");
}

void FakeWorksheetSource::runMacro(const QString& name) {
    log << macroCommand(name);
    if (noServer) vb::raise(kLinkNoServer);
}

void FakeWorksheetSource::close() {}

// ---------------------------------------------------------------------------------------------
// Number formats

QString builtinNumberFormat(int id) {
    // A workbook refers to these formats by id alone, without storing their codes. An id with no
    // case here gives an empty code, which formatWorkbookNumber shows as a general number.
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 14: return QStringLiteral("d.m.yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("d.m.yyyy h:mm");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return {};
    }
}

namespace {

QString generalNumber(double v, QChar dec) {
    // Whole numbers are printed without exponent or decimals; the limit also keeps the cast to
    // qint64 in range. Others get up to ten significant digits, so 1234.5 with a comma as decimal
    // sign gives "1234,5".
    if (v == std::floor(v) && std::fabs(v) < 1e11) return QString::number(qint64(v));
    QString t = QString::number(v, 'g', 10);
    return t.replace(u'.', dec);
}

// Cuts a format code at its semicolons, except those inside quotes or after a backslash. Quotes
// and backslashes are kept for piecesOf to read. The result has at least one section, even for an
// empty code, so callers may take the first without asking.
QStringList splitSections(const QString& code) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"') quoted = !quoted;
        if (c == u'\\' && i + 1 < code.size()) {
            cur += c;
            cur += code.at(++i);
            continue;
        }
        if (c == u';' && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// A section as pieces: literal text, or format characters outside quotes and brackets.
struct Piece {
    bool literal;
    QString text;
};

// Splits a section so that later steps can tell a quoted letter from a format letter. Neighbours
// of the same kind are joined, which lets formatDate count a run such as "yyyy" inside one piece.
// The code 0.00" kr" becomes the format piece "0.00" and the literal " kr".
std::vector<Piece> piecesOf(const QString& section) {
    std::vector<Piece> out;
    auto add = [&](bool literal, const QString& t) {
        if (t.isEmpty()) return;
        if (!out.empty() && out.back().literal == literal) out.back().text += t;
        else out.push_back({literal, t});
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            // A quote that is never closed takes the rest of the section as literal text.
            add(true, section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1));
            i = end < 0 ? section.size() : end;
        } else if (c == u'\\' && i + 1 < section.size()) {
            add(true, QString(section.at(++i)));
        } else if (c == u'[') {
            const qsizetype end = section.indexOf(u']', i + 1);
            const QString inner = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            // elapsed hours and minutes stay codes; colours, conditions and locales are dropped
            if (!inner.isEmpty() && QStringLiteral("hHmMsS").contains(inner.at(0))) add(false, inner);
            i = end < 0 ? section.size() : end;
        } else if (c == u'_' && i + 1 < section.size()) {
            add(true, QStringLiteral(" "));  // room for the next character
            ++i;
        } else if (c == u'*' && i + 1 < section.size()) {
            ++i;  // fill character
        } else {
            add(false, QString(c));
        }
    }
    return out;
}

// The first deciding character settles it: a date or time letter makes a date, a digit placeholder
// a number. "d.m.yyyy" is decided at its d and "#,##0" at its first #. Literal pieces are passed
// over, so a quoted "m" before a 0 does not make a date.
bool isDateSection(const std::vector<Piece>& pieces) {
    for (const auto& p : pieces) {
        if (p.literal) continue;
        for (QChar c : p.text) {
            const QChar l = c.toLower();
            if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u's') return true;
            if (c == u'0' || c == u'#' || c == u'?') return false;
        }
    }
    return false;
}

constexpr double kLastSerialDate = 2958465;  // 31.12.9999, the last date a workbook shows

QString formatDate(double v, const std::vector<Piece>& pieces, bool date1904) {
    // Day 0 of the serial count. From 30.12.1899 the serial 45292 is 1.1.2024; a workbook with the
    // 1904 setting counts from 1.1.1904 instead.
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // floor and not truncation, so the time part is positive for a negative serial too: -0.25 is
    // day -1 at 18:00.
    double days = std::floor(v);
    double secs = std::round((v - days) * 86400.0);
    // Rounding can reach a full day: 0.999999 gives 86400 seconds. The day is carried here because
    // QTime would wrap to midnight without moving the date.
    if (secs >= 86400) {
        days += 1;
        secs -= 86400;
    }
    const QDateTime at(base.addDays(qint64(days)), QTime(0, 0).addSecs(int(secs)));
    const QDate d = at.date();
    const QTime t = at.time();
    bool ampm = false;
    // Looked up before anything is written, since the marker usually stands after the hour whose
    // form it changes.
    for (const auto& p : pieces)
        if (!p.literal && (p.text.contains(QStringLiteral("AM/PM"), Qt::CaseInsensitive) ||
                           p.text.contains(QStringLiteral("A/P"), Qt::CaseInsensitive)))
            ampm = true;
    static const char* const months[12] = {"janúar", "febrúar", "mars", "apríl", "maí", "júní",
                                           "júlí", "ágúst", "september", "október", "nóvember", "desember"};
    QString out;
    bool afterHour = false;
    for (size_t pi = 0; pi < pieces.size(); ++pi) {
        const Piece& p = pieces[pi];
        if (p.literal) {
            out += p.text;
            continue;
        }
        const QString& s = p.text;
        // Goes run by run: n counts how often the same letter repeats, ignoring case, and picks
        // the short, padded or named form.
        for (qsizetype i = 0; i < s.size();) {
            const QChar c = s.at(i).toLower();
            qsizetype n = 1;
            while (i + n < s.size() && s.at(i + n).toLower() == c) ++n;
            if (c == u'a' && s.mid(i, 5).compare(QStringLiteral("AM/PM"), Qt::CaseInsensitive) == 0) {
                out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                // The marker is taken whole; otherwise its M letters would be read as months or
                // minutes.
                i += 5;
                continue;
            }
            if (c == u'y') {
                out += n <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QChar(u'0')) : QString::number(d.year());
            } else if (c == u'd') {
                out += n == 1 ? QString::number(d.day())
                       : n == 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QChar(u'0'))
                                : vb::Format(d, n == 3 ? QStringLiteral("ddd") : QStringLiteral("dddd"));
            } else if (c == u'h') {
                int h = t.hour();
                // On the twelve-hour clock 0 and 12 are both written 12, and 13 becomes 1.
                if (ampm) h = h % 12 == 0 ? 12 : h % 12;
                out += n == 1 ? QString::number(h) : QStringLiteral("%1").arg(h, 2, 10, QChar(u'0'));
                // Remembered across pieces, so that an m following the hour is read as minutes
                // even when literal text stands between them.
                afterHour = true;
                i += n;
                continue;
            } else if (c == u's') {
                out += n == 1 ? QString::number(t.second()) : QStringLiteral("%1").arg(t.second(), 2, 10, QChar(u'0'));
            } else if (c == u'm') {
                // minutes right after hours or right before seconds, months otherwise
                bool minutes = afterHour;
                // What follows this run, later format pieces included, with literal text left out
                // so that its letters decide nothing.
                const QString rest = s.mid(i + n) + [&] {
                    QString more;
                    for (size_t k = pi + 1; k < pieces.size(); ++k)
                        if (!pieces[k].literal) more += pieces[k].text;
                    return more;
                }();
                for (QChar r : rest) {
                    const QChar rl = r.toLower();
                    if (rl == u's') {
                        minutes = true;
                        break;
                    }
                    // Another date letter before any s means no seconds follow directly. In
                    // "d.m.yyyy h:mm" the first m meets a y and stays a month, while the mm has
                    // the hour before it and becomes minutes.
                    if (rl == u'd' || rl == u'y' || rl == u'h' || rl == u'm') break;
                }
                // Three or more m are a month's name even next to an hour or seconds.
                if (minutes && n <= 2) {
                    out += n == 1 ? QString::number(t.minute()) : QStringLiteral("%1").arg(t.minute(), 2, 10, QChar(u'0'));
                } else if (n == 1) {
                    out += QString::number(d.month());
                } else if (n == 2) {
                    out += QStringLiteral("%1").arg(d.month(), 2, 10, QChar(u'0'));
                } else if (n == 3) {
                    out += vb::monthAbbreviation(d.month());
                } else {
                    out += QString::fromUtf8(months[d.month() - 1]);
                }
            } else {
                out += s.mid(i, n);
            }
            // Blanks and colons leave the hour in force; another format character, the minutes
            // themselves included, ends it, so a later m is judged by what follows it.
            if (c != u'h' && !s.at(i).isSpace() && c != u':') afterHour = false;
            i += n;
        }
    }
    return out;
}

// Expects bare digits, without sign or decimals. A separator goes in where the digits still to
// come are a multiple of three: "1234567" with a point gives "1.234.567".
QString groupDigits(const QString& digits, QChar sep) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += sep;
        out += digits.at(i);
    }
    return out;
}

// Sorts the section into prefix, digit pattern and suffix, then rounds the value to the pattern's
// decimals and works on the resulting text: trims or pads the digits, groups them and puts the
// texts back around them. With "#,##0.00", a comma as decimal sign and a point for groups, the
// rounded text "1234.50" becomes "1.234,50".
QString formatNumberSection(double v, const std::vector<Piece>& pieces, QChar dec, QChar grp) {
    // literal text before the first and after the last placeholder; the pattern between
    QString prefix, suffix, pattern;
    bool seenPattern = false;
    for (const auto& p : pieces) {
        if (p.literal) {
            (seenPattern ? suffix : prefix) += p.text;
            continue;
        }
        for (QChar c : p.text) {
            // E, plus and minus belong to the pattern only once it has begun; before that they are
            // ordinary text and go into the prefix.
            const bool placeholder = c == u'0' || c == u'#' || c == u'?' || c == u'.' || c == u',' ||
                                     (seenPattern && (c == u'E' || c == u'e' || c == u'+' || c == u'-'));
            if (placeholder) {
                if (!suffix.isEmpty()) {  // text between placeholders stays where it was: keep it simple
                    pattern += suffix;
                    suffix.clear();
                }
                pattern += c;
                seenPattern = true;
            } else if (c == u'%') {
                // Scaled while the pieces are read, so the rounding below works on the percentage:
                // 0.25 with "0%" is rounded as 25.
                v *= 100;
                (seenPattern ? suffix : prefix) += c;
            } else if (c == u'@') {
                (seenPattern ? suffix : prefix) += generalNumber(v, dec);
            } else {
                (seenPattern ? suffix : prefix) += c;
            }
        }
    }
    // Without a digit placeholder the texts are the whole result. For "@" the number is among them
    // already.
    if (!seenPattern) return prefix + suffix;
    const qsizetype e = pattern.indexOf(QRegularExpression(QStringLiteral("[Ee][+-]")));
    if (e >= 0) {
        const qsizetype dot = pattern.indexOf(u'.');
        // The decimals are the characters between the point and the E: "0.00E+00" has 2, so 12345
        // gives "1.23E+04" before the point is replaced.
        const int decimals = dot < 0 || dot > e ? 0 : int(e - dot - 1);
        QString t = QString::number(v, 'E', decimals);
        t.replace(u'.', dec);
        return prefix + t + suffix;
    }
    const qsizetype dot = pattern.indexOf(u'.');
    QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    // commas after the last digit scale by a thousand each
    while (intPart.endsWith(u',')) {
        intPart.chop(1);
        v /= 1000;
    }
    // Asked after the trailing commas are gone, so "0," divides by a thousand without grouping,
    // while "#,##0" groups.
    const bool grouping = intPart.contains(u',');
    // The zeros are the least number of whole digits: "000" shows 7 as "007".
    const int minInt = int(intPart.count(u'0'));
    int decimals = 0, minDecimals = 0;
    for (QChar c : fracPart) {
        if (c == u'0' || c == u'#' || c == u'?') ++decimals;
        // The last 0 among the decimals sets how many must stay; later # and ? places may be
        // trimmed. "0.0##" rounds to 3 decimals and keeps at least 1, so "2.500" ends as 2.5 with
        // the user's decimal sign.
        if (c == u'0') minDecimals = decimals;
    }
    QString plain = roundedNumber(v, decimals);
    const bool negative = plain.startsWith(u'-');
    // The sign is taken off so that padding and grouping see digits only; it returns in front of
    // the prefix at the end.
    if (negative) plain.remove(0, 1);
    const qsizetype pdot = plain.indexOf(u'.');
    QString whole = pdot < 0 ? plain : plain.left(pdot);
    QString frac = pdot < 0 ? QString() : plain.mid(pdot + 1);
    while (frac.size() > minDecimals && frac.endsWith(u'0')) frac.chop(1);
    // A whole part of 0 is left out when the code has no 0 there, so "#.00" shows a half starting
    // with the decimal sign.
    if (whole == QStringLiteral("0") && minInt == 0) whole.clear();
    while (whole.size() < minInt) whole.prepend(u'0');
    if (grouping) whole = groupDigits(whole, grp);
    QString out = whole;
    // The decimal sign depends on the code and not on the digits left: "0.##" shows 5 as "5"
    // followed by the sign.
    if (dot >= 0) out += dec + frac;
    return (negative ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

}  // namespace

// Picks the section for the value's sign, then hands it on as general number, date or number
// pattern. With "#,##0 ;(#,##0)" the value -5 takes the second section as 5 and gives "(5)". Where
// the code has no section for negative numbers, or an empty one, the first is used and the minus
// is written by the number formatting.
QString formatWorkbookNumber(double value, const QString& formatCode, QChar dec, QChar grp, bool date1904) {
    if (formatCode.isEmpty() || formatCode.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
        return generalNumber(value, dec);
    const QStringList sections = splitSections(formatCode);
    QString section = sections.first();
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        // the negative section shows the sign (or brackets) itself
        section = sections.at(1);
        value = -value;
    } else if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        // A third section is for zero alone; without one, zero goes through the first.
        section = sections.at(2);
    }
    if (section.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0) return generalNumber(value, dec);
    const auto pieces = piecesOf(section);
    if (isDateSection(pieces)) {
        // beyond the dates a workbook can show the number stays a number
        if (!std::isfinite(value) || std::fabs(value) > kLastSerialDate) return generalNumber(value, dec);
        return formatDate(value, pieces, date1904);
    }
    return formatNumberSection(value, pieces, dec, grp);
}

// ---------------------------------------------------------------------------------------------
// Workbook file

struct WorkbookFileSource::Sheet {
    // The column takes the low 20 bits, which has room for the 16384 columns of a workbook. Row 3,
    // column 2 has the key 3145730.
    QHash<qint64, QString> cells;  // row << 20 | col -> shown text
};

// What is read once for the whole workbook, with the archive kept open because sheets are read
// from it later, on demand. The book owns the archive handle.
struct WorkbookFileSource::Book {
    zip_t* zip = nullptr;
    struct Entry {
        QString name;
        QString part;
    };
    // In the order the workbook lists them; part is the sheet's path inside the package.
    std::vector<Entry> sheets;
    QString workbookPart;
    QStringList shared;
    std::vector<QString> xfFormats;  // per cell style index: its number format code
    bool date1904 = false;
    // Sheets parsed so far, by case-folded name.
    QMap<QString, std::shared_ptr<Sheet>> loaded;
    ~Book() {
        // Closes the archive without writing anything back.
        if (zip) zip_discard(zip);
    }
};

namespace {

// Reads one entry of the package whole. A missing entry is refused if required and otherwise gives
// empty bytes, which the callers read as a part with no elements. The size limit is checked twice:
// on the stated size before reading, and on the bytes as they arrive.
QByteArray readPart(zip_t* zip, const QString& name, bool required) {
    const QByteArray n = name.toUtf8();
    const zip_int64_t idx = zip_name_locate(zip, n.constData(), 0);
    if (idx < 0) {
        if (required) refused(QStringLiteral("no part ") + name);
        return {};
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, zip_uint64_t(idx), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size > zip_uint64_t(kMaxPartBytes))
        refused(QStringLiteral("part too large ") + name);
    zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(idx), 0);
    if (!f) refused(QStringLiteral("cannot open ") + name);
    QByteArray out;
    char buf[65536];
    for (;;) {
        const zip_int64_t got = zip_fread(f, buf, sizeof buf);
        if (got < 0) {
            // The entry is closed first, because refused leaves the function by raising.
            zip_fclose(f);
            refused(QStringLiteral("cannot read ") + name);
        }
        if (got == 0) break;
        out.append(buf, qsizetype(got));
        // The stated size may be absent or wrong, so the unpacked bytes are counted as well.
        if (out.size() > kMaxPartBytes) {
            zip_fclose(f);
            refused(QStringLiteral("part too large ") + name);
        }
    }
    zip_fclose(f);
    return out;
}

// Relationship id -> (type, target resolved against the part's folder).
QHash<QString, QPair<QString, QString>> readRels(zip_t* zip, const QString& part) {
    // A part's relationships lie in a "_rels" folder beside it: "xl/workbook.xml" has
    // "xl/_rels/workbook.xml.rels". An empty part name stands for the package itself and gives
    // "_rels/.rels".
    const QFileInfo fi(part);
    const QString dir = fi.path() == QStringLiteral(".") ? QString() : fi.path();
    const QString relsName = (dir.isEmpty() ? QString() : dir + u'/') + QStringLiteral("_rels/") + fi.fileName() +
                             QStringLiteral(".rels");
    QHash<QString, QPair<QString, QString>> out;
    QXmlStreamReader x(readPart(zip, relsName, false));
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != QStringLiteral("Relationship")) continue;
        const auto a = x.attributes();
        QString target = a.value(QStringLiteral("Target")).toString();
        // A leading slash counts from the package root, where entry names have none. Other targets
        // are relative to the part: "worksheets/sheet1.xml" named by "xl/workbook.xml" becomes
        // "xl/worksheets/sheet1.xml", and cleanPath resolves any "..".
        if (target.startsWith(u'/')) target = target.mid(1);
        else target = QDir::cleanPath((dir.isEmpty() ? QString() : dir + u'/') + target);
        out.insert(a.value(QStringLiteral("Id")).toString(), {a.value(QStringLiteral("Type")).toString(), target});
    }
    return out;
}

// Text of the element the reader stands on, joining the <t> texts of rich runs and leaving out
// phonetic runs.
QString richText(QXmlStreamReader& x) {
    QString out;
    // Counts open elements, starting with the one the reader stands on; at 0 its end has been read
    // and the caller can go on after it.
    int depth = 1;
    bool phonetic = false;
    while (depth > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++depth;
            if (x.name() == QStringLiteral("rPh")) phonetic = true;
            if (x.name() == QStringLiteral("t") && !phonetic) {
                out += x.readElementText(QXmlStreamReader::IncludeChildElements);
                // readElementText has consumed the end tag too, so the level counted for this
                // element is taken back here.
                --depth;
            }
        } else if (x.isEndElement()) {
            --depth;
            if (x.name() == QStringLiteral("rPh")) phonetic = false;
        }
    }
    return out;
}

constexpr int kMaxWorkbookCol = 16384;  // XFD, the last column a workbook has

// Reads a reference such as "AB12": the letters count in base 26 with A as 1, so AB is 1 * 26 + 2
// = 28, and the rest is the row. Small letters are accepted. Without letters, or without a
// positive row after them, it returns false and leaves row and col as they were.
bool cellRef(QStringView ref, int* row, int* col) {
    int c = 0, i = 0;
    for (; i < ref.size(); ++i) {
        const char16_t l = QChar::toUpper(ref.at(i).unicode());
        if (l < u'A' || l > u'Z') break;
        c = c * 26 + (l - u'A' + 1);
        if (c > kMaxWorkbookCol) return false;  // no such column; also keeps the sum from overflowing
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || c <= 0 || r <= 0) return false;
    *row = r;
    *col = c;
    return true;
}

QString cleanCell(QString t) {
    // a tab or a carriage return inside a cell would split the row
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Pairs have become one line feed above, so only single carriage returns are left; in the
    // other order a pair would turn into two line feeds.
    t.replace(u'\r', u'\n');
    t.replace(u'\t', u' ');
    return t;
}

}  // namespace

// Opens nothing. A missing or unreadable file is reported by the first call that needs the book.
WorkbookFileSource::WorkbookFileSource(QString path, QChar decimalChar, QChar groupChar)
    : m_path(std::move(path)), m_decimal(decimalChar), m_group(groupChar) {}

WorkbookFileSource::~WorkbookFileSource() = default;

// Opens the package and reads what the sheets share, once; later calls return the same book. It is
// built in a local and stored only when complete, so after a failure the archive is closed by
// Book's destructor and the next call starts afresh.
WorkbookFileSource::Book& WorkbookFileSource::book() {
    if (m_book) return *m_book;
    // A missing file raises the same error as a server that does not answer; a file that is there
    // but is no zip archive is refused below.
    if (!QFileInfo::exists(m_path)) vb::raise(kLinkNoServer);
    auto b = std::make_unique<Book>();
    int err = 0;
    b->zip = zip_open(QFile::encodeName(m_path).constData(), ZIP_RDONLY, &err);
    if (!b->zip) refused(QStringLiteral("not a workbook"));

    // The usual place, used when the package's relationships do not name a main document.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    for (const auto& [type, target] : readRels(b->zip, QString()))
        if (type.endsWith(QStringLiteral("/officeDocument"))) workbookPart = target;
    // Needed before the workbook is read: its sheet elements give only an id, and these
    // relationships turn it into a part.
    const auto rels = readRels(b->zip, workbookPart);
    b->workbookPart = workbookPart;

    QXmlStreamReader wb(readPart(b->zip, workbookPart, true));
    while (!wb.atEnd()) {
        wb.readNext();
        if (!wb.isStartElement()) continue;
        if (wb.name() == QStringLiteral("workbookPr")) {
            const QString d = wb.attributes().value(QStringLiteral("date1904")).toString();
            b->date1904 = d == QStringLiteral("1") || d == QStringLiteral("true");
        } else if (wb.name() == QStringLiteral("sheet")) {
            const auto a = wb.attributes();
            const QString id = a.value(kRelNs, QStringLiteral("id")).toString();
            // A sheet whose id has no relationship is left out, as there is no part to read it
            // from.
            if (rels.contains(id)) b->sheets.push_back({a.value(QStringLiteral("name")).toString(), rels.value(id).second});
        }
    }
    if (wb.hasError()) refused(QStringLiteral("workbook: ") + wb.errorString());

    for (const auto& [type, target] : rels) {
        // Strings and styles are optional parts: a package without them gives empty lists, and
        // numbers are then shown as general.
        if (type.endsWith(QStringLiteral("/sharedStrings"))) {
            QXmlStreamReader x(readPart(b->zip, target, false));
            while (!x.atEnd()) {
                x.readNext();
                // Cells refer to these texts by position, so an empty entry is added as well to
                // keep the numbering.
                if (x.isStartElement() && x.name() == QStringLiteral("si")) b->shared << richText(x);
            }
        } else if (type.endsWith(QStringLiteral("/styles"))) {
            QHash<int, QString> custom;
            QXmlStreamReader x(readPart(b->zip, target, false));
            // Styles hold xf elements in other lists too. Only those within cellXfs are what a
            // cell's style index counts, so others would shift it.
            bool inCellXfs = false;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement()) {
                    const auto a = x.attributes();
                    if (x.name() == QStringLiteral("numFmt")) {
                        custom.insert(a.value(QStringLiteral("numFmtId")).toInt(), a.value(QStringLiteral("formatCode")).toString());
                    } else if (x.name() == QStringLiteral("cellXfs")) {
                        inCellXfs = true;
                    } else if (inCellXfs && x.name() == QStringLiteral("xf")) {
                        const int id = a.value(QStringLiteral("numFmtId")).toInt();
                        // A code given in the file goes before the built-in one with the same id.
                        // This relies on the numFmt elements standing ahead of cellXfs, as they do
                        // in the format.
                        b->xfFormats.push_back(custom.contains(id) ? custom.value(id) : builtinNumberFormat(id));
                    }
                } else if (x.isEndElement() && x.name() == QStringLiteral("cellXfs")) {
                    inCellXfs = false;
                }
            }
        }
    }
    m_book = std::move(b);
    return *m_book;
}

QStringList WorkbookFileSource::sheetNames() {
    QStringList out;
    for (const auto& e : book().sheets) out << e.name;
    return out;
}

QString WorkbookFileSource::workbookPart() { return book().workbookPart; }

// Returns an empty text for an unknown name, where sheet raises an error. Case is ignored, so
// "data" finds "Data".
QString WorkbookFileSource::sheetPart(const QString& name) {
    for (const auto& e : book().sheets)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) return e.part;
    return {};
}

// Parses a sheet into shown texts at its first use and keeps it under its case-folded name, so
// another spelling in capitals finds the same one. The map holds a shared pointer, so the returned
// reference stays good while more sheets are loaded.
WorkbookFileSource::Sheet& WorkbookFileSource::sheet(const QString& name) {
    Book& b = book();
    const QString key = name.toCaseFolded();
    if (auto it = b.loaded.find(key); it != b.loaded.end()) return **it;
    const Book::Entry* entry = nullptr;
    for (const auto& e : b.sheets)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) entry = &e;
    if (!entry) refused(QStringLiteral("no worksheet ") + name);

    auto s = std::make_shared<Sheet>();
    QXmlStreamReader x(readPart(b.zip, entry->part, true));
    // The place of the last row and cell read, used for elements that carry no reference of their
    // own.
    int rowNo = 0, colNo = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == QStringLiteral("row")) {
            const int r = x.attributes().value(QStringLiteral("r")).toInt();
            // a row without a number follows the one before; the last int row has no next one
            rowNo = r > 0 ? r : std::min(rowNo, INT_MAX - 1) + 1;
            colNo = 0;
        } else if (x.name() == QStringLiteral("c")) {
            const auto a = x.attributes();
            int r = rowNo, c = std::min(colNo, INT_MAX - 1) + 1;
            // The cell's own reference decides its place, row included; without a usable one it
            // goes right after the cell before it.
            if (!cellRef(a.value(QStringLiteral("r")), &r, &c)) {
                r = rowNo;
                c = std::min(colNo, INT_MAX - 1) + 1;
            }
            // Counting goes on from here, so a cell without a reference after C3 lands in column
            // 4.
            colNo = c;
            const QString type = a.value(QStringLiteral("t")).toString();
            const int xf = a.value(QStringLiteral("s")).toInt();
            QString v, inlineText;
            bool hasInline = false;
            // Reads on to the cell's end tag. Each child handled below consumes its own end, so
            // its contents are not taken for cells or values.
            while (!x.atEnd()) {
                x.readNext();
                if (x.isEndElement() && x.name() == QStringLiteral("c")) break;
                if (!x.isStartElement()) continue;
                if (x.name() == QStringLiteral("v")) v = x.readElementText();
                else if (x.name() == QStringLiteral("is")) {
                    inlineText = richText(x);
                    hasInline = true;
                } else if (x.name() == QStringLiteral("f")) {
                    // The formula's text is passed over; the result saved beside it in v is what
                    // is shown.
                    x.skipCurrentElement();
                }
            }
            QString shown;
            if (type == QStringLiteral("s")) {
                bool ok = false;
                const int i = v.toInt(&ok);
                // Here v is a position in the shared strings. One that is no number or lies
                // outside the list gives an empty cell.
                shown = ok && i >= 0 && i < b.shared.size() ? b.shared.at(i) : QString();
            } else if (type == QStringLiteral("inlineStr") || hasInline) {
                shown = inlineText;
            } else if (type == QStringLiteral("str") || type == QStringLiteral("e")) {
                // A formula's text result or an error value is stored as it is to be shown.
                shown = v;
            } else if (type == QStringLiteral("b")) {
                shown = v.trimmed() == QStringLiteral("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (!v.isEmpty()) {
                double number = 0;
                bool ok = false;
                if (type == QStringLiteral("d")) {
                    const QDateTime at = QDateTime::fromString(v, Qt::ISODate);
                    const QDate base = b.date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
                    ok = at.isValid();
                    // Turned into a serial number so that it passes through the same formatting as
                    // other dates: 2024-01-01T12:00 becomes 45292.5 when counted from 1899.
                    if (ok) number = double(base.daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0;
                } else {
                    // The file writes numbers with a point whatever the user's settings, so the C
                    // locale reads them; the user's signs come in only when formatting.
                    number = QLocale::c().toDouble(v.trimmed(), &ok);
                }
                // A cell without a style attribute has index 0 and so takes the first style. An
                // index beyond the list gives an empty code, shown as general.
                const QString code = xf >= 0 && size_t(xf) < b.xfFormats.size() ? b.xfFormats[size_t(xf)] : QString();
                shown = ok ? formatWorkbookNumber(number, code, m_decimal, m_group, b.date1904) : v;
            }
            // Empty cells are not stored, since the lookup gives an empty text for a missing key
            // anyway.
            if (!shown.isEmpty()) s->cells.insert((qint64(r) << 20) | c, cleanCell(shown));
        }
    }
    // The reader also stops at broken XML, so this is asked after the loop. The sheet is refused
    // before it is kept, and a half-read one is never served later.
    if (x.hasError()) refused(name + QStringLiteral(": ") + x.errorString());
    b.loaded.insert(key, s);
    return *s;
}

QString WorkbookFileSource::cellText(Sheet& s, int row, int col) { return s.cells.value((qint64(row) << 20) | col); }

// Loads the sheet for its errors alone: an unknown or unreadable one is reported here, before any
// cell is asked for.
void WorkbookFileSource::activate(const QString& name) { sheet(name); }

QString WorkbookFileSource::requestCell(const QString& name, int row, int col) {
    return cellText(sheet(name), row, col) + QStringLiteral("\r\n");
}

// The sheet is looked up once for the whole row. Missing cells stay in the reply as empty texts,
// and a row beyond the sheet's data gives lastCol empty cells and no error.
QString WorkbookFileSource::requestRow(const QString& name, int row, int lastCol) {
    Sheet& s = sheet(name);
    QStringList cells;
    for (int c = 1; c <= lastCol; ++c) cells << cellText(s, row, c);
    return cells.join(u'\t') + QStringLiteral("\r\n");
}

void WorkbookFileSource::runMacro(const QString&) {
    // a saved file has no running program behind it: nothing is computed here
}

}  // namespace adapters
