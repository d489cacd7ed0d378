#include "windowkinds.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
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

// An event of the display server's kind, sent to the program's own window and so read by the program alone.
template <class Event>
void sendToSelf(xcb_connection_t* c, xcb_window_t window, const Event& e) {
    char raw[32] = {};
    static_assert(sizeof(Event) <= sizeof(raw));
    std::memcpy(raw, &e, sizeof(Event));
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, raw);
    xcb_flush(c);
}

}  // namespace

void takeKeysAt(QWidget& window) {
    xcb_connection_t* c = connection();
    if (!c || !window.windowHandle()) return;
    xcb_focus_in_event_t in{};
    in.response_type = XCB_FOCUS_IN;
    in.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    in.event = static_cast<xcb_window_t>(window.winId());
    in.mode = XCB_NOTIFY_MODE_NORMAL;
    sendToSelf(c, in.event, in);
}

bool hasServerFocus(const QWidget& window) {
    xcb_connection_t* c = connection();
    if (!c || !window.windowHandle()) return false;
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool on = reply && reply->focus == static_cast<xcb_window_t>(window.winId());
    std::free(reply);
    return on;
}

bool deliverKeyTo(QWidget& window, const QKeyEvent& e) {
    xcb_connection_t* c = connection();
    if (!c || !window.windowHandle() || e.nativeScanCode() == 0) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_key_press_event_t key{};
    key.response_type = e.type() == QEvent::KeyRelease ? XCB_KEY_RELEASE : XCB_KEY_PRESS;
    key.detail = static_cast<xcb_keycode_t>(e.nativeScanCode());
    key.time = static_cast<xcb_timestamp_t>(e.timestamp());
    key.root = screen ? screen->root : 0;
    key.event = static_cast<xcb_window_t>(window.winId());
    key.state = static_cast<uint16_t>(e.nativeModifiers());
    key.same_screen = 1;
    sendToSelf(c, key.event, key);
    return true;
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
