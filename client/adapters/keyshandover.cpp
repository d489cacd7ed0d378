#include "keyshandover.h"

#include "windowkinds.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace adapters::keyshandover {
namespace {

// An event of the display server's kind, sent to the program's own window and so read by the program alone.
template <class Event>
void sendToSelf(xcb_connection_t* c, xcb_window_t window, const Event& e) {
    char raw[32] = {};
    static_assert(sizeof(Event) <= sizeof(raw));
    std::memcpy(raw, &e, sizeof(Event));
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, raw);
    xcb_flush(c);
}

// The key of the display server's event e delivered again, to the window.
bool deliverKeyTo(QWidget& window, const QKeyEvent& e) {
    xcb_connection_t* c = displayServer();
    if (!c || !window.windowHandle() || e.nativeScanCode() == 0) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_key_press_event_t key{};
    key.response_type = e.type() == QEvent::KeyRelease ? XCB_KEY_RELEASE : XCB_KEY_PRESS;
    key.detail = static_cast<xcb_keycode_t>(e.nativeScanCode());
    key.time = static_cast<xcb_timestamp_t>(e.timestamp());
    key.root = screen ? screen->root : 0;
    key.event = nativeWindowId(window);
    key.state = static_cast<uint16_t>(e.nativeModifiers());
    key.same_screen = 1;
    sendToSelf(c, key.event, key);
    return true;
}

// The window the window manager names active on the root (_NET_ACTIVE_WINDOW), 0 when none.
xcb_window_t activeByTheWindowManager(xcb_connection_t* c, xcb_window_t root) {
    static const xcb_atom_t active = displayAtom("_NET_ACTIVE_WINDOW");
    if (active == XCB_ATOM_NONE) return 0;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, active, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t id = 0;
    if (reply && xcb_get_property_value_length(reply) >= 4) std::memcpy(&id, xcb_get_property_value(reply), 4);
    std::free(reply);
    return id;
}

class HandOver : public QObject, public QAbstractNativeEventFilter {
public:
    static constexpr int kLongestMs = 3000;

    static HandOver& instance() {
        static HandOver* h = [] {
            auto* created = new HandOver;
            created->setParent(qApp);
            return created;
        }();
        return *h;
    }

    void begin(QWidget& to, std::function<void()> askAgain) {
        end();
        if (!windowManagerFrames()) return;   // nothing else chooses a window: the ask is enough
        if (!m_filtering) {
            qApp->installEventFilter(this);
            qApp->installNativeEventFilter(this);
            m_filtering = true;
        }
        watchTheRoot();
        m_to = &to;
        m_askAgain = std::move(askAgain);
        m_since.start();
        if (namedActive(to)) {
            if (!passesFocusOnLate()) {
                end();   // the window manager has made its choice already: nothing to wait for
                return;
            }
            settle();   // it has followed the ask; its own choice may still come after it
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible()) m_standing << top;
    }
    void end() {
        m_to = nullptr;
        m_askAgain = {};
        m_askedAgain = false;
        m_named = false;
        m_standing.clear();
    }
    QWidget* window() {
        if (!m_to) return nullptr;
        if (!m_to->isVisible() || m_since.elapsed() > kLongestMs || (m_named && m_sinceNamed.elapsed() > kSettleMs))
            end();
        return m_to;
    }

    bool overrules(QWidget* top) {
        if (!window()) return false;
        if (top == m_to) return false;
        if (top && (top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)) return false;
        if (top && (top == QApplication::activeModalWidget() || !m_standing.contains(top))) {
            end();   // a window the program has just opened (a box) takes the keys
            return false;
        }
        if (!m_askedAgain) {
            m_askedAgain = true;
            QTimer::singleShot(0, this, [this] {
                if (window() && m_askAgain) m_askAgain();
            });
        }
        return true;
    }

    bool eventFilter(QObject* target, QEvent* e) override {
        const auto type = e->type();
        if (type == QEvent::MouseButtonPress && e->spontaneous()) {
            end();   // the clerk chooses
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
        if (!window()) return false;
        QWidget* in = nullptr;
        if (target->isWidgetType()) in = static_cast<QWidget*>(target)->window();
        else if (auto* w = qobject_cast<QWindow*>(target))
            if (QWidget* widget = widgetOfWindow(w)) in = widget->window();
        if (in == m_to && m_named && type == QEvent::KeyPress && e->spontaneous()) {
            end();   // the clerk types in the window named active: what comes after is the clerk's
            return false;
        }
        if (!in || in == m_to || in->windowType() == Qt::Popup) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (type == QEvent::ShortcutOverride) {
            key->accept();   // no shortcut of that window: the press that follows goes on to the right one
            return true;
        }
        if (!e->spontaneous()) return false;
        takeKeysAt(*m_to);
        return deliverKeyTo(*m_to, *key);
    }

    // Once the window manager names the handed window active after its own choice (asked again for), it
    // is done: what it does after that (Alt+Tab, the task bar) is the clerk's. Openbox and metacity make
    // their own choice on a close before they follow the program's ask; xfwm4 may follow the ask first
    // and pass the focus on once it sees the window closed, so there a first naming only settles the
    // hand-over until the clerk's first press in the window. Judged after the events read with the
    // change: a key read in the same batch, still in another window, is handed on.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (!m_to || m_judging || type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        static const xcb_atom_t active = displayAtom("_NET_ACTIVE_WINDOW");
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->atom != active || notify->window != m_root) return false;
        m_judging = true;
        QTimer::singleShot(0, this, [this] {
            m_judging = false;
            if (!m_to || !namedActive(*m_to)) return;
            if (m_askedAgain) end();
            else if (!passesFocusOnLate()) end();
            else if (!m_named) settle();
        });
        return false;
    }

private:
    static constexpr int kSettleMs = 1000;

    static bool passesFocusOnLate() { return windowManagerName() == u"Xfwm4"; }

    void settle() {
        m_named = true;
        m_sinceNamed.start();
    }
    bool namedActive(const QWidget& window) const {
        xcb_connection_t* c = displayServer();
        const xcb_window_t id = nativeWindowId(window);
        return c && m_root && id && activeByTheWindowManager(c, m_root) == id;
    }
    // The end needs the root's property changes. Qt's own platform reads them today; should it stop, they
    // are asked for here, added to what the program's connection already reads there.
    void watchTheRoot() {
        if (m_root) return;
        xcb_connection_t* c = displayServer();
        const xcb_screen_t* screen = c ? xcb_setup_roots_iterator(xcb_get_setup(c)).data : nullptr;
        if (!screen) return;
        m_root = screen->root;
        xcb_get_window_attributes_reply_t* now =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, m_root), nullptr);
        if (now && !(now->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
            const uint32_t mask = now->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(c);
        }
        std::free(now);
    }

    QPointer<QWidget> m_to;
    std::function<void()> m_askAgain;
    QList<QPointer<QWidget>> m_standing;   // the windows that stood when it began
    QElapsedTimer m_since;
    QElapsedTimer m_sinceNamed;
    bool m_askedAgain = false;
    bool m_named = false;   // named active once, with no choice of the window manager's before (xfwm4)
    bool m_filtering = false;
    bool m_judging = false;   // a change of the active window waits to be judged
    xcb_window_t m_root = 0;
};

}  // namespace

void begin(QWidget& to, std::function<void()> askAgain) { HandOver::instance().begin(to, std::move(askAgain)); }
void end() { HandOver::instance().end(); }
QWidget* window() { return HandOver::instance().window(); }
bool overrules(QWidget* active) { return HandOver::instance().overrules(active); }

void takeKeysAt(QWidget& window) {
    xcb_connection_t* c = displayServer();
    if (!c || !window.windowHandle()) return;
    xcb_focus_in_event_t in{};
    in.response_type = XCB_FOCUS_IN;
    in.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    in.event = nativeWindowId(window);
    in.mode = XCB_NOTIFY_MODE_NORMAL;
    sendToSelf(c, in.event, in);
}

}  // namespace adapters::keyshandover
