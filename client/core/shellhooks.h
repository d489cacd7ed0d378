#pragma once
// What the main window lends to the core services: its idle timer `adgerdarleysi` and its closing.
// The main window installs its own; until then the timer is a null one and closing ends the program.
#include <functional>

namespace core {

class IdleTimer {
public:
    virtual ~IdleTimer() = default;
    virtual void setEnabled(bool enabled) = 0;
};

IdleTimer& idleTimer();                     // the installed one, else one that does nothing
void installIdleTimer(IdleTimer* timer);    // nullptr restores the null one

// Every call into the connector runs inside one of these, so the timer counts only whole minutes
// without an exchange and no heartbeat starts while a reply is awaited.
class IdleTimerPause {
public:
    IdleTimerPause() { idleTimer().setEnabled(false); }
    ~IdleTimerPause() { idleTimer().setEnabled(true); }
    IdleTimerPause(const IdleTimerPause&) = delete;
    IdleTimerPause& operator=(const IdleTimerPause&) = delete;
};

// Closes the main window, whose unload handling ends the program. Without an installed closer the
// program ends at once through the program-end service.
void closeMainWindow();
void installMainWindowCloser(std::function<void()> closer);  // an empty function restores the default

}  // namespace core
