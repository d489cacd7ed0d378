#include "windowkinds.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace adapters {
namespace {

const char* kindOf(const QWidget& window) {
    if (!window.isWindow() || window.windowType() != Qt::Dialog) return nullptr;
    return window.property("vbOwnCaption").toBool() ? "SPLASH" : "TOOLBAR";
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

void announce(QWidget& window, const char* kind) {
    window.setProperty("vbWindowKind", QByteArray(kind));
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window.windowHandle() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    xcb_connection_t* c = x11->connection();
    if (!c) return;
    const xcb_atom_t type = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t value = atom(c, (QByteArrayLiteral("_NET_WM_WINDOW_TYPE_") + kind).constData());
    if (type == XCB_ATOM_NONE || value == XCB_ATOM_NONE) return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), type, XCB_ATOM_ATOM,
                        32, 1, &value);
    xcb_flush(c);
}

// The show event comes before the window is mapped, and after Qt has written the type of its flags.
class WindowKinds : public QObject {
public:
    bool eventFilter(QObject* target, QEvent* e) override {
        if (e->type() == QEvent::Show && target->isWidgetType())
            if (auto* w = static_cast<QWidget*>(target); w->isWindow())
                if (const char* kind = kindOf(*w)) announce(*w, kind);
        return false;
    }
};

}  // namespace

void installWindowKinds() {
    static WindowKinds* kinds = [] {
        auto* k = new WindowKinds;
        k->setParent(qApp);
        qApp->installEventFilter(k);
        return k;
    }();
    (void)kinds;
}

const char* announcedKind(const QWidget& window) {
    const QByteArray kind = window.property("vbWindowKind").toByteArray();
    if (kind == "SPLASH") return "SPLASH";
    if (kind == "TOOLBAR") return "TOOLBAR";
    return "";
}

}  // namespace adapters
