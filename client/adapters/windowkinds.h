#pragma once
// What the window manager is told a window of the program is. Under openbox (the desktop the sessions
// run on) the title-bar buttons follow a window's type alone; the Motif hints take away neither
// minimise nor close. So every window of its own over another is announced as one that cannot be
// minimised (which would take its owner and the whole group with it): a toolbar-type window, which
// keeps its title bar and close box. A window that draws its own caption and must be answered by its
// buttons (property vbOwnCaption) is announced as a splash-type window: no frame, no close box.
class QWidget;

namespace adapters {

// Installed once, by the first form or modal dialog: from then every such window is announced just
// before it is mapped.
void installWindowKinds();

// The type the window was announced as ("TOOLBAR", "SPLASH"), also without an X server; "" for none.
const char* announcedKind(const QWidget& window);

}  // namespace adapters
