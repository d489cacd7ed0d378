#include "timertick.h"

#include "vbtimer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <exception>

#include <gtest/gtest.h>

namespace {

// Hands the first timer event of the clock to it and drops the rest. What the tick throws (the end of
// the program) comes back to the test from here, not through the event loop.
class OneTick : public QObject {
public:
    bool eventFilter(QObject* clock, QEvent* e) override {
        if (e->type() != QEvent::Timer) return false;
        if (passed) return true;
        passed = true;
        try {
            clock->event(e);
        } catch (...) {
            thrown = std::current_exception();
        }
        return true;
    }
    bool passed = false;
    std::exception_ptr thrown;
};

}  // namespace

void tickOnce(adapters::VbTimer& timer) {
    auto* clock = timer.findChild<QTimer*>();
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(timer.Enabled()) << "a timer that is off does not tick";
    const int interval = timer.Interval();
    OneTick gate;
    clock->installEventFilter(&gate);
    timer.setInterval(1);
    while (!gate.passed) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    clock->removeEventFilter(&gate);
    timer.setInterval(interval);
    if (gate.thrown) std::rethrow_exception(gate.thrown);
}
