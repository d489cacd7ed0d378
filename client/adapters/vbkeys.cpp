#include "vbkeys.h"

#include "cp1252.h"
#include "vbcontrol.h"
#include "vbcontrols.h"
#include "vbevents.h"
#include "vbform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace adapters {
namespace {

KeyEventTarget* targetOf(QWidget* w) {
    // a control's inner editor sends its keys to the control around it
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->property("vbForm").toBool()) return nullptr;
        if (auto* t = dynamic_cast<KeyEventTarget*>(p)) return t;
        if (p->isWindow()) break;
    }
    return nullptr;
}

bool inPopup(const QWidget* w) {
    const QWidget* win = w->window();
    return win && (win->windowType() == Qt::Popup || win->windowType() == Qt::ToolTip);
}

bool pressable(const QWidget* b) {
    return b && b->isVisible() && b->isEnabled();
}

// The button of the form whose access key is Alt with this key, when a menu title of the form's top
// window has the same access key: Qt would take the two as ambiguous and do neither. The user works in
// the form, so its button has it.
QAbstractButton* buttonSharingAMenuKey(QWidget* form, const QKeyEvent* key) {
    if (!form || (key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || key->text().isEmpty()) return nullptr;
    const QKeySequence pressed = QKeySequence::mnemonic(QStringLiteral("&") + key->text());
    if (pressed.isEmpty()) return nullptr;
    bool inMenu = false;
    for (auto* bar : form->window()->findChildren<QMenuBar*>())
        if (bar->isVisible())
            for (QAction* a : bar->actions())
                if (a->isVisible() && QKeySequence::mnemonic(a->text()) == pressed) inMenu = true;
    if (!inMenu) return nullptr;
    QAbstractButton* found = nullptr;
    for (QWidget* w : controlsOf(form)) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!pressable(b) || QKeySequence::mnemonic(b->text()) != pressed) continue;
        if (found) return nullptr;   // two buttons of the form share it: Qt takes turns between them
        found = b;
    }
    return found;
}

// The control the key's receiver is part of (a grid's cell editor, a field's inner editor) gives up the
// edit it has under way; false when none was.
bool giveUpAnEdit(QWidget* receiver) {
    for (QWidget* w = receiver; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->property("vbForm").toBool()) break;
        if (auto* edit = dynamic_cast<EditInProgress*>(w)) return edit->giveUpEdit();
    }
    return false;
}

}  // namespace

LeaveStep* leaveStepAround(QWidget* w, QWidget** control) {
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->property("vbForm").toBool()) break;
        if (auto* step = dynamic_cast<LeaveStep*>(w)) {
            if (control) *control = w;
            return step;
        }
    }
    return nullptr;
}

namespace {

class KeyRouter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        const auto type = ev->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
        if (!obj->isWidgetType() || m_injecting) return false;
        auto* receiver = static_cast<QWidget*>(obj);
        auto* key = static_cast<QKeyEvent*>(ev);
        // Qt offers an ignored key to each widget on the way up; handle it once, where it was sent
        if (ev == m_lastEvent && m_lastReceiver && m_lastReceiver != receiver && receiver->isAncestorOf(m_lastReceiver))
            return false;
        m_lastEvent = ev;
        m_lastReceiver = receiver;
        const bool taken = type == QEvent::KeyRelease        ? keyUp(receiver, key)
                           : type == QEvent::ShortcutOverride ? shortcutOverride(receiver, key)
                                                              : keyPress(receiver, key);
        // a handler's modal window (a question box) sent its own keys through here meanwhile: this key,
        // offered on to the widgets around its receiver, is still the one handled
        m_lastEvent = ev;
        m_lastReceiver = receiver;
        return taken;
    }

private:
    struct Sinks {
        KeyEventTarget* control = nullptr;
        KeyEventTarget* form = nullptr;
        QWidget* formWidget = nullptr;
    };

    Sinks sinksOf(QWidget* receiver) const {
        Sinks s;
        s.control = targetOf(receiver);
        s.formWidget = formOf(receiver);
        s.form = dynamic_cast<KeyEventTarget*>(s.formWidget);
        if (s.form && static_cast<const void*>(s.form) == static_cast<const void*>(s.control)) s.control = nullptr;
        return s;
    }

    // false when a handler consumed the key
    bool raiseDown(const Sinks& s, int& code, int shift) {
        if (s.form && s.form->previewsKeys()) {
            fire([&] { s.form->raiseKeyDown(code, shift); });
            if (code == 0) return false;
        }
        if (s.control) {
            fire([&] { s.control->raiseKeyDown(code, shift); });
            if (code == 0) return false;
        } else if (s.form && !s.form->previewsKeys()) {
            fire([&] { s.form->raiseKeyDown(code, shift); });   // the form itself has the focus
            if (code == 0) return false;
        }
        return true;
    }

    bool shortcutOverride(QWidget* receiver, QKeyEvent* key) {
        // a shortcut would take the key before it arrives: raise KeyDown now, so a handler can keep it
        const Sinks s = sinksOf(receiver);
        if (!s.form && !s.control) return false;
        int code = vbKeyCode(key);
        if (code == 0) return false;
        // Enter and Esc go to the window's buttons first, when the press itself arrives
        if ((code == vbkey::Return || code == vbkey::Escape) && (key->modifiers() & ~Qt::KeypadModifier) == 0)
            return false;
        const bool passed = raiseDown(s, code, vbShiftState(key->modifiers()));
        // Qt sends the press itself next, to whatever has the focus by then (a handler may have moved it);
        // set after the handler, since a modal window it ran saw that window's keys come through here
        m_downRaised = {true, key->key(), key->modifiers()};
        if (!passed) {
            key->accept();             // overridden: no shortcut, and the press that follows is swallowed
            m_swallowNext = true;
            return true;
        }
        if (QAbstractButton* b = buttonSharingAMenuKey(s.formWidget, key)) {
            key->accept();             // no shortcut: the press that follows presses the button
            m_accessKeyButton = b;
            return true;
        }
        return false;
    }

    bool keyPress(QWidget* receiver, QKeyEvent* key) {
        const bool downDone = m_downRaised.pending && m_downRaised.key == key->key() &&
                              m_downRaised.modifiers == key->modifiers();
        m_downRaised = {};
        const bool swallow = std::exchange(m_swallowNext, false);
        if (downDone && swallow) return true;
        const Sinks s = sinksOf(receiver);
        const int shift = vbShiftState(key->modifiers());
        int code = vbKeyCode(key);

        // Esc in an open drop-down list closes the list alone: the form and its buttons never hear it
        if (code == vbkey::Escape && inPopup(receiver)) {
            m_popupEscape = true;
            return false;
        }
        // Enter and Esc belong to the form's buttons only when the key's window is that form: in a box or
        // a dialog over it they are the box's own
        if (!inPopup(receiver) && s.formWidget && s.formWidget->property("vbForm").toBool() && !downDone && (key->modifiers() & ~Qt::KeypadModifier) == 0) {
            if (code == vbkey::Return) {
                // Enter presses the button that has the focus, else the window's default button
                if (auto* focused = qobject_cast<QAbstractButton*>(receiver);
                    focused && controlKind(focused) == ControlKind::CommandButton) {
                    pressButton(focused);
                    return true;
                }
                if (auto* b = pressableButtonWith(s.formWidget, "vbDefault")) {
                    pressButton(b);
                    return true;
                }
            } else if (code == vbkey::Escape) {
                // Esc gives up the edit under way and does nothing more; else it is the window's way out
                if (giveUpAnEdit(receiver)) return true;
                if (auto* form = qobject_cast<VbForm*>(s.formWidget); form && form->escape()) return true;
            }
        }
        if (QPointer<QAbstractButton> b = std::exchange(m_accessKeyButton, nullptr); b && downDone) {
            if (pressable(b)) pressButton(b);
            return true;
        }
        if (!s.form && !s.control) return false;
        if (!downDone && code != 0 && !raiseDown(s, code, shift)) return true;
        // Alt with a character is a command key: it types nothing, wherever the focus has gone
        if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) && !key->text().isEmpty())
            return true;

        int ascii = vbKeyAscii(key);
        if (ascii == 0) return false;
        const int typed = ascii;
        if (s.form && s.form->previewsKeys()) {
            fire([&] { s.form->raiseKeyPress(ascii); });
            if (ascii == 0) return true;
        }
        if (s.control) {
            fire([&] { s.control->raiseKeyPress(ascii); });
        } else if (s.form && !s.form->previewsKeys()) {
            fire([&] { s.form->raiseKeyPress(ascii); });
        }
        if (ascii == 0) return true;
        if (ascii != typed) {
            // a handler changed the character: the control gets the new one instead
            QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), QString(charOfKeyAscii(ascii)));
            QPointer<QWidget> guard(receiver);
            m_injecting = true;
            QApplication::sendEvent(receiver, &replaced);
            m_injecting = false;
            return true;
        }
        return false;
    }

    bool keyUp(QWidget* receiver, QKeyEvent* key) {
        // a shortcut that took the key left no press to follow its override
        m_downRaised = {};
        m_swallowNext = false;
        m_accessKeyButton = nullptr;
        if (key->isAutoRepeat()) return false;
        const Sinks s = sinksOf(receiver);
        int code = vbKeyCode(key);
        // the release of the Esc that closed a drop-down list reaches the control under it
        if (code == vbkey::Escape && std::exchange(m_popupEscape, false)) return false;
        if (code == 0 || (!s.form && !s.control)) return false;
        const int shift = vbShiftState(key->modifiers());
        if (s.form && s.form->previewsKeys()) {
            fire([&] { s.form->raiseKeyUp(code, shift); });
            if (code == 0) return true;
        }
        if (s.control)
            fire([&] { s.control->raiseKeyUp(code, shift); });
        else if (s.form && !s.form->previewsKeys())
            fire([&] { s.form->raiseKeyUp(code, shift); });
        return code == 0;
    }

    // the key whose KeyDown the override raised, until its press arrives
    struct Down {
        bool pending = false;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
    };
    Down m_downRaised;
    bool m_swallowNext = false;
    bool m_popupEscape = false;                    // an Esc pressed in a drop-down list, until its release
    QPointer<QAbstractButton> m_accessKeyButton;   // pressed by the key whose override it took
    bool m_injecting = false;
    const QEvent* m_lastEvent = nullptr;
    QPointer<QWidget> m_lastReceiver;
};

bool onPageOf(const QWidget* w, const QWidget* page) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (p->property("vbTabPage").toBool()) return p == page;
        if (p->property("vbForm").toBool()) break;
    }
    return page == nullptr;
}

const QWidget* pageOf(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (p->property("vbTabPage").toBool()) return p;
        if (p->property("vbForm").toBool()) break;
    }
    return nullptr;
}

bool reachable(const QWidget* w) {
    if (!w->isVisible() || !w->isEnabled() || !TabStop(w)) return false;
    const QWidget* focus = w->focusProxy() ? w->focusProxy() : w;
    if (focus->focusPolicy() == Qt::NoFocus) return false;
    if (controlKind(w) == ControlKind::OptionButton)
        if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->isChecked()) return false;
    return true;
}

// the adapter control a focused inner widget belongs to
const QWidget* controlAround(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (creationOrder(p) != 0) return p;
        if (p->isWindow()) break;
    }
    return w;
}

}  // namespace

int vbKeyCode(const QKeyEvent* e) {
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? 96 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vbkey::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vbkey::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbkey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbkey::Return;
    case Qt::Key_Shift: return vbkey::Shift;
    case Qt::Key_Control: return vbkey::Control;
    case Qt::Key_Alt: return vbkey::Menu;
    case Qt::Key_Escape: return vbkey::Escape;
    case Qt::Key_Space: return vbkey::Space;
    case Qt::Key_PageUp: return vbkey::PageUp;
    case Qt::Key_PageDown: return vbkey::PageDown;
    case Qt::Key_End: return vbkey::End;
    case Qt::Key_Home: return vbkey::Home;
    case Qt::Key_Left: return vbkey::Left;
    case Qt::Key_Up: return vbkey::Up;
    case Qt::Key_Right: return vbkey::Right;
    case Qt::Key_Down: return vbkey::Down;
    case Qt::Key_Insert: return vbkey::Insert;
    case Qt::Key_Delete: return vbkey::Delete;
    case Qt::Key_Asterisk: return keypad ? vbkey::Multiply : 0;
    case Qt::Key_Plus: return keypad ? vbkey::Add : 187;
    case Qt::Key_Minus: return keypad ? vbkey::Subtract : 189;
    case Qt::Key_Period: return keypad ? vbkey::Decimal : 190;
    case Qt::Key_Slash: return keypad ? vbkey::Divide : 191;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
    }
}

int vbShiftState(Qt::KeyboardModifiers m) {
    return ((m & Qt::ShiftModifier) ? vbkey::ShiftMask : 0) | ((m & Qt::ControlModifier) ? vbkey::CtrlMask : 0) |
           ((m & Qt::AltModifier) ? vbkey::AltMask : 0);
}

int vbKeyAscii(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;   // Tab moves the focus and types nothing
    default: break;
    }
    const QString t = e->text();
    if (t.isEmpty()) return 0;
    const char32_t cp = t.toUcs4().value(0);
    if (cp < 32 && cp != 0) return static_cast<int>(cp);
    const int code = cp1252::fromUnicode(cp);
    return code < 0 ? '?' : code;
}

QChar charOfKeyAscii(int keyAscii) {
    const char32_t cp = cp1252::toUnicode(static_cast<unsigned char>(keyAscii & 0xFF));
    return QChar(static_cast<char16_t>(cp));
}

int vbMouseButton(Qt::MouseButtons b) {
    return ((b & Qt::LeftButton) ? vbkey::LeftButton : 0) | ((b & Qt::RightButton) ? vbkey::RightButton : 0) |
           ((b & Qt::MiddleButton) ? vbkey::MiddleButton : 0);
}

void ensureKeyRouter() {
    static KeyRouter* router = nullptr;
    if (router || !qApp) return;
    router = new KeyRouter;
    router->setParent(qApp);
    qApp->installEventFilter(router);
}

QWidget* formOf(const QWidget* control) {
    for (const QWidget* p = control; p; p = p->parentWidget()) {
        if (p->property("vbForm").toBool()) return const_cast<QWidget*>(p);
        // a box or dialog of its own (a message box, the common dialog) is no part of the form under it;
        // a drop-down list is part of its control
        if (p->isWindow() && !inPopup(p)) return const_cast<QWidget*>(p);
    }
    return control ? control->window() : nullptr;
}

QWidget* nextControlByTabIndex(const QWidget* from) {
    if (!from) return nullptr;
    from = controlAround(from);
    QWidget* form = formOf(from);
    if (!form) return nullptr;
    const QWidget* page = pageOf(from);
    QList<QWidget*> order;
    for (QWidget* w : controlsOf(form))
        if (w == from || onPageOf(w, page)) order.append(w);
    std::stable_sort(order.begin(), order.end(), [](const QWidget* a, const QWidget* b) {
        const int ta = TabIndex(a), tb = TabIndex(b);
        if ((ta < 0) != (tb < 0)) return ta >= 0;   // numbered controls first
        return ta < tb;
    });
    const qsizetype at = order.indexOf(const_cast<QWidget*>(from));
    if (at < 0) return nullptr;
    for (qsizetype step = 1; step < order.size(); ++step) {
        QWidget* w = order[(at + step) % order.size()];
        if (reachable(w)) return w;
    }
    return nullptr;
}

bool focusNextControl(const QWidget* from) {
    QWidget* next = nextControlByTabIndex(from);
    if (!next) return false;
    next->setFocus(Qt::TabFocusReason);
    return true;
}

void typeKey(QWidget* target, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    QWidget* receiver = target->focusProxy() ? target->focusProxy() : target;
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QApplication::sendEvent(receiver, &release);
}

void typeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        int key = Qt::Key_unknown;
        if (c.isLetter() && c.toUpper().unicode() < 128) key = Qt::Key_A + (c.toUpper().unicode() - 'A');
        else if (c.isDigit() && c.unicode() < 128) key = Qt::Key_0 + (c.unicode() - '0');
        else if (c == QLatin1Char(' ')) key = Qt::Key_Space;
        else if (c == QLatin1Char('-')) key = Qt::Key_Minus;
        else if (c == QLatin1Char(',')) key = Qt::Key_Comma;
        else if (c == QLatin1Char('.')) key = Qt::Key_Period;
        else if (c == QLatin1Char('?')) key = Qt::Key_Question;
        else if (c == QLatin1Char('/')) key = Qt::Key_Slash;
        const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        typeKey(target, key, mods, QString(c));
    }
}

}  // namespace adapters
