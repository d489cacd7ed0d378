#pragma once
// Keys as the handlers know them: key codes, the shift mask and the typed character's code, the form's
// key preview, Enter on the default button, Esc giving up an edit or else pressing the way out, and
// Enter navigation by TabIndex. One application-wide filter raises the events in the order the handlers expect: the
// form's KeyDown (with key preview), the control's KeyDown, the form's KeyPress, the control's KeyPress;
// a handler that sets the code to 0 consumes the key.
#include <QChar>
#include <QObject>
#include <QString>
#include <Qt>

class QKeyEvent;
class QWidget;

namespace adapters {

namespace vbkey {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27, Space = 32;
constexpr int PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int Insert = 45, Delete = 46, Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111;
constexpr int F1 = 112, F5 = 116, F12 = 123;
constexpr int ShiftMask = 1, CtrlMask = 2, AltMask = 4;
constexpr int LeftButton = 1, RightButton = 2, MiddleButton = 4;
}  // namespace vbkey

int vbKeyCode(const QKeyEvent* event);           // 0 for a key without a code
int vbShiftState(Qt::KeyboardModifiers modifiers);
int vbKeyAscii(const QKeyEvent* event);          // Windows-1252 code of the typed character, 0 for none
QChar charOfKeyAscii(int keyAscii);
int vbMouseButton(Qt::MouseButtons buttons);

// Implemented by the controls and forms that raise key events.
class KeyEventTarget {
public:
    virtual ~KeyEventTarget() = default;
    virtual void raiseKeyDown(int& keyCode, int shift) {}
    virtual void raiseKeyPress(int& keyAscii) {}
    virtual void raiseKeyUp(int& keyCode, int shift) {}
    // A form sees its controls' keys first only with key preview on.
    virtual bool previewsKeys() const { return false; }
};

// A control that can be in the middle of an edit (a field changed since it took the focus, a grid's cell
// being edited): Esc gives the edit up before it is anything else.
class EditInProgress {
public:
    virtual ~EditInProgress() = default;
    // Puts back what the control held before the edit; false when none was under way.
    virtual bool giveUpEdit() = 0;
};

// A control whose leaving takes what the clerk left in it: a grid whose window stores a row as it is left,
// a field changed since it took the focus whose window takes its value as it is left. A way out taken
// with the focus left where it is (Esc, the close box) runs that step first, as the focus moving to the
// way out does.
class LeaveStep {
public:
    virtual ~LeaveStep() = default;
    // What leaving now would take, as a mark that changes whenever the clerk changes it; empty when
    // leaving takes nothing.
    virtual QString leaveWaiting() const = 0;
    // Runs the step for the way out `to` with the focus left where it is; false when a check refused.
    virtual bool leaveFor(const QWidget* to) = 0;
    // The focus went on from here, the leave was taken, and the window's handler gave the focus back
    // (a grid given it again once its row is stored): no refusal, the press that moved it goes on.
    virtual bool focusGivenBackAfterLeave() const { return false; }
};

// The control `w` is part of (a grid's cell editor, a field's inner editor) when it has a leave step;
// `control` gets that control.
LeaveStep* leaveStepAround(QWidget* w, QWidget** control = nullptr);

// A control whose key events go straight out as its own KeyDown, KeyPress and KeyUp signals.
template <class Control>
class KeyEventSource : public KeyEventTarget {
public:
    void raiseKeyDown(int& keyCode, int shift) override { emit self()->KeyDown(keyCode, shift); }
    void raiseKeyPress(int& keyAscii) override { emit self()->KeyPress(keyAscii); }
    void raiseKeyUp(int& keyCode, int shift) override { emit self()->KeyUp(keyCode, shift); }

private:
    Control* self() { return static_cast<Control*>(this); }
};

// Installs the application-wide key filter once; every key-raising control calls it.
void ensureKeyRouter();

// The window a control belongs to: the nearest form (a window or a form inside the frame).
QWidget* formOf(const QWidget* control);

// Enter navigation: the next control after `from` by TabIndex that is a tab stop, shown and enabled
// (an option button only when it is the chosen one), wrapping within the tab page `from` is on.
// Controls without a TabIndex follow in creation order. Null when there is none.
QWidget* nextControlByTabIndex(const QWidget* from);
bool focusNextControl(const QWidget* from);      // moves the focus there; false when there was none

// Sends a key to a widget as if typed, through the same filter (tests and the gallery use it).
void typeKey(QWidget* target, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = QString());
void typeText(QWidget* target, const QString& text);

}  // namespace adapters
