#pragma once
// The ways out of a window as the clerk takes them: Esc where the focus is, the close box (the window
// manager's close command), the access key Alt+B, and a click on the way-out button.
#include "pointer.h"
#include "vbform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <string>

namespace waysout {

enum class Road { Esc, CloseBox, AltB, Click };
inline constexpr Road kRoads[] = {Road::Esc, Road::CloseBox, Road::AltB, Road::Click};

inline std::string nameOf(Road r) {
    switch (r) {
    case Road::Esc: return "Esc";
    case Road::CloseBox: return "the close box";
    case Road::AltB: return "Alt+B";
    case Road::Click: return "a click on the way out";
    }
    return {};
}

inline void take(Road r, adapters::VbForm* form, QAbstractButton* out) {
    switch (r) {
    case Road::Esc: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
    case Road::CloseBox: form->outerWindow()->close(); break;
    case Road::AltB: QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier); break;
    case Road::Click: pointer::clickButton(out); break;
    }
    QApplication::processEvents();
}

}  // namespace waysout
