#pragma once
// How the controls raise their events: every handler runs through fire(), which keeps a run-time error
// thrown by a handler from unwinding through Qt's event loop (it is reported as any unhandled error
// is), and every programmatic write runs under a CodeWrite guard, so a control can tell a change made
// by code from one made by the user.
#include <QString>
#include <QtCore/qnamespace.h>
#include <functional>

class QFocusEvent;
class QWidget;

namespace adapters {

void fire(const std::function<void()>& handler);

// GotFocus and LostFocus follow the focus from control to control: a popup opening or another window
// becoming active moves nothing.
bool countsAsFocusMove(Qt::FocusReason reason);
bool countsAsFocusMove(const QFocusEvent* e);

// Qt moves the focus before a field can refuse to let it go. While a field's Validate runs, and after it
// refused until it has taken the focus back, the control the focus went to never got it: a refused move
// counts as no move there, and the click that made it reaches nothing.
enum class FocusHold { None, Validating, TakingBack };
FocusHold focusHold();
// The field whose Validate runs or that takes the focus back; a field deleted meanwhile holds nothing.
void holdFocus(QWidget* field, FocusHold hold);

// A control the focus may reach without the checks of the field it leaves (a way out whose
// CausesValidation is off).
bool skipsValidation(const QWidget* control);
// A field whose check was skipped because the focus went to such a control owes it: the check runs
// when the focus next reaches a control of its window that validates, or when a button that validates
// is pressed, before its command. `check` answers false when the field refused and takes the focus back.
// The focus back in the field settles it: its own leaving checks it then.
void oweCheck(QWidget* field, std::function<bool()> check);
// `reached` has the focus now or is being pressed: runs the check owed in its window, when it
// validates. False when the check refused.
bool settleOwedCheck(const QWidget* reached);

// Raises, as vb::Error, a run-time error where the former control raised one: 5 invalid call,
// 340 array element missing, 360 already loaded, 362 design-time element, 380 invalid property value,
// 383 read-only property, 711 unknown control class, 727 control name taken, 35600 index out of
// bounds, 35601 element not found, 35602 key not unique, 35603 invalid key, 32755 dialog cancelled.
[[noreturn]] void raiseControlError(int number);
QString controlErrorText(int number);
// Runs op and gives the number of the run-time error it raised, 0 when it raised none.
int errorNumberOf(const std::function<void()>& op);

// The beep a field gives on refused input, through the message service (tests count it).
void controlBeep();

// Marks a stretch of code as a programmatic write: events that only the user raises stay quiet.
// Nests: the flag keeps its outer value when the guard ends.
class CodeWrite {
public:
    explicit CodeWrite(bool& flag) : m_flag(flag), m_outer(flag) { m_flag = true; }
    ~CodeWrite() { m_flag = m_outer; }
    CodeWrite(const CodeWrite&) = delete;
    CodeWrite& operator=(const CodeWrite&) = delete;

private:
    bool& m_flag;
    bool m_outer;
};

}  // namespace adapters
