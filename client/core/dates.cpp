/*
 * Builds an mmddyyyy text by laying typed parts over today's date, then pulls back a day the month
 * lacks. The day is corrected last because the limit depends on the final month and year.
 * Positions count from 1: month at 1, day at 3, year at 5.
 */
#include "dates.h"

#include "clock.h"
#include "session.h"
#include "vbcompat.h"

namespace core {
namespace {

// A typed part of one character, or of as many as the slot holds, goes in; other lengths keep today's.
void putPart(QString& date, int start, int width, const QString& typed) {
    QString part = vb::Trim(typed);
    if (width == 2 && part.size() == 1) {
        // A lone 0 becomes 01, just as 7 becomes 07.
        if (part == u"0") part = QStringLiteral("1");
        vb::MidAssign(date, start, 2, u'0' + part);
    } else if (part.size() == width) {
        vb::MidAssign(date, start, width, part);
    }
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

QString SmidaDagsetningu(const QString& day, const QString& month, const QString& year) {
    QString date = LagaDagsetningu(vb::Format(adapters::today(), QStringLiteral("mmddyyyy")));
    putPart(date, 3, 2, day);
    putPart(date, 1, 2, month);
    putPart(date, 5, 4, year);
    return LagaDagafjolda(date);
}

// For example, 02302023 becomes 02282023 and 04312024 becomes 04302024. In a leap year, 29
// February is overwritten with the same 29.
QString LagaDagafjolda(const QString& date) {
    QString out = date;
    const int day = int(vb::Val(vb::Mid(date, 3, 2)));
    const int month = int(vb::Val(vb::Mid(date, 1, 2)));
    const int year = int(vb::Val(vb::Mid(date, 5, 4)));
    const QString february = isLeapYear(year) ? QStringLiteral("29") : QStringLiteral("28");
    if (day == 31) {
        if (month == 4 || month == 6 || month == 9 || month == 11) vb::MidAssign(out, 3, 2, QStringLiteral("30"));
        else if (month == 2) vb::MidAssign(out, 3, 2, february);
    } else if ((day == 29 || day == 30) && month == 2) {
        vb::MidAssign(out, 3, 2, february);
    }
    return out;
}

QString LagaDagsetningu(const QString& date) {
    const QString& separator = session().gDagsSkil;
    // The empty test also guards separator[0] below.
    if (separator == u"/" || separator.isEmpty()) return date;
    QString out = date;
    out.replace(u'/', separator[0]);
    return out;
}

}  // namespace core
