#pragma once
// The keys handed to a window when another closes. The program asks for that window's activation, but
// the window manager makes its own choice on a close and comes to ours a moment later; meanwhile the
// clerk types on. So the program reads the keys at the handed window at once, and until the window
// manager has made it active (or a click, a window the program opens, or a few seconds end it) an
// activation of another window is the window manager's, not the clerk's, and keys read in another window
// of the program are delivered to the handed one. A window manager is taken to make its own choice on a
// close before it follows the program's ask (openbox and metacity do); xfwm4 may make it after, so there
// the hold lasts until the clerk's first press in the handed window (or a second).
#include <functional>

class QWidget;

namespace adapters {

namespace keyshandover {

// The hand-over to the top-level window `to` begins; `askAgain` asks for its activation once more.
// Without a window manager nothing else chooses a window, and nothing begins.
void begin(QWidget& to, std::function<void()> askAgain);
void end();
// The window the keys are handed to while the hand-over lasts, else null.
QWidget* window();
// The program's own reading of the keys moves to the window now, before the window manager has made it
// active: the keys the display server delivers to any window of the program then reach it.
void takeKeysAt(QWidget& window);
// Qt reports `active` as the active window while the keys are handed on: true when that is the window
// manager's choice, not the clerk's, so that no handler runs for it; the window is then asked for again,
// once. A box or window the program has opened since ends the hand-over.
bool overrules(QWidget* active);

}  // namespace keyshandover

}  // namespace adapters
