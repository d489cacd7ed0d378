#pragma once
// The conversions and Format patterns of the former runtime that the program's rules depend on.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace vb {

// Left/Mid/Right counted from 1; never out of range.
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
QString Mid(const QString& s, int start, int length = -1);
// The Mid statement: replaces characters in place from start, never changing the length.
void MidAssign(QString& s, int start, int length, const QString& replacement);

QString Trim(const QString& s);    // blanks (code 32) only, both ends
QString LTrim(const QString& s);
QString RTrim(const QString& s);

// The leading number of a text: blanks, tabs and line feeds skipped anywhere, "." the only decimal
// point, &H and &O prefixes; 0 when there is none.
double Val(const QString& s);

// 16-bit and 32-bit conversions with half-to-even rounding; out of range raises error 6.
int CInt(double value);
long CLng(double value);

// Date patterns: d dd (day), m mm (month, minutes after h/hh), mmm (month abbreviation), yy yyyy, h hh,
// n nn (minutes), s ss, "/" the date separator, "\x" a literal x, other characters literal.
QString Format(const QDateTime& value, const QString& pattern, const QString& dateSeparator = QStringLiteral("/"));
QString Format(const QDate& value, const QString& pattern, const QString& dateSeparator = QStringLiteral("/"));

// Numbers as the user writes them: an optional sign, digits, the group sign between digits and one
// decimal sign. IsNumeric says whether the whole text (blanks around it aside) is one; CDbl reads it.
bool IsNumeric(const QString& s, QChar decimal = QLatin1Char(','), QChar group = QLatin1Char('.'));
double CDbl(const QString& s, QChar decimal = QLatin1Char(','), QChar group = QLatin1Char('.'));   // 13 when not a number

// Dates as the user writes them: day, month and year (two digits: 1930-2029) with "/", "." or "-", then
// an optional time h:mm or h:mm:ss. CDate raises 13 when the text is not such a date.
bool IsDate(const QString& s);
QDateTime CDate(const QString& s);

// Number patterns: "0" a digit always shown, "#" a digit shown when needed, "," in the whole part turns
// grouping on, "." starts the decimals ("0" always, "#" when needed); written with the given signs.
QString Format(double value, const QString& pattern, QChar decimal = QLatin1Char(','), QChar group = QLatin1Char('.'));

QString monthAbbreviation(int month);   // the program's own Icelandic abbreviations: "jan" ... "des"

}  // namespace vb
