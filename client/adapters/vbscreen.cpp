#include "vbscreen.h"

#include "directprinter.h"
#include "twips.h"
#include "inputgate.h"
#include "vbform.h"
#include "windowkinds.h"

#include <QApplication>
#include <QEventLoop>
#include <QEvent>
#include <QPointer>
#include <QFontMetrics>
#include <QScreen>
#include <QWindow>

#include <memory>
#include <vector>

namespace adapters {
namespace {

int& depth() {
    static int d = 0;
    return d;
}

int& replyDepth() {
    static int d = 0;
    return d;
}

bool isUserInput(const QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    case QEvent::Close:
        return e->spontaneous();   // the close box; a close by code goes through
    default:
        return false;
    }
}

// Takes the user's input that reaches the program during a pump inside a reply, for later; a press
// that its window could not take afterwards either (the window closes, or it is one more command of a
// window whose command runs) is dropped instead. A box or dialog that opened inside the pump is the
// user's to answer now.
class InputHold : public QObject {
public:
    bool eventFilter(QObject* target, QEvent* e) override {
        if (!isUserInput(e)) return false;
        if (inBoxOpenedSince(target)) return false;
        if (inputDropped(target, e)) return true;
        held.push_back({QPointer<QObject>(target), std::unique_ptr<QEvent>(e->clone())});
        return true;
    }
    bool inBoxOpenedSince(const QObject* target) const {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modalAtPump.empty() || modal == modalAtPump.back()) return false;
        // a window's own event (its closing) stands for its widget
        const QWidget* w = target->isWindowType() ? widgetOfWindow(static_cast<const QWindow*>(target))
                                                  : target->isWidgetType() ? static_cast<const QWidget*>(target) : nullptr;
        if (!w) return false;
        return w == modal || modal->isAncestorOf(w);
    }
    struct Held {
        QPointer<QObject> target;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> held;
    std::vector<std::function<void()>> calls;
    int pumps = 0;   // held pumps running, nested ones included
    std::vector<QPointer<QWidget>> modalAtPump;   // the modal window in front when each held pump began
};

InputHold& hold() {
    static InputHold* h = new InputHold;   // lives as long as the program
    return *h;
}

// The reply has been read: what waited is posted in its order, behind whatever is queued already.
void release() {
    InputHold& h = hold();
    std::vector<InputHold::Held> events = std::move(h.held);
    std::vector<std::function<void()>> calls = std::move(h.calls);
    h.held.clear();
    h.calls.clear();
    for (InputHold::Held& x : events)
        if (x.target) QCoreApplication::postEvent(x.target, x.event.release());
    for (std::function<void()>& f : calls) QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
}

// Runs one pump with the flags for its events: inside a reply the user's input that reaches the program
// meanwhile is held, outside it goes through.
template <class F>
void pump(F&& run) {
    ++depth();
    if (replyDepth() > 0 && qApp) {
        InputHold& h = hold();
        if (h.pumps++ == 0) qApp->installEventFilter(&h);
        h.modalAtPump.emplace_back(QApplication::activeModalWidget());
        run(QEventLoop::ExcludeUserInputEvents);
        h.modalAtPump.pop_back();
        if (--h.pumps == 0) qApp->removeEventFilter(&h);
    } else {
        run(QEventLoop::AllEvents);
    }
    --depth();
}

}  // namespace

void doEvents() {
    pump([](QEventLoop::ProcessEventsFlags flags) { QCoreApplication::processEvents(flags); });
}

void execPump(QEventLoop& loop) {
    pump([&](QEventLoop::ProcessEventsFlags flags) { loop.exec(flags); });
}

int doEventsDepth() { return depth(); }

ReplyBeingRead::ReplyBeingRead() { ++replyDepth(); }

ReplyBeingRead::~ReplyBeingRead() {
    if (--replyDepth() == 0) release();
}

bool replyBeingRead() { return replyDepth() > 0; }

void afterReply(const std::function<void()>& f) {
    if (replyDepth() > 0) hold().calls.push_back(f);
    else f();
}

int screenWidthTwips() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? pixelsToTwips(s->geometry().width()) : 0;
}

int screenHeightTwips() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? pixelsToTwips(s->geometry().height()) : 0;
}

QFont designFont() {
    installFontSubstitutes();
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    return f;
}

int textWidthTwips(const QFont& font, const QString& text) {
    return pixelsToTwips(QFontMetrics(font).horizontalAdvance(text));
}

int textHeightTwips(const QFont& font, const QString& text) {
    const QFontMetrics m(font);
    const int lines = text.isEmpty() ? 1 : static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    return pixelsToTwips(m.height() * lines);
}

}  // namespace adapters
