#pragma once
// The one gate of the clerk's input: every press, key, wheel turn and close box is judged here, before
// Qt hands the focus or any window sees it. While a command runs the program is busy as a whole: no
// input acts on any window, but the dialogs the running command waits on, which take their answers, and
// the busy window's way out, which waits for the command's end. A press made before the command ended
// never acts after it, nor one made before its window can have been seen, nor the half of a press whose
// other half was dropped; but what the clerk types into a field meanwhile is kept and typed after the
// end (typeahead.h). A held key's repeats act where its first press was taken.
#include <QtGlobal>

#include <functional>

class QEvent;
class QObject;
class QWidget;

namespace adapters {

// The display server stamps its events with a 32-bit millisecond clock that wraps every 49.7 days of its
// uptime; stamps are compared modulo 2^32, as the display server's own time rules do.
namespace inputtime {
constexpr quint32 kSeenAfterMs = 100;   // a press sooner than this after a window stood cannot be meant for it

// a was stamped later than b
constexpr bool later(quint32 a, quint32 b) { return static_cast<qint32>(a - b) > 0; }
// a press stamped `press` was made while a command ran that ended at `end`; one of the end's own
// millisecond is taken as made after it (a press that starts a command first moves the focus, which may
// run a command of its own that ends in that millisecond)
constexpr bool madeBefore(quint32 press, quint32 end) { return later(end, press); }
// a double click whose first press was stamped `first` was begun before a window stood from `shown` on
constexpr bool begunBefore(quint32 first, quint32 shown) { return !later(first, shown); }
// a press stamped `press` on a window that stood from `shown` on was made before it can have been seen
constexpr bool beforeSeen(quint32 press, quint32 shown) {
    return static_cast<qint32>(press - shown) < static_cast<qint32>(kSeenAfterMs);
}
}  // namespace inputtime

// The display server's time now, told by the stamps of its events read against the program's steady
// clock: the least lag seen between the two is taken, so the estimate is never later than the server's
// time. A stamp earlier than the one before by more than a moment means the server's clock was set back,
// and the estimate starts again from it.
class ServerClock {
public:
    void seen(quint32 stamp, qint64 steadyMs);
    bool known() const { return m_known; }
    quint32 at(qint64 steadyMs) const { return static_cast<quint32>(steadyMs) + m_ahead; }

private:
    bool m_known = false;
    quint32 m_ahead = 0;       // the server's clock less the steady one, modulo 2^32
    quint32 m_lastStamp = 0;
};

// Puts the gate in front of every event of the program; once.
void installInputGate();

// A command of the clerk's runs (CommandRun): the program is busy until the outermost one ends.
void commandBegan();
void commandEnded();
bool commandsRunning();
// Told of every press and key of the clerk's that the gate takes: the display server's (or a test's
// own made as the clerk's), never one the program makes itself; `answer` when it goes to a box, a list
// or a menu the running command waits on (not a window of work), whose answer is part of that command.
std::function<void(bool answer)>& clerkActs();

// While it stands, what runs came of itself, not of a command the clerk gave: a window's activation,
// a list's refill, a window's unload, a timer. Nests.
class OfItself {
public:
    explicit OfItself(bool when = true);
    ~OfItself();
    OfItself(const OfItself&) = delete;
    OfItself& operator=(const OfItself&) = delete;

private:
    bool m_counted;
};
bool ofItself();

// While it stands the running command waits on `dialog` (a box, a picker, a modal window): the dialog and
// the windows it opens take the clerk's input until a command of its own runs.
class CommandWait {
public:
    explicit CommandWait(QWidget* dialog);
    ~CommandWait();
    CommandWait(const CommandWait&) = delete;
    CommandWait& operator=(const CommandWait&) = delete;
};

// Runs `f` once no command runs any more (at once when none does): the main window's close box during a
// command.
void afterCommands(std::function<void()> f);
// The clerk asked to stop while a command runs: the busy window's way out, or the main window's close
// box, waits for its end. A command that loops without a bound asks this and ends its loop.
bool stopAsked();
// Runs `f` once no command runs any more (at once when none does), asking no stop.
void whenCommandsEnd(std::function<void()> f);
// While a command runs: `window` stood before the innermost one began (the command neither opened nor
// showed it again); `window` is a dialog it waits on, or in one.
bool stoodBeforeTheCommand(const QWidget* window);
bool waitedOn(const QWidget* window);

// The window the display server made active was chosen by a press the gate dropped (made during a
// command): not the clerk's choice, so no activation handler runs for it and the program's window is
// asked back, once for each such press: `press` is told which one (they are numbered from 1).
bool activationByDroppedPress(const QWidget* window, quint64* press = nullptr);
// The outermost command ended a moment ago: what the display server queued meanwhile is being read.
bool commandJustEnded();

// Now on the clock the clerk's input events are stamped by (QInputEvent::timestamp()): the display
// server's as its events tell it, or the one setInputClock gave; 0 while it is not known.
quint64 inputClockNow();
// The clock of input events made by the program itself (tests): their stamps are read against it. The
// rule that a window takes no press made within a moment of its show needs a clock that runs as the
// display server's does; a test's clock that jumps with each event turns it on only where it says so.
void setInputClock(std::function<quint64()> now, bool windowsSeenAfter = false);

// The gate's verdict on the input event e for target: true when it is dropped. Exposed for the event
// pump that holds input inside a reply, which asks before it keeps an event for later.
bool inputDropped(QObject* target, QEvent* e);

}  // namespace adapters
