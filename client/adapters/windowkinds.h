#pragma once
// What the desktop does with the program's windows. Each window is announced as what its flags say (a
// window of its own over another is a dialog owned by it, WM_TRANSIENT_FOR); nothing here picks a
// window type to make one window manager drop a button.
#include <functional>

struct xcb_connection_t;
class QPoint;
class QWidget;
#include <QString>

class QWindow;

namespace adapters {

// A window manager runs on the program's display and frames its windows (the root names one by
// _NET_SUPPORTING_WM_CHECK). False off X (offscreen, tests): nothing draws a title bar there.
bool windowManagerFrames();
// The name the window manager gives itself (_NET_WM_NAME of its check window), empty when none runs.
QString windowManagerName();

// The program's connection to the X display server, null off X; an atom of its by name (XCB_ATOM_NONE,
// 0, when it cannot be had).
xcb_connection_t* displayServer();
unsigned displayAtom(const char* name);

// A window the program waits on, as `waitedOn` tells, is never left rolled up to its title bar where a
// window manager offers that (_NET_WM_STATE_SHADED): it is unrolled at once and given the keys, as the
// program cannot go on until it is answered. The watch begins with the first call; later calls keep it.
void keepUnrolled(bool (*waitedOn)(const QWidget* window));

// Moves the shown top-level window's frame to `at`. Where the window manager puts it elsewhere (one that
// keeps a window that fits on the screen wholly on it), `elsewhere` runs once, after the window manager has
// said where it put it. Off X it is a plain move.
void moveFrame(QWidget& window, const QPoint& at, std::function<void()> elsewhere);

// The widget a window of the display server's stands for: the widget it is the native window of, a
// top-level one or a native child, or for a window of no widget's (one a browser engine made) the widget
// of the nearest window it lies in. Null for a window of none of the program's widgets.
QWidget* widgetOfWindow(const QWindow* window);
// The display server's id of a window's own platform window, 0 while it has none: unlike winId() it never
// makes one, which would make the children of the widget's parent native too.
unsigned nativeWindowId(const QWidget& window);

}  // namespace adapters
