#include "windowkinds.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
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

// The window's _NET_WM_STATE holds the state.
bool inState(xcb_connection_t* c, xcb_window_t window, xcb_atom_t states, xcb_atom_t state) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, states, XCB_ATOM_ATOM, 0, 32), nullptr);
    bool held = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        for (int i = 0, n = xcb_get_property_value_length(reply) / 4; i < n; ++i) held = held || atoms[i] == state;
    }
    std::free(reply);
    return held;
}

// A rolled-up window the program waits on is unrolled: the window manager is asked to take the state
// off (EWMH's _NET_WM_STATE message to the root, 0 = remove, 1 = from an application), then to make it
// active. Qt's platform already reads the property changes of its top-level windows.
class RollUpWatch : public QAbstractNativeEventFilter {
public:
    bool (*waitedOn)(const QWidget*) = nullptr;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->atom != m_states || notify->state != XCB_PROPERTY_NEW_VALUE) return false;
        QWidget* widget = QWidget::find(notify->window);
        if (!widget || !widget->isWindow()) return false;
        const xcb_window_t id = notify->window;
        // read after the event, outside the platform's handling of it
        QTimer::singleShot(0, widget, [this, window = QPointer<QWidget>(widget), id] {
            if (window && window->isVisible() && waitedOn(window)) unroll(*window, id);
        });
        return false;
    }

    void start() {
        if (m_states) return;
        m_states = displayAtom("_NET_WM_STATE");
        m_shaded = displayAtom("_NET_WM_STATE_SHADED");
        if (m_states && m_shaded) qApp->installNativeEventFilter(this);
    }

private:
    void unroll(QWidget& window, xcb_window_t id) {
        xcb_connection_t* c = connection();
        if (!c || !inState(c, id, m_states, m_shaded)) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        if (!screen) return;
        xcb_client_message_event_t ask{};
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = id;
        ask.type = m_states;
        ask.data.data32[0] = 0;
        ask.data.data32[1] = m_shaded;
        ask.data.data32[3] = 1;
        xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ask));
        xcb_flush(c);
        window.activateWindow();
    }

    xcb_atom_t m_states = XCB_ATOM_NONE, m_shaded = XCB_ATOM_NONE;
};

// The window manager's word on a move the program asked for: the first configure notice of the window
// it sends (ICCCM's synthetic one, in root coordinates) after the program's request, compared with the
// place asked, once.
class MoveAnswer : public QObject, public QAbstractNativeEventFilter {
public:
    MoveAnswer(QWidget& window, const QPoint& clientAt, uint32_t after, std::function<void()> elsewhere)
        : QObject(&window), m_id(nativeWindowId(window)), m_at(clientAt), m_after(after),
          m_elsewhere(std::move(elsewhere)) {
        qApp->installNativeEventFilter(this);
        // a window manager that never answers the move: a later move, the clerk's drag, is no answer to it
        QTimer::singleShot(kAnswerMs, this, [this] {
            m_done = true;
            deleteLater();
        });
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (m_done || type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (event->response_type != (XCB_CONFIGURE_NOTIFY | 0x80)) return false;
        const auto* notify = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (notify->window != m_id || int32_t(event->full_sequence - m_after) <= 0) return false;
        m_done = true;
        const bool moved = QPoint(notify->x, notify->y) != m_at;
        QTimer::singleShot(0, this, [this, moved] {
            if (moved && m_elsewhere) m_elsewhere();
            deleteLater();
        });
        return false;
    }

private:
    static constexpr int kAnswerMs = 2000;
    xcb_window_t m_id;
    QPoint m_at;
    uint32_t m_after;
    std::function<void()> m_elsewhere;
    bool m_done = false;
};

}  // namespace

void moveFrame(QWidget& window, const QPoint& at, std::function<void()> elsewhere) {
    if (window.frameGeometry().topLeft() == at) return;   // nothing to ask, nor any word to wait for
    const QPoint clientAt = at + (window.geometry().topLeft() - window.frameGeometry().topLeft());
    xcb_connection_t* c = connection();
    if (!elsewhere || !c || !windowManagerFrames() || !window.isVisible() || !window.windowHandle()) {
        window.move(at);
        return;
    }
    // a request of the program's just before the move: what the display server sends once it has
    // taken a later one is an answer to the move
    const xcb_get_input_focus_cookie_t mark = xcb_get_input_focus(c);
    xcb_discard_reply(c, mark.sequence);
    window.move(at);
    xcb_flush(c);
    new MoveAnswer(window, clientAt * window.devicePixelRatio(), mark.sequence, std::move(elsewhere));
}

void keepUnrolled(bool (*waitedOn)(const QWidget* window)) {
    if (!connection()) return;
    static RollUpWatch watch;
    watch.waitedOn = waitedOn;
    watch.start();
}

xcb_connection_t* displayServer() { return connection(); }

unsigned displayAtom(const char* name) {
    xcb_connection_t* c = connection();
    return c ? atom(c, name) : unsigned(XCB_ATOM_NONE);
}

unsigned nativeWindowId(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle && handle->handle() ? unsigned(handle->winId()) : 0;
}

QWidget* widgetOfWindow(const QWindow* window) {
    // every native window of a widget is in Qt's own table by its id; a window that has no platform
    // window yet has no id, and asking for one would make it
    for (const QWindow* w = window; w; w = w->parent())
        if (w->handle())
            if (QWidget* widget = QWidget::find(w->winId())) return widget;
    return nullptr;
}

namespace {

// The window a running window manager names on the root (_NET_SUPPORTING_WM_CHECK), 0 when none.
xcb_window_t windowManagerCheck(xcb_connection_t* c) {
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (check == XCB_ATOM_NONE || !screen) return 0;
    const auto cookie = xcb_get_property(c, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    xcb_window_t id = 0;
    if (reply && xcb_get_property_value_length(reply) >= 4) std::memcpy(&id, xcb_get_property_value(reply), 4);
    std::free(reply);
    return id;
}

}  // namespace

bool windowManagerFrames() {
    // once one manages the screen it stays; until then it is asked again, as it may start after us
    static bool seen = false;
    if (!seen)
        if (xcb_connection_t* c = connection()) seen = windowManagerCheck(c) != 0;
    return seen;
}

QString windowManagerName() {
    static QString name;
    xcb_connection_t* c = connection();
    if (!name.isEmpty() || !c) return name;
    const xcb_window_t check = windowManagerCheck(c);
    if (!check) return name;
    const auto cookie = xcb_get_property(c, 0, check, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (reply)
        name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
    std::free(reply);
    return name;
}

}  // namespace adapters
