#include "typeahead.h"

#include "fpedit.h"
#include "spreadgrid.h"
#include "vbcontrol.h"
#include "vbkeys.h"
#include "vbscreen.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace adapters {

namespace {

bool isCharacter(const QKeyEvent& key) {
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace

TypeAhead::TypeAhead(std::function<bool(const QWidget*)> inputTaken) : m_inputTaken(std::move(inputTaken)) {}
TypeAhead::~TypeAhead() = default;

void TypeAhead::commandBegan() { m_typedSinceBegan = false; }

// What the key is where the focus is as it is pressed (not where the key was sent): typing in a field or
// an editable grid cell, or a key that moves on from it; anything else is no type-ahead.
TypeAhead::Kind TypeAhead::kindOf(const QKeyEvent& key) const {
    if (key.isAutoRepeat()) return Kind::None;
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return Kind::None;
    const auto windowType = focus->window()->windowType();
    if (windowType == Qt::Popup || windowType == Qt::ToolTip) return Kind::None;
    const EditBase* field = nullptr;
    const SpreadGrid* grid = nullptr;
    for (QWidget* w = focus; w && !w->isWindow() && !field && !grid; w = w->parentWidget()) {
        field = qobject_cast<EditBase*>(w);
        grid = qobject_cast<SpreadGrid*>(w);
    }
    if (!field && !(grid && grid->activeCellTakesText())) return Kind::None;
    const Qt::KeyboardModifiers mods = key.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return Kind::None;   // access keys, Ctrl+Tab
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return Kind::Editing;
    case Qt::Key_Home:
    case Qt::Key_End: return field ? Kind::Editing : Kind::None;
    case Qt::Key_Left:
    case Qt::Key_Right: return field ? Kind::Editing : Kind::Leave;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return grid ? Kind::Leave : Kind::None;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Kind::Leave;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on only in a window without a default button, which it would press
        if (mods != Qt::NoModifier) return Kind::None;
        return pressableButtonWith(formOf(focus), "vbDefault") ? Kind::None : Kind::Leave;
    default: return isCharacter(key) ? Kind::Character : Kind::None;
    }
}

bool TypeAhead::keep(const QKeyEvent& key) {
    const Kind kind = kindOf(key);
    if (kind == Kind::None) return false;
    if (kind == Kind::Leave) {
        // an arrow alone moves nothing: only one that follows what the clerk typed
        const bool typed = m_typedSinceBegan || std::any_of(m_kept.begin(), m_kept.end(), [](const auto& k) {
                               return k->type() == QEvent::KeyPress && isCharacter(*k);
                           });
        if (!typed) return false;
    }
    push(key, formOf(QApplication::focusWidget()));
    if (kind == Kind::Character) m_typedSinceBegan = true;
    return true;
}

bool TypeAhead::keepBehind(const QKeyEvent& key) {
    if (!waiting() || !keep(key)) return false;
    schedule();
    return true;
}

bool TypeAhead::keepRelease(const QKeyEvent& key) {
    const bool pressWaits = std::any_of(m_kept.begin(), m_kept.end(), [&](const auto& k) {
        return k->type() == QEvent::KeyPress && k->key() == key.key();
    });
    if (!pressWaits || key.isAutoRepeat()) return false;
    push(key, m_window);
    return true;
}

void TypeAhead::push(const QKeyEvent& key, QWidget* window) {
    if (m_window != window) {
        drop();   // the keys went on in another window
        m_window = window;
    }
    const QEvent::Type type = key.type() == QEvent::KeyRelease ? QEvent::KeyRelease : QEvent::KeyPress;
    auto copy = std::make_unique<QKeyEvent>(type, key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                                            key.nativeModifiers(), key.text(), false, key.count(), key.device());
    copy->setTimestamp(key.timestamp());
    m_kept.push_back(std::move(copy));
}

void TypeAhead::drop() {
    m_kept.clear();
    m_window = nullptr;
}

void TypeAhead::windowShown(const QWidget* window) {
    if (waiting() && window != m_window && !window->isAncestorOf(m_window)) drop();
}

void TypeAhead::commandsEnded() {
    if (waiting()) schedule();
}

void TypeAhead::schedule() {
    if (m_scheduled || !qApp) return;
    m_scheduled = true;
    QMetaObject::invokeMethod(qApp, [this] {
        m_scheduled = false;
        deliver();
    }, Qt::QueuedConnection);
}

void TypeAhead::deliver() {
    // a kept key given now runs its command; the keys behind it go on after its end, in this loop
    if (m_inDelivery || !m_inputTaken(m_window ? m_window->window() : nullptr)) return;
    if (replyBeingRead()) {
        afterReply([this] { schedule(); });
        return;
    }
    m_inDelivery = true;
    while (waiting() && m_inputTaken(m_window ? m_window->window() : nullptr)) {
        QWidget* focus = QApplication::focusWidget();
        if (!m_window || !m_window->isVisible() || !focus || formOf(focus) != m_window) {
            drop();
            break;
        }
        std::unique_ptr<QKeyEvent> key = std::move(m_kept.front());
        m_kept.pop_front();
        m_delivering = key.get();
        QApplication::sendEvent(focus, key.get());
        m_delivering = nullptr;
    }
    m_inDelivery = false;
}

}  // namespace adapters
