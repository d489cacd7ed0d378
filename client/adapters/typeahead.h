#pragma once
// Type-ahead: what the clerk types into a field or an editable grid cell while a command runs (or types
// before its end and the program reads after it) is kept, and given to that window once the command is
// done, in order and one key at a time. Kept are characters and editing keys, and a key that leaves the
// field or cell for the next one once a character has been typed since the command began; never a
// repeat. A kept key that starts a command of its own runs it, and the keys behind it wait for its end.
// The kept keys are dropped when a window opens meanwhile (a box, a refusal, a window of its own or one
// inside the main window), when the window they were typed in is gone or the keys are in another window
// by then, and when the clerk takes the busy window's way out. The input gate decides what is read during a command; this keeps it.
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class QEvent;
class QKeyEvent;
class QWidget;

namespace adapters {

class TypeAhead {
public:
    // inputTaken(window): the window takes the clerk's input now (no command runs, or only under a
    // dialog it belongs to that the command waits on).
    explicit TypeAhead(std::function<bool(const QWidget* window)> inputTaken);
    ~TypeAhead();
    TypeAhead(const TypeAhead&) = delete;
    TypeAhead& operator=(const TypeAhead&) = delete;

    // A command begins where input was taken: a key that leaves a field is kept only after a character
    // typed since.
    void commandBegan();
    // A key press the gate does not take now: kept when the clerk is typing where the focus is. True
    // when kept.
    bool keep(const QKeyEvent& key);
    // A key press read after the end while kept keys wait: kept behind them when it is typing. True when
    // kept.
    bool keepBehind(const QKeyEvent& key);
    // The release of a kept press that waits still: kept behind it. True when kept.
    bool keepRelease(const QKeyEvent& key);
    bool waiting() const { return !m_kept.empty(); }
    void drop();
    // A window or a form of the program shows: one other than the keys' own drops them.
    void windowShown(const QWidget* window);
    // A command ended: the kept keys go once their window takes input again (after the event read now).
    void commandsEnded();
    // The key being given to the window now, which the gate lets through; else null.
    const QEvent* delivering() const { return m_delivering; }

private:
    enum class Kind { None, Character, Editing, Leave };
    Kind kindOf(const QKeyEvent& key) const;
    void push(const QKeyEvent& key, QWidget* window);
    void schedule();
    void deliver();

    std::function<bool(const QWidget*)> m_inputTaken;
    std::deque<std::unique_ptr<QKeyEvent>> m_kept;
    QPointer<QWidget> m_window;     // the form (or window of no form) the kept keys were typed in
    bool m_typedSinceBegan = false;  // a character was kept since the outermost command began
    bool m_scheduled = false;
    bool m_inDelivery = false;
    const QEvent* m_delivering = nullptr;
};

}  // namespace adapters
