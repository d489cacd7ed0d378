#include "inputgate.h"

#include "mdiframe.h"
#include "typeahead.h"
#include "vbform.h"
#include "windowkinds.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace adapters {

namespace {

int g_ofItself = 0;   // the OfItself standing

// A stamp this much earlier than the one before is the server's clock set back, not an event read late
// (a key handed on to another window carries its stamp for a few seconds).
constexpr qint32 kSetBackMs = 10000;
// Past this the rules that look back to a command's end or a window's show no longer apply: the
// comparison modulo 2^32 only holds within half the clock's range, and nothing is read that late.
constexpr qint64 kLookBackMs = qint64(1) << 30;
// An activation that follows a dropped press comes within moments of it.
constexpr qint64 kActivationAfterDropMs = 2000;
// What the display server queued during a command is read within this of its end.
constexpr qint64 kJustEndedMs = 500;
}  // namespace

void ServerClock::seen(quint32 stamp, qint64 steadyMs) {
    const quint32 ahead = stamp - static_cast<quint32>(steadyMs);
    const bool setBack = m_known && static_cast<qint32>(stamp - m_lastStamp) < -kSetBackMs;
    if (!m_known || setBack || static_cast<qint32>(ahead - m_ahead) > 0) m_ahead = ahead;
    m_known = true;
    m_lastStamp = stamp;
}

namespace {

std::function<quint64()>& givenClock() {
    static std::function<quint64()> clock;
    return clock;
}
bool& givenClockSeenAfter() {
    static bool on = false;
    return on;
}

bool isPress(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

// A press of a button or a key, not a key's repeat: the clerk acts.
bool isClerksAct(const QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        return !static_cast<const QKeyEvent*>(e)->isAutoRepeat();
    default:
        return false;
    }
}

bool isJudged(const QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::TouchEnd:
    case QEvent::TabletRelease:
        return true;
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent*>(e)->buttons() != Qt::NoButton;   // a drag
    case QEvent::Close:
        return e->spontaneous();   // the close box; a close by code is the program's
    default:
        return isPress(e->type());
    }
}

// The widget an event's target stands for: a shortcut's own widget, an action's first.
QWidget* widgetOf(QObject* target) {
    if (!target) return nullptr;
    if (target->isWidgetType()) return static_cast<QWidget*>(target);
    if (auto* action = qobject_cast<QAction*>(target)) {
        for (QObject* o : action->associatedObjects())
            if (o->isWidgetType()) return static_cast<QWidget*>(o);
        return nullptr;
    }
    if (auto* window = qobject_cast<QWindow*>(target)) return widgetOfWindow(window);
    for (QObject* o = target->parent(); o; o = o->parent())
        if (o->isWidgetType()) return static_cast<QWidget*>(o);
    return nullptr;
}

// The control an event read from the display server is going to: the one under the pointer, or the one
// with the keys. A widget's own event goes to itself.
QWidget* controlOf(QObject* target, const QEvent* e, QWidget* window) {
    if (!qobject_cast<QWindow*>(target)) return widgetOf(target);
    if (auto* m = dynamic_cast<const QSinglePointEvent*>(e)) {
        if (QWidget* grabber = QWidget::mouseGrabber()) return grabber;
        const QPoint at = window->mapFromGlobal(m->globalPosition().toPoint());
        QWidget* under = window->childAt(at);
        return under ? under : window;
    }
    QWidget* focus = window->focusWidget();
    return focus ? focus : window;
}

const QAbstractButton* buttonAround(const QWidget* w) {
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b;
    return nullptr;
}

// The press is the way out of form: its close box, a click on its way out, Esc, Enter or the space bar on
// the way out, or the way out's access key.
bool pressesWayOut(const VbForm* form, const QWidget* control, const QEvent* e) {
    switch (e->type()) {
    case QEvent::Close: return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return isWayOut(buttonAround(control));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        auto* k = static_cast<const QKeyEvent*>(e);
        const int key = k->key();
        if (key == Qt::Key_Escape) return true;
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) return isWayOut(buttonAround(control));
        const bool accessKey = (k->modifiers() & Qt::AltModifier) && !(k->modifiers() & Qt::ControlModifier) &&
                               !k->text().isEmpty();
        if (!accessKey) return false;
        const QKeySequence pressed = QKeySequence::mnemonic(QStringLiteral("&") + k->text());
        if (pressed.isEmpty()) return false;
        for (const QAbstractButton* b : form->findChildren<QAbstractButton*>())
            if (isWayOut(b) && QKeySequence::mnemonic(b->text()) == pressed) return true;
        return false;
    }
    default: return false;
    }
}

bool isModifier(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

bool isPopup(const QWidget* window) {
    const auto type = window->windowType();
    return type == Qt::Popup || type == Qt::ToolTip;
}

}  // namespace

class InputGate {
public:
    static InputGate& instance() {
        static InputGate gate;
        return gate;
    }

    void install() {
        if (m_installed || !qApp) return;
        m_installed = true;
        m_steady.start();
        m_serverStamps = QGuiApplication::platformName() == QLatin1String("xcb");
        // ahead of every event filter and of Qt's own handling (the focus it gives on a press)
        QInternal::registerCallback(QInternal::EventNotifyCallback, &InputGate::notifyCallback);
        // events handed to a widget's notify directly (the tests' own) reach it through a filter
        m_filter = new Filter;
        m_filter->setParent(qApp);
        qApp->installEventFilter(m_filter);
    }

    // ---- the clerk's commands
    void began() {
        // begun where the clerk's input was taken: what is typed from now on is typed during it
        if (m_depth == 0 || (!m_waits.empty() && m_waits.back().dialog && m_waits.back().depth == m_depth))
            m_typeAhead.commandBegan();
        ++m_depth;
        m_beganAfterShow.push_back(m_shows);
        m_ofItselfWhenBegun.push_back(g_ofItself);
    }
    void ended() {
        if (m_depth == 0) return;
        m_beganAfterShow.pop_back();
        m_ofItselfWhenBegun.pop_back();
        // a press made before any command's end is that command's, the dialog it ran in waiting or not
        m_endedAt = clockNow();
        m_endKnown = clockKnown();
        m_endSteady = std::max<qint64>(1, m_steady.elapsed());
        if (--m_depth > 0) {
            m_typeAhead.commandsEnded();
            return;
        }
        std::vector<std::function<void()>> after = std::move(m_after);
        m_after.clear();
        m_closeAsked = false;
        for (auto& f : after) f();
        std::vector<std::function<void()>> whenEnded = std::move(m_whenEnded);
        m_whenEnded.clear();
        for (auto& f : whenEnded) f();
        m_typeAhead.commandsEnded();
    }
    bool running() const { return m_depth > 0; }
    // a command the clerk gives in a window that came of itself is the clerk's all the same
    int ofItselfWhenBegun() const { return m_ofItselfWhenBegun.empty() ? 0 : m_ofItselfWhenBegun.back(); }
    void wait(QWidget* dialog) { m_waits.push_back({dialog, m_depth}); }
    void waited() {
        if (!m_waits.empty()) m_waits.pop_back();
    }
    void after(std::function<void()> f) {
        if (m_depth == 0) {
            f();
            return;
        }
        m_closeAsked = true;
        m_after.push_back(std::move(f));
    }
    void whenEnded(std::function<void()> f) {
        if (m_depth == 0) f();
        else m_whenEnded.push_back(std::move(f));
    }
    // shown before the innermost command began, and standing since
    bool stoodBefore(const QWidget* window) const {
        if (m_beganAfterShow.empty() || !window->isVisible()) return false;
        const QVariant serial = window->property(kShowSerial);
        return !serial.isValid() || serial.toULongLong() <= m_beganAfterShow.back();   // unseen: shown before the gate
    }
    bool waitedOn(const QWidget* window) const { return inWaitedDialog(window); }
    bool stopAsked() const {
        if (m_closeAsked) return true;
        for (VbForm* f : Forms())
            if (f->m_commandRuns > 0 && (f->m_wayOut || f->m_unloadAsked >= 0)) return true;
        return false;
    }

    bool justEnded() const { return m_endSteady != 0 && m_steady.elapsed() - m_endSteady < kJustEndedMs; }

    bool activationByDroppedPress(const QWidget* window, quint64* press) const {
        if (!window) return false;
        if (press) *press = m_drops;
        return m_droppedOn == window && !m_passedSinceDrop && m_steady.elapsed() - m_droppedSteady < kActivationAfterDropMs;
    }

    // ---- the clock
    bool clockKnown() const { return givenClock() ? true : m_clock.known(); }
    quint32 clockNow() const {
        if (givenClock()) return static_cast<quint32>(givenClock()());
        return m_clock.known() ? m_clock.at(m_steady.elapsed()) : 0;
    }

    bool drops(QObject* target, QEvent* e) {
        const QEvent::Type type = e->type();
        if (type == QEvent::Show) {
            if (!target->isWidgetType()) return false;
            auto* w = static_cast<QWidget*>(target);
            if (w->isWindow()) shown(w);
            else if (w->property("vbForm").toBool()) m_typeAhead.windowShown(w);   // a form inside the main window
            return false;
        }
        if (type == QEvent::Expose) {
            if (auto* handle = qobject_cast<QWindow*>(target); handle && handle->isExposed()) mapped(handle);
            return false;
        }
        if (!isJudged(e)) return false;
        if (e == m_atRest) return false;   // the gate's own release of a stalled drag
        if (const QEvent* given = m_typeAhead.delivering()) {
            // the key typed ahead, given now; Qt offers it as a shortcut first
            if (e == given) {
                keyTypedAhead(target, static_cast<const QKeyEvent*>(e));
                return false;
            }
            if (type == QEvent::ShortcutOverride && signatureOf(e) == signatureOf(given)) return false;
        }
        if (type == QEvent::Shortcut) return m_lastKeyDropped;   // the key's override was judged
        const Signature sig = signatureOf(e);
        if (m_last.event == e && m_last.sig == sig) return m_last.dropped;
        // the display server's event handed on by its window to the control it is for
        if (sig.stamp != 0 && m_last.sig == sig) return m_last.dropped;
        const bool dropped = judge(target, e, sig);
        m_last = {e, sig, dropped};
        if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) m_lastKeyDropped = dropped;
        return dropped;
    }

private:
    struct Signature {
        int type = 0;
        quint64 stamp = 0;
        int code = 0;
        int modifiers = 0;
        bool operator==(const Signature&) const = default;
    };
    struct Judged {
        const QEvent* event = nullptr;
        Signature sig;
        bool dropped = false;
    };
    struct Wait {
        QPointer<QWidget> dialog;
        int depth = 0;
    };
    // a press taken whose other half has not come yet: a key, a mouse button (negative) or a touch
    struct Held {
        int code = 0;
        QPointer<QWidget> window;
        bool repeats = true;       // a key's repeats act (not one typed ahead)
        bool repeatTaken = true;   // its last press, the first or a repeat, was taken
    };
    static constexpr int kTouch = std::numeric_limits<int>::min();
    // a mouse press, where it went and when
    struct Press {
        QPointer<QWidget> window;
        quint32 stamp = 0;
        bool stamped = false;
    };
    struct DroppedPress {
        int code = 0;
        quint32 stamp = 0;
    };
    // the mouse button pressed first and taken, while it is held: the control it went to and where that
    // control last saw the pointer; stalled once a move of it came during a command
    struct Drag {
        int code = 0;
        QPointer<QWidget> window;
        QPointer<QWidget> control;
        QPointF at;
        bool stalled = false;
    };

    bool holds(int code, const QWidget* window) const {
        return std::any_of(m_held.begin(), m_held.end(), [&](const Held& h) { return h.code == code && h.window == window; });
    }
    Held* heldBy(int code, const QWidget* window) {
        auto it = std::find_if(m_held.begin(), m_held.end(), [&](const Held& h) { return h.code == code && h.window == window; });
        return it == m_held.end() ? nullptr : &*it;
    }
    bool heldAnywhere(int code) const {
        return std::any_of(m_held.begin(), m_held.end(), [&](const Held& h) { return h.code == code; });
    }
    // the press of code ends; true when it was taken by window (any window when null)
    bool letGo(int code, const QWidget* window) {
        bool taken = false;
        std::erase_if(m_held, [&](const Held& h) {
            if (h.code != code) return false;
            taken = taken || !window || h.window == window;
            return true;
        });
        return taken && window;
    }
    class Filter : public QObject {
    public:
        bool eventFilter(QObject* target, QEvent* e) override {
            const bool dropped = InputGate::instance().drops(target, e);
            if (dropped && e->type() == QEvent::ShortcutOverride) e->accept();   // no shortcut either
            return dropped;
        }
    };

    static bool notifyCallback(void** data) {
        auto* target = static_cast<QObject*>(data[0]);
        auto* e = static_cast<QEvent*>(data[1]);
        if (!target || !e || (!isJudged(e) && e->type() != QEvent::Show && e->type() != QEvent::Expose)) return false;
        // the application object may be half gone at the program's end
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread() || !qobject_cast<QApplication*>(app)) return false;
        if (!InputGate::instance().drops(target, e)) return false;
        if (e->type() == QEvent::ShortcutOverride) {
            // taken by the focus widget, so no shortcut acts; the key press that follows is dropped too
            e->accept();
            *static_cast<bool*>(data[2]) = true;
        } else {
            *static_cast<bool*>(data[2]) = false;
        }
        return true;
    }

    static Signature signatureOf(const QEvent* e) {
        Signature s;
        s.type = e->type() == QEvent::ShortcutOverride ? QEvent::KeyPress : e->type();
        if (auto* input = dynamic_cast<const QInputEvent*>(e)) {
            s.stamp = input->timestamp();
            s.modifiers = int(input->modifiers());
        }
        if (auto* k = dynamic_cast<const QKeyEvent*>(e)) s.code = k->key();
        else if (auto* m = dynamic_cast<const QMouseEvent*>(e)) s.code = int(m->button());
        return s;
    }

    // A stamp of the display server's, read off an event it sent to one of the program's windows.
    quint32 stampOf(QObject* target, const QEvent* e, bool& stamped) {
        stamped = false;
        auto* input = dynamic_cast<const QInputEvent*>(e);
        if (!input || input->timestamp() == 0) return 0;
        const auto stamp = static_cast<quint32>(input->timestamp());
        if (m_serverStamps && e->spontaneous() && qobject_cast<QWindow*>(target)) m_clock.seen(stamp, m_steady.elapsed());
        stamped = clockKnown();
        return stamp;
    }

    bool inWaitedDialog(const QWidget* window) const {
        for (auto it = m_waits.rbegin(); it != m_waits.rend(); ++it) {
            if (!it->dialog) continue;
            if (it->depth != m_depth) return false;   // a command of the dialog's own runs
            const QWidget* dialog = it->dialog;
            return window == dialog || dialog->isAncestorOf(window);
        }
        return false;
    }

    // A window stands from its show, and once the display server has it on the screen, from then.
    void shown(QWidget* window) {
        if (isPopup(window)) return;
        m_typeAhead.windowShown(window);
        stands(window);
        window->setProperty(kMapped, false);
        window->setProperty(kShowSerial, qulonglong(++m_shows));
    }
    void mapped(QWindow* handle) {
        if (givenClock() || !m_serverStamps) return;   // a clock of the tests' own runs by their presses only
        QWidget* window = widgetOfWindow(handle);
        if (!window || !window->isWindow() || window->windowHandle() != handle) return;   // a native child's
        if (window->property(kMapped).isValid() && !window->property(kMapped).toBool()) {
            stands(window);
            window->setProperty(kMapped, true);
        }
    }
    void stands(QWidget* window) {
        window->setProperty(kShownAt, clockKnown() ? QVariant(qulonglong(clockNow())) : QVariant());
        window->setProperty(kShownSteady, qlonglong(m_steady.elapsed()));
    }

    bool judge(QObject* target, QEvent* e, const Signature& sig) {
        QWidget* window = nullptr;
        if (QWidget* w = widgetOf(target)) window = w->window();
        bool stamped = false;
        const quint32 stamp = stampOf(target, e, stamped);
        const QEvent::Type type = e->type();
        if (!window) return false;
        if (type == QEvent::MouseMove) return moveDropped(static_cast<const QMouseEvent*>(e), window, stamp, stamped);
        // the other half of a press goes as the press went, and only to the window that took it
        if (type == QEvent::MouseButtonRelease) {
            auto* m = static_cast<const QMouseEvent*>(e);
            const int code = -int(m->button());
            if (m_drag && m_drag->code == code) {
                const Drag drag = *std::exchange(m_drag, std::nullopt);
                if (drag.stalled) {
                    letGo(code, nullptr);
                    releaseAtRest(drag, *m);
                    return true;
                }
            }
            return !letGo(code, window);
        }
        if (type == QEvent::MouseButtonDblClick) {
            const int code = -int(static_cast<const QMouseEvent*>(e)->button());
            // the press goes on; a double click begun before the window stood is none of its own
            if (heldAnywhere(code)) return !holds(code, window) || doubleBegunBefore(window);
            // the double click of a press dropped goes with it
            if (m_droppedPress && m_droppedPress->code == code && m_droppedPress->stamp == stamp) return true;
            // no press before it (one handed on alone): it stands for its second press
            if (pressDropped(target, e, window, stamp, stamped)) return true;
            m_held.push_back({code, window});
            return false;
        }
        if (type == QEvent::KeyRelease) return keyReleaseDropped(static_cast<const QKeyEvent*>(e), window);
        if (type == QEvent::TouchEnd || type == QEvent::TabletRelease) return !letGo(kTouch, window);
        const bool dropped = pressDropped(target, e, window, stamp, stamped);
        if (type == QEvent::MouseButtonPress) {
            const int code = -int(static_cast<const QMouseEvent*>(e)->button());
            letGo(code, nullptr);
            m_pressBefore = m_lastPress;
            m_lastPress = {window, stamp, stamped};
            if (!dropped) {
                m_held.push_back({code, window});
                m_droppedPress.reset();
                auto* m = static_cast<const QMouseEvent*>(e);
                if (m->buttons() == m->button() || !m_drag)
                    m_drag = Drag{code, window, controlOf(target, e, window), m->globalPosition(), false};
            } else {
                m_droppedPress = DroppedPress{code, stamp};
            }
        } else if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
            if (!static_cast<const QKeyEvent*>(e)->isAutoRepeat()) {
                letGo(sig.code, nullptr);
                if (!dropped) m_held.push_back({sig.code, window});
            } else if (Held* h = heldBy(sig.code, window)) {
                h->repeatTaken = !dropped;
            }
        } else if (type == QEvent::TouchBegin || type == QEvent::TabletPress) {
            letGo(kTouch, nullptr);
            if (!dropped) m_held.push_back({kTouch, window});
        }
        if (dropped && (type == QEvent::MouseButtonPress || type == QEvent::KeyPress)) {
            m_droppedOn = window;
            m_droppedSteady = m_steady.elapsed();
            ++m_drops;
            m_passedSinceDrop = false;
        } else if (!dropped && type == QEvent::MouseButtonPress) {
            m_passedSinceDrop = true;
        }
        // an answer: in a box, a list or a menu the running command waits on, not in a window of work
        if (!dropped && e->spontaneous() && isClerksAct(e) && clerkActs())
            clerkActs()(inWaitedDialog(window) && !formAround(controlOf(target, e, window)));
        return dropped;
    }

    bool pressDropped(QObject* target, QEvent* e, QWidget* window, quint32 stamp, bool stamped) {
        const QEvent::Type type = e->type();
        QWidget* control = controlOf(target, e, window);
        const VbForm* form = formAround(control);
        if (form && !form->takesInput()) return true;
        const bool wayOut = form && pressesWayOut(form, control, e);
        if (isPopup(window)) return false;   // opened by the running command, or by the clerk before it
        // the way out pressed while keys typed ahead wait: they are given up with the window
        if (wayOut && (running() || m_typeAhead.waiting())) m_typeAhead.drop();
        auto* key = type == QEvent::KeyPress || type == QEvent::ShortcutOverride ? static_cast<const QKeyEvent*>(e) : nullptr;
        if (type == QEvent::Close) {
            // the close box: the busy window's way out waits for the end, the main window's closes after it
            if (!running() || inWaitedDialog(window)) return false;
            return !(form && form->commandRunning()) && !qobject_cast<MdiFrame*>(window);
        }
        if (running() && !inWaitedDialog(window)) {
            if (wayOut && form->commandRunning()) return false;
            if (key) m_typeAhead.keep(*key);   // dropped now, given after the end when it is typing
            return true;
        }
        if (stamped && m_endKnown && m_steady.elapsed() - m_endSteady < kLookBackMs &&
                   inputtime::madeBefore(stamp, m_endedAt)) {
            // made while a command ran and read after it: only the busy window's way out, which waits for it
            const bool formsCommand = form && form->m_commandEndedKnown && inputtime::madeBefore(stamp, form->m_commandEndedAt) &&
                                      !inputtime::later(m_endedAt, form->m_commandEndedAt);
            if (!(wayOut && formsCommand)) {
                if (key && m_typeAhead.keep(*key)) m_typeAhead.commandsEnded();
                return true;
            }
        }
        // typed on once the command was done, while what was typed during it waits: behind it
        if (key && m_typeAhead.keepBehind(*key)) return true;
        // any other press meanwhile (a click into another field, an F-key) is the clerk moving on: the keys
        // typed ahead go nowhere it did not choose
        if (m_typeAhead.waiting() && (type == QEvent::MouseButtonPress || (key && !isModifier(key->key()))))
            m_typeAhead.drop();
        if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
        // a held key's repeat acts only where its press was taken
        if (key && key->isAutoRepeat()) {
            const Held* h = heldBy(key->key(), window);
            return !h || !h->repeats;
        }
        return beforeSeen(window, stamp, stamped);
    }

    // A move with a button held goes as its press went. Once one comes while a command runs, or was made
    // before a command's end, the drag is over for the control: it moves nothing more until the release,
    // which ends the press where the control last saw the pointer.
    bool moveDropped(const QMouseEvent* m, QWidget* window, quint32 stamp, bool stamped) {
        if (isPopup(window)) return false;   // a menu or list the press opened follows the pointer
        if (!m_drag || m_drag->window != window || !(m->buttons() & Qt::MouseButton(-m_drag->code))) return true;
        if (m_drag->stalled) return true;
        if ((running() && !inWaitedDialog(window)) || madeBeforeTheEnd(stamp, stamped)) {
            m_drag->stalled = true;
            return true;
        }
        m_drag->at = m->globalPosition();
        return false;
    }
    // The release of a stalled drag, given to its control at the pointer's last place the control saw: a
    // list selects nothing the pointer passed over during the command, nor takes the row it ends on.
    void releaseAtRest(const Drag& drag, const QMouseEvent& release) {
        if (!drag.control) return;
        QMouseEvent atRest(QEvent::MouseButtonRelease, drag.control->mapFromGlobal(drag.at), drag.at, release.button(),
                           release.buttons(), release.modifiers(), release.pointingDevice());
        atRest.setTimestamp(release.timestamp());
        m_atRest = &atRest;
        QCoreApplication::sendEvent(drag.control, &atRest);
        m_atRest = nullptr;
    }
    // An input event stamped `stamp` was made while a command ran that has ended since.
    bool madeBeforeTheEnd(quint32 stamp, bool stamped) const {
        return stamped && m_endKnown && m_steady.elapsed() - m_endSteady < kLookBackMs && inputtime::madeBefore(stamp, m_endedAt);
    }

    // A key's release ends its press, where the press was taken. The display server reports each repeat
    // of a held key as a release and a press: a repeat's release ends nothing and goes as the press
    // before it went.
    bool keyReleaseDropped(const QKeyEvent* k, QWidget* window) {
        if (k->isAutoRepeat()) {
            const Held* h = heldBy(k->key(), window);
            return !h || !h->repeatTaken;
        }
        if (m_typeAhead.keepRelease(*k)) return true;
        return !letGo(k->key(), window);
    }
    // A key typed ahead is given to the window now: its release goes with it, its repeats do not.
    void keyTypedAhead(QObject* target, const QKeyEvent* k) {
        QWidget* w = widgetOf(target);
        letGo(k->key(), nullptr);
        if (k->type() == QEvent::KeyPress && w) m_held.push_back({k->key(), w->window(), false, false});
    }

    // A press on a window made before the clerk can have seen it: within a moment of its standing.
    bool beforeSeen(QWidget* window, quint32 stamp, bool stamped) const {
        const bool seenRule = givenClock() ? givenClockSeenAfter() : m_serverStamps;
        const QVariant shownAt = window->property(kShownAt);
        return seenRule && stamped && standsRecently(window) && shownAt.isValid() &&
               inputtime::beforeSeen(stamp, quint32(shownAt.toULongLong()));
    }
    bool standsRecently(const QWidget* window) const {
        const QVariant shownSteady = window->property(kShownSteady);
        return shownSteady.isValid() && m_steady.elapsed() - shownSteady.toLongLong() < kLookBackMs;
    }
    // The double click whose second press was the last: its first press went to another window, or to
    // this one before it stood.
    bool doubleBegunBefore(const QWidget* window) const {
        if (!m_pressBefore.window) return false;
        if (m_pressBefore.window != window) return true;
        const QVariant shownAt = window->property(kShownAt);
        return m_pressBefore.stamped && standsRecently(window) && shownAt.isValid() &&
               inputtime::begunBefore(m_pressBefore.stamp, quint32(shownAt.toULongLong()));
    }

    static constexpr const char* kShownAt = "vbShownAt";            // on the input clock, when known
    static constexpr const char* kShownSteady = "vbShownSteady";    // on the steady clock
    static constexpr const char* kMapped = "vbMapped";               // on the screen since its last show
    static constexpr const char* kShowSerial = "vbShowSerial";       // which show of the program's windows

    bool m_installed = false;
    Filter* m_filter = nullptr;
    bool m_serverStamps = false;
    ServerClock m_clock;
    QElapsedTimer m_steady;
    int m_depth = 0;
    std::vector<Wait> m_waits;
    std::vector<std::function<void()>> m_after;
    std::vector<std::function<void()>> m_whenEnded;
    bool m_closeAsked = false;
    quint64 m_shows = 0;                      // the windows shown so far
    std::vector<quint64> m_beganAfterShow;    // for each running command, the shows before it began
    std::vector<int> m_ofItselfWhenBegun;     // for each running command, the OfItself standing when it began
    bool m_endKnown = false;
    quint32 m_endedAt = 0;
    qint64 m_endSteady = 0;
    Judged m_last;
    bool m_lastKeyDropped = false;
    std::vector<Held> m_held;
    std::optional<DroppedPress> m_droppedPress;
    std::optional<Drag> m_drag;
    const QEvent* m_atRest = nullptr;   // the release releaseAtRest is giving
    Press m_lastPress;
    Press m_pressBefore;
    QPointer<QWidget> m_droppedOn;
    qint64 m_droppedSteady = 0;
    quint64 m_drops = 0;   // the presses dropped so far
    bool m_passedSinceDrop = true;
    TypeAhead m_typeAhead{[this](const QWidget* window) { return !running() || (window && inWaitedDialog(window)); }};
};

void installInputGate() { InputGate::instance().install(); }

std::function<void(bool)>& clerkActs() {
    static std::function<void(bool)> f;
    return f;
}

OfItself::OfItself(bool when) : m_counted(when) {
    if (m_counted) ++g_ofItself;
}
OfItself::~OfItself() {
    if (m_counted) --g_ofItself;
}
bool ofItself() { return g_ofItself > InputGate::instance().ofItselfWhenBegun(); }

void commandBegan() { InputGate::instance().began(); }
void commandEnded() { InputGate::instance().ended(); }
bool commandsRunning() { return InputGate::instance().running(); }

CommandWait::CommandWait(QWidget* dialog) {
    InputGate::instance().wait(dialog);
    // a window the program waits on and the boxes over it: modal, or the dialog itself
    keepUnrolled([](const QWidget* window) { return window->isModal() || waitedOn(window); });
}
CommandWait::~CommandWait() { InputGate::instance().waited(); }

void afterCommands(std::function<void()> f) { InputGate::instance().after(std::move(f)); }
bool stopAsked() { return InputGate::instance().stopAsked(); }
void whenCommandsEnd(std::function<void()> f) { InputGate::instance().whenEnded(std::move(f)); }
bool stoodBeforeTheCommand(const QWidget* window) { return window && InputGate::instance().stoodBefore(window); }
bool waitedOn(const QWidget* window) { return window && InputGate::instance().waitedOn(window); }

bool activationByDroppedPress(const QWidget* window, quint64* press) {
    return InputGate::instance().activationByDroppedPress(window, press);
}

quint64 inputClockNow() {
    const InputGate& gate = InputGate::instance();
    return gate.clockKnown() ? gate.clockNow() : 0;
}

void setInputClock(std::function<quint64()> now, bool windowsSeenAfter) {
    givenClock() = std::move(now);
    givenClockSeenAfter() = windowsSeenAfter;
}

bool commandJustEnded() { return InputGate::instance().justEnded(); }

bool inputDropped(QObject* target, QEvent* e) { return InputGate::instance().drops(target, e); }

}  // namespace adapters
