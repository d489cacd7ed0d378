#pragma once
// Fixes the program's clock for the lifetime of the object.
#include "clock.h"

class FixedClock {
public:
    explicit FixedClock(const QDateTime& at) { adapters::setClock([at] { return at; }); }
    explicit FixedClock(const QDate& day, const QTime& time = QTime(12, 0)) : FixedClock(QDateTime(day, time)) {}
    ~FixedClock() { adapters::setClock({}); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};
