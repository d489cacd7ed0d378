#pragma once
// Dates as the server and the input fields hold them: "mmddyyyy" digit texts and typed day, month, year.
#include <QString>

namespace core {

QString SmidaDagsetningu(const QString& day, const QString& month, const QString& year);
QString LagaDagafjolda(const QString& date);    // an impossible day pulled back to the month's last day
QString LagaDagsetningu(const QString& date);   // "/" replaced by the date separator gDagsSkil

bool isLeapYear(int year);   // Gregorian rule

}  // namespace core
