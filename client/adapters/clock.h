#pragma once
// Now and today for the program; tests fix them.
#include <QDate>
#include <QDateTime>
#include <functional>

namespace adapters {

QDateTime now();    // local time
QDate today();

// Replaces the clock; an empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);

}  // namespace adapters
