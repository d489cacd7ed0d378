#pragma once
// What the desktop does with the program's windows. Each window is announced as what its flags say (a
// window of its own over another is a dialog owned by it, WM_TRANSIENT_FOR); nothing here picks a
// window type to make one window manager drop a button.
class QKeyEvent;
class QWidget;

namespace adapters {

// A window manager runs on the program's display and frames its windows (the root names one by
// _NET_SUPPORTING_WM_CHECK). False off X (offscreen, tests): nothing draws a title bar there.
bool windowManagerFrames();

// The program's own reading of the keys moves to the window at once, before the window manager has made
// it active: the keys the display server delivers to any window of the program then reach it.
void takeKeysAt(QWidget& window);
// True when the display server's input focus is on the window itself.
bool hasServerFocus(const QWidget& window);
// The key of the display server's event e delivered again, to the window.
bool deliverKeyTo(QWidget& window, const QKeyEvent& e);

}  // namespace adapters
