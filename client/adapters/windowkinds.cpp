#include "windowkinds.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace adapters {
namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

xcb_connection_t* connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

xcb_connection_t* displayServer() { return connection(); }

unsigned displayAtom(const char* name) {
    xcb_connection_t* c = connection();
    return c ? atom(c, name) : unsigned(XCB_ATOM_NONE);
}

QWidget* widgetOfWindow(const QWindow* window) {
    // every native window of a widget is in Qt's own table by its id; a window that has no platform
    // window yet has no id, and asking for one would make it
    for (const QWindow* w = window; w; w = w->parent())
        if (w->handle())
            if (QWidget* widget = QWidget::find(w->winId())) return widget;
    return nullptr;
}

bool windowManagerFrames() {
    // once one manages the screen it stays; until then it is asked again, as it may start after us
    static bool seen = false;
    if (seen) return true;
    xcb_connection_t* c = connection();
    if (!c) return false;
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return false;
    const auto cookie = xcb_get_property(c, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    seen = reply && xcb_get_property_value_length(reply) >= 4;
    std::free(reply);
    return seen;
}

}  // namespace adapters
