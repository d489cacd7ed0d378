#include "vbform.h"

#include "mdiframe.h"
#include "vbcontrols.h"
#include "messageservice.h"
#include "twips.h"
#include "vbscreen.h"
#include "vbevents.h"
#include "inputgate.h"
#include "keyshandover.h"
#include "windowkinds.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <tuple>

namespace adapters {

QWidget* firstStanding(const QList<QPointer<QWidget>>& chain);   // of ownerChain: the first window still standing

namespace {

QList<QPointer<VbForm>>& loadedForms() {
    static QList<QPointer<VbForm>> forms;
    return forms;
}

void forgetForm(VbForm* form) {
    auto& forms = loadedForms();
    for (qsizetype i = forms.size() - 1; i >= 0; --i)
        if (!forms[i] || forms[i] == form) forms.removeAt(i);
}

bool ownedThrough(QWidget* window, const QWidget* form);

// Follows which form is active and raises Deactivate on the one left and Activate on the one reached.
// When a window closes, it asks for the activation of the window the keys go back to, and hands the keys
// over to it (keyshandover.h) while the window manager catches up.
class Activation : public QObject {
public:
    static Activation& instance() {
        static Activation* a = [] {
            auto* created = new Activation;
            created->setParent(qApp);
            QObject::connect(qApp, &QGuiApplication::focusWindowChanged, created, [created](QWindow*) { created->update(); });
            return created;
        }();
        return *a;
    }

    void update() {
        // a reply being read is not broken into by the handlers of an activation: they run after it,
        // as a timer's tick does
        if (replyBeingRead()) {
            if (!m_updateWaiting) {
                m_updateWaiting = true;
                afterReply([this] {
                    m_updateWaiting = false;
                    update();
                });
            }
            return;
        }
        const bool asked = QApplication::activeWindow() == m_pending;
        if (asked) m_pending = nullptr;
        if (keyshandover::overrules(QApplication::activeWindow())) return;
        if (!asked && notTheClerks()) return;
        if (!asked && putOff()) return;
        VbForm* now = nullptr;
        if (!current(now)) return;
        m_window = QApplication::activeWindow();
        if (now == m_active) return;
        QPointer<VbForm> left = m_active;
        m_active = now;
        if (now) {
            m_history.removeIf([now](const QPointer<VbForm>& f) { return !f || f == now; });
            m_history.append(now);
        }
        // what an activation asks comes of itself
        OfItself ofItself;
        if (left && left->isLoaded()) fire([&] { left->Form_Deactivate(); });
        if (now && now->isLoaded() && m_active == now) {
            QPointer<VbForm> reached = now;
            fire([&] { now->Form_Activate(); });
            if (reached && m_active == reached) emit reached->activated();
        }
    }

    void forget(VbForm* form) {
        if (m_active == form) m_active = nullptr;
    }

    // A window of its own that closes while active hands the activation to the form active before it, as
    // the desktop's windows do; without a window manager nothing else would, and the form under it would
    // never hear that it is active again. After the closing command, so its own requests (a refill) come
    // first; unless the program has asked for another window's activation by then, or a box stands.
    // The window goes to its owner, or to the window of that owner's that was active last; when the
    // closing command has closed the owner too, to the nearest owner still standing. The keys are that
    // window's from the close on.
    void handOn(VbForm* closing) {
        const QList<QPointer<QWidget>> owners = ownerChain(closing->ownerWindow());
        if (VbForm* next = nextActive(closing, owners)) hold(next->window(), nullptr, next);
        // posted, it waits for a reply being read as a timer's tick does
        QTimer::singleShot(0, qApp, [this, asked = m_asked, closing = QPointer<VbForm>(closing), owners] {
            afterReply([this, asked, closing, owners] {
                if (m_asked != asked) return;
                if (QApplication::activeModalWidget()) return;   // a box the command opened keeps it
                if (VbForm* next = nextActive(closing, owners)) handTo(next->window(), nullptr, next);
                else keyshandover::end();
            });
        });
    }
    VbForm* nextActive(const VbForm* closing, const QList<QPointer<QWidget>>& owners) const {
        QWidget* standing = firstStanding(owners);
        for (auto it = m_history.rbegin(); it != m_history.rend(); ++it) {
            VbForm* next = *it;
            if (!next || next == closing || !next->isLoaded() || !next->outerWindow()->isVisible()) continue;
            if (!standing || ownedThrough(next->window(), standing)) return next;
        }
        return qobject_cast<VbForm*>(standing);
    }

    // The keys go to the top-level window `to`: to `focus` in it when given, to the form `child` when it is
    // one inside the main window.
    void handTo(QWidget* to, QWidget* focus, VbForm* child = nullptr) {
        hold(to, focus, child);
        ask(to, focus, child);
    }

    void asked(QWidget* window) {
        ++m_asked;
        m_pending = window;
        noteAsked(window);
        if (QWidget* handed = keyshandover::window(); handed && window != handed)
            keyshandover::end();   // the program chose another window
    }
    // The window a modal show returns to: the one the program last asked to activate, while the desktop
    // has not yet made it active (a window manager does so a moment later), else the active one.
    QWidget* returnTo() const {
        if (m_pending && m_pending->isVisible()) return m_pending;
        return QApplication::activeWindow();
    }

    VbForm* active() const { return m_active; }
    bool isPending(const QWidget* window) const { return m_pending && m_pending == window; }

private:
    static constexpr qint64 kAskedLatelyMs = 2000;

    void hold(QWidget* to, QWidget* focus, VbForm* child) {
        keyshandover::end();
        if (!to) return;
        keyshandover::begin(*to, [this, to = QPointer<QWidget>(to), focus = QPointer<QWidget>(focus),
                                  child = QPointer<VbForm>(child)] { ask(to, focus, child); });
    }
    void ask(QWidget* to, QWidget* focus, VbForm* child) {
        if (!to || !to->isVisible()) return;
        ++m_asked;
        m_pending = to;
        noteAsked(to);
        if (keyshandover::window() == to) keyshandover::takeKeysAt(*to);
        to->activateWindow();
        if (auto* frame = qobject_cast<MdiFrame*>(to)) {
            if (!child || !child->isLoaded()) child = frame->ActiveForm();
            if (child) frame->activateChild(child);
        }
        if (focus && to->isAncestorOf(focus) && focus->isVisible() && focus->isEnabled()) focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    // The windows the program asked to activate lately, and when: the window manager may make one active
    // after the program has asked for another.
    void noteAsked(QWidget* window) {
        if (!m_sinceStart.isValid()) m_sinceStart.start();
        m_askedLately.removeIf([window](const Asked& a) { return !a.window || a.window == window; });
        m_askedLately.append({window, m_sinceStart.elapsed(), commandsRunning()});
        while (m_askedLately.size() > 8) m_askedLately.removeFirst();
    }
    // byACommand: asked while a command ran
    bool askedAMomentAgo(const QWidget* window, bool byACommand = false) const {
        for (const Asked& a : m_askedLately)
            if (a.window == window && m_sinceStart.elapsed() - a.at < kAskedLatelyMs && (a.duringCommand || !byACommand))
                return true;
        return false;
    }

    // A window the display server made active for a press the gate dropped was not chosen by the clerk:
    // no handler runs and the window the program had is asked back. The press may be read after the
    // activation it caused, so an activation during a command or just after one is judged a moment later.
    bool notTheClerks() {
        QWidget* top = QApplication::activeWindow();
        if (!top || top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip) return false;
        if (askedAMomentAgo(top)) return false;   // the program's own, come late
        if (!m_judgingLater && windowManagerFrames() && (commandsRunning() || commandJustEnded())) {
            if (!m_judgeLater) {
                m_judgeLater = true;
                QTimer::singleShot(0, this, [this] {
                    m_judgeLater = false;
                    m_judgingLater = true;
                    update();
                    m_judgingLater = false;
                });
            }
            return true;
        }
        quint64 press = 0;
        if (!activationByDroppedPress(top, &press)) return false;
        QPointer<VbForm> had = m_active;
        if (!had || !had->isLoaded() || !had->outerWindow()->isVisible() || had->window() == top) return false;
        // asked back once for each such press: should the window manager keep its choice, the next
        // activation it reports for the same press asks nothing again
        if (m_askedBackFor == press) return true;
        m_askedBackFor = press;
        QTimer::singleShot(0, this, [this, had] {
            if (had && had->isLoaded()) ask(had->window(), nullptr, had);
        });
        return true;
    }

    // A window that stood before the running command, made active by the window manager (the clerk's
    // Alt+Tab or task bar), is no window of the command's: its handlers, which may send requests, run once
    // the command is done, and only if it is still the active one then. A window the command opened, asked
    // for or waits on, and the one the desktop moves on to when the command closed the window left, hear
    // of it at once.
    bool putOff() {
        if (!commandsRunning()) return false;
        QWidget* top = QApplication::activeWindow();
        if (!top || top == m_window || top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip) return false;
        if (askedAMomentAgo(top, true) || !stoodBeforeTheCommand(top) || waitedOn(top)) return false;
        if (!m_window || !m_window->isVisible()) return false;
        if (!m_putOff) {
            m_putOff = true;
            whenCommandsEnd([this] {
                QTimer::singleShot(0, this, [this] {
                    m_putOff = false;
                    update();
                });
            });
        }
        return true;
    }

    // false when activation went to no window of the program: nothing changes then
    bool current(VbForm*& form) const {
        QWidget* top = QApplication::activeWindow();
        if (!top || !QGuiApplication::focusWindow()) return false;
        const auto type = top->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip) return false;
        if (auto* frame = qobject_cast<MdiFrame*>(top); frame && frame->isLoaded()) {
            VbForm* child = frame->ActiveForm();
            form = child ? child : frame;
            return true;
        }
        form = qobject_cast<VbForm*>(top);
        if (form && !form->isLoaded()) form = nullptr;
        return true;   // a window of ours that is no form: the form under it is left
    }

    QPointer<VbForm> m_active;
    QPointer<QWidget> m_window;          // the active window the handlers last heard of
    bool m_putOff = false;               // an activation waits for the commands' end
    QList<QPointer<VbForm>> m_history;   // the forms in the order they were last active, the latest last
    int m_asked = 0;                     // activations the program asked for (not the window manager)
    bool m_updateWaiting = false;        // an activation waits for the reply being read
    QPointer<QWidget> m_pending;         // the window last asked for, until it is active
    struct Asked {
        QPointer<QWidget> window;
        qint64 at = 0;
        bool duringCommand = false;
    };
    QList<Asked> m_askedLately;          // see noteAsked
    QElapsedTimer m_sinceStart;
    bool m_judgeLater = false;           // an activation waits for the presses read with it
    bool m_judgingLater = false;
    quint64 m_askedBackFor = 0;          // the dropped press whose activation last asked the window back
};

}  // namespace

VbForm* formAround(const QObject* target) {
    if (auto* action = qobject_cast<const QAction*>(target)) {   // a shortcut goes to its action
        for (QObject* o : action->associatedObjects())
            if (VbForm* f = formAround(o)) return f;
        return nullptr;
    }
    if (!target || !target->isWidgetType()) return nullptr;
    for (auto* w = static_cast<const QWidget*>(target); w; w = w->parentWidget()) {
        if (auto* form = qobject_cast<const VbForm*>(w)) return const_cast<VbForm*>(form);
        if (w->isWindow()) return nullptr;
    }
    return nullptr;
}

bool isWayOut(const QObject* control) {
    auto* b = qobject_cast<const QAbstractButton*>(control);
    if (!b) return false;
    return b->property("vbCancel").toBool() || b->property("vbWayOut").toBool() ||
           captionShown(b->text()).trimmed().compare(QStringLiteral("Til baka"), Qt::CaseInsensitive) == 0;
}

namespace {

// the program asks for a window's activation (not the desktop)
void noteActivationAsked(QWidget* window) { Activation::instance().asked(window->window()); }

// The forms whose commands run, the innermost last, each with the last window of its own the command has
// shown: a window or box a command opens belongs to its form, or to that window in front of it.
struct RunningCommand {
    QPointer<VbForm> form;
    QPointer<QWidget> shown;
};
QList<RunningCommand>& commanders() {
    static QList<RunningCommand> commands;
    return commands;
}

class Commanding {
public:
    explicit Commanding(VbForm* form) { commanders().append(RunningCommand{form, {}}); }
    ~Commanding() { commanders().removeLast(); }
    Commanding(const Commanding&) = delete;
    Commanding& operator=(const Commanding&) = delete;
};

// The top-level window a window of its own was shown over; the main window for one inside it.
QWidget* ownerWindowOf(const QWidget* window) {
    if (!window) return nullptr;
    if (auto* form = qobject_cast<const VbForm*>(window))
        if (QWidget* owner = form->ownerWindow()) return owner;
    if (QWidget* parent = window->parentWidget()) return parent->window();
    if (const QWindow* handle = window->windowHandle(); handle && handle->transientParent())
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == handle->transientParent()) return top;
    MdiFrame* frame = MdiFrame::instance();
    return frame && frame != window ? frame : nullptr;
}

// A window that still stands: shown, and when it is a form, loaded.
bool stands(const QWidget* window) {
    if (!window || !window->isVisible()) return false;
    const auto* form = qobject_cast<const VbForm*>(window);
    return !form || (form->isLoaded() && form->takesInput());
}

// The window, or the nearest window it belongs to that still stands (the one its command closed is passed).
QWidget* standingSelfOrOwner(QWidget* window) {
    for (int depth = 0; window && depth < 32; ++depth) {
        if (auto* form = qobject_cast<VbForm*>(window); form && form->MdiChild()) {
            if (stands(form->outerWindow()) && form->isLoaded() && form->takesInput()) return form->window();
            window = MdiFrame::instance();
            continue;
        }
        QWidget* top = window->window();
        if (stands(top)) return top;
        window = ownerWindowOf(top);
    }
    return nullptr;
}

// True when window is, or belongs (through its owners) to, form: it cannot be form's owner.
bool ownedThrough(QWidget* window, const QWidget* form) {
    for (int depth = 0; window && depth < 32; ++depth, window = ownerWindowOf(window))
        if (window == form) return true;
    return false;
}

// A window of its own over another is announced to the window manager as that window's dialog
// (WM_TRANSIENT_FOR), so any window manager frames it, lets it be moved and closed and keeps it above its
// owner; Qt's X11 platform writes the owner only for windows of a transient type. A plain form window keeps
// maximise and close and asks for no minimise (where the desktop gives one anyway, it minimises the group
// and brings it back together). A form that chose its own type or buttons keeps them.
void ownBy(QWidget& window, QWidget* owner) {
    Qt::WindowFlags flags = window.windowFlags() | Qt::Window;
    if ((flags & Qt::WindowType_Mask) == Qt::Window) {
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
        if (!(flags & Qt::CustomizeWindowHint))
            flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    }
    // a window its load placed keeps that place under its owner
    const bool placed = window.testAttribute(Qt::WA_Moved);
    const QPoint at = window.pos();
    window.setParent(owner, flags);
    if (placed) window.move(at);
}

int& menuChoices() {
    static int depth = 0;
    return depth;
}

// The windows of their own that stand over a window inside the main window move aside, so the one the
// clerk chose is seen: each where it leaves the chosen window whole in view, its caption and buttons
// included, and the main window's menu bar and tool bar clear, within the screen where it can, else
// partly past the screen's edge, its title bar still on it. Where no place leaves the chosen window whole,
// it stands where it leaves the chosen window's buttons and the bars clear and covers least of the chosen
// window's caption and of what it lists. A window manager that keeps a window wholly on the screen is then
// given the best place on it.
void moveAside(QWidget* top, QWidget* inside, bool pastTheEdge) {
    if (!inside || !inside->isVisible() || !top || !top->isVisible()) return;
    const auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    const QRect chosen = onScreen(inside);
    const QScreen* screen = inside->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    QList<QRect> buttons, bars, shown;
    for (QAbstractButton* b : inside->findChildren<QAbstractButton*>())
        if (b->isVisible()) buttons << onScreen(b);
    if (MdiFrame* frame = MdiFrame::instance())
        for (const QWidget* bar : {static_cast<QWidget*>(frame->menuBar()), frame->toolbarArea()})
            if (bar && bar->isVisible()) bars << onScreen(bar);
    // what the chosen window shows: its caption, and its lists with their headings
    if (auto* sub = qobject_cast<QMdiSubWindow*>(inside); sub && sub->widget())
        shown << QRect(chosen.topLeft(), QPoint(chosen.right(), onScreen(sub->widget()).top() - 1));
    const auto inAList = [inside](const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p && p != inside; p = p->parentWidget())
            if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
        return false;
    };
    bool lists = false;
    for (QAbstractScrollArea* list : inside->findChildren<QAbstractScrollArea*>())
        if (list->isVisible() && !inAList(list)) {
            shown << onScreen(list);
            lists = true;
        }
    if (!lists) shown << chosen;
    const auto area = [](const QRect& r) { return r.isEmpty() ? qint64(0) : qint64(r.width()) * r.height(); };
    const auto over = [&](const QRect& moved, const QList<QRect>& parts) {
        qint64 sum = 0;
        for (const QRect& r : parts) sum += area(moved.intersected(r));
        return sum;
    };
    const QRect frame = top->frameGeometry();
    if (!frame.intersects(chosen) && over(frame, bars) == 0) return;
    const int titleBar = std::max(24, top->geometry().top() - frame.top());
    // the places tried: beside the chosen window, its buttons and the bars, on each side
    QList<int> xs{frame.left(), chosen.right() + 1, chosen.left() - frame.width()};
    QList<int> ys{frame.top(), chosen.bottom() + 1, chosen.top() - frame.height()};
    for (const QRect& r : buttons) {
        xs << r.right() + 1 << r.left() - frame.width();
        ys << r.bottom() + 1 << r.top() - frame.height();
    }
    for (const QRect& r : bars) ys << r.bottom() + 1;
    struct Place {
        QPoint at;
        qint64 overButtons, overBars, overShown, overChosen, past;
    };
    const auto key = [](const Place& q) { return std::tuple(q.overButtons, q.overBars, q.overShown, q.overChosen, q.past); };
    std::optional<Place> best;
    for (const bool within : {true, false}) {
        if (!within && !pastTheEdge) break;
        for (const int x : xs)
            for (const int y : ys) {
                QPoint at(x, y);
                if (within) {
                    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - frame.width())));
                    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height())));
                } else {
                    at.setX(std::clamp(at.x(), room.left() - frame.width() + 100, room.right() - 100));
                    at.setY(std::clamp(at.y(), room.top(), room.bottom() + 1 - titleBar));
                }
                const QRect moved(at, frame.size());
                const Place p{at, over(moved, buttons), over(moved, bars), over(moved, shown),
                              area(moved.intersected(chosen)), area(moved) - area(moved.intersected(room))};
                if (!best || key(p) < key(*best)) best = p;
            }
    }
    // a window's position is its frame's; the place on the screen is the last word
    if (!pastTheEdge) return moveFrame(*top, best->at, {});
    moveFrame(*top, best->at, [top = QPointer<QWidget>(top), inside = QPointer<QWidget>(inside)] {
        if (top && inside) moveAside(top, inside, false);
    });
}

void makeWayFor(QWidget* inside) {
    if (!inside || !inside->isVisible()) return;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<VbForm*>(top);
        if (!form || qobject_cast<MdiFrame*>(top) || !top->isVisible() || top->isModal()) continue;
        moveAside(top, inside, true);
    }
}

// A modal window, and one of a fixed size, asks for neither minimise nor maximise.
void setAllowedButtons(QWidget& window, bool modal) {
    if (window.windowType() != Qt::Dialog) return;
    const bool fixed = window.minimumSize() == window.maximumSize() ||
                       window.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
    Qt::WindowFlags flags = window.windowFlags() & ~Qt::WindowMinimizeButtonHint;
    if (modal || fixed) flags &= ~Qt::WindowMaximizeButtonHint;
    if (flags != window.windowFlags()) {
        const bool placed = window.testAttribute(Qt::WA_Moved);
        const QPoint at = window.pos();
        window.setWindowFlags(flags);
        if (placed) window.move(at);
    }
}

}  // namespace

VbForm::VbForm(const QString& name, QWidget* parent) : QDialog(parent, Qt::Window) {
    setObjectName(name);
    setProperty("vbForm", true);
    setFont(designFont());
    setAttribute(Qt::WA_DeleteOnClose, false);
    ensureKeyRouter();
    Activation::instance();
    installInputGate();
}

VbForm::~VbForm() {
    // Destroyed without an unload (the program ends, a test tears down): no handlers run, as the form's
    // own code is gone already. The focus leaves its controls here, while they are whole, with their
    // signals off; the grids ask formBeingDeleted.
    m_deleting = true;
    forgetForm(this);
    Activation::instance().forget(this);
    QWidget* focus = QApplication::focusWidget();
    if (isVisible() && focus && isAncestorOf(focus)) {
        QList<QPointer<QWidget>> quiet;
        for (QWidget* w = focus; w && w != this; w = w->parentWidget())
            if (!w->signalsBlocked()) {
                w->blockSignals(true);
                quiet << w;
            }
        hide();
        for (const QPointer<QWidget>& w : quiet)
            if (w) w->blockSignals(false);
    }
}

bool formBeingDeleted(const QWidget* control) {
    const QWidget* form = formOf(control);
    if (!form || !form->property("vbForm").toBool()) return false;
    // past its own destructor a form is a plain dialog still being taken down
    const auto* vbForm = qobject_cast<const VbForm*>(form);
    return !vbForm || vbForm->m_deleting;
}

void VbForm::Load() {
    if (m_loaded) return;
    m_loaded = true;
    loadedForms().append(this);
    if (m_mdiChild)
        if (MdiFrame* frame = MdiFrame::instance()) frame->addChild(this);
    QPointer<VbForm> self(this);
    fire([&] { Form_Load(); });
    if (self && m_loaded) emit loaded();
}

QWidget* VbForm::defaultOwner() const {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this && modal->isVisible()) return modal;
    MdiFrame* frame = MdiFrame::instance();
    if (frame && frame != this && frame->isVisible()) return frame;
    return nullptr;
}

QWidget* VbForm::outerWindow() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->widget() == this) return sub;
    return const_cast<VbForm*>(this);
}

void VbForm::Show(int modal, QWidget* owner) {
    Load();
    if (!m_loaded) return;   // Form_Load unloaded it again
    if (m_modal) return;     // already waiting in a modal show: refilling it must not nest a second wait
    // nor is a window whose own command still works held in a modal wait by another's: it comes forward
    // as it stands, and its way out is carried out once that command is done
    if (modal != 0 && m_commandRuns > 0 && isVisible()) {
        raise();
        SetFocus();
        return;
    }
    if (m_mdiChild && modal == 0) {
        MdiFrame* frame = MdiFrame::instance();
        if (frame) {
            frame->addChild(this);
            outerWindow()->show();
            QWidget::show();
            noteActivationAsked(frame);
            frame->activateChild(this);
            if (menuChoices() > 0) makeWayFor(outerWindow());
            return;
        }
    }
    // A window of its own belongs to the main window, or to the modal window in front, which would
    // otherwise block it: it stays in front of its owner and bears the main window's icon.
    if (!owner && !isVisible() && (!parentWidget() || m_ownedByDefault)) {
        owner = defaultOwner();
        m_ownedByDefault = owner != nullptr;
    }
    if (!testAttribute(Qt::WA_SetWindowIcon))
        if (MdiFrame* frame = MdiFrame::instance(); frame && frame != this) setWindowIcon(frame->windowIcon());
    // the desktop tells the program's windows apart by their form's name, whatever their caption
    if (windowRole().isEmpty()) setWindowRole(objectName());
    if (owner && !isVisible() && parentWidget() != owner->window()) {
        if (auto* before = qobject_cast<VbForm*>(parentWidget())) before->m_owned.removeAll(this);
        ownBy(*this, owner->window());
        m_owned.removeAll(nullptr);
        if (auto* ownerForm = qobject_cast<VbForm*>(formOf(owner)))
            ownerForm->m_owned.append(this);
    } else if (parentWidget() && !isVisible() && windowType() == Qt::Window) {
        ownBy(*this, parentWidget());   // given its owner when it was made
    }
    if (!isVisible() && parentWidget()) {
        // Announced as the window whose command opened it, so it never falls behind that one; a
        // window handed over by its caller, or with no command under way, keeps the owner above.
        QWidget* announced = parentWidget()->window();
        if (m_ownedByDefault) {
            QWidget* by = commandWindow();
            if (!by) by = Activation::instance().returnTo();   // opened by no command: the window worked in
            if (by) by = by->window();
            if (by && by != this && stands(by) && !ownedThrough(by, this)) announced = by;
        }
        m_ownerWindow = announced;
        setAllowedButtons(*this, modal != 0);
        // made without winId(), which would force the owner's children native (Qt makes a native
        // window's siblings native), and with them the main window's bars and work area
        create();
        if (announced->windowHandle() && windowHandle()->transientParent() != announced->windowHandle())
            windowHandle()->setTransientParent(announced->windowHandle());
    }
    if (modal == 0) {
        show();
        raise();
        if (!commanders().isEmpty() && isWindow()) commanders().last().shown = this;
        noteActivationAsked(this);
        activateWindow();
        return;
    }
    m_returnTo = m_ownerWindow ? m_ownerWindow.data() : Activation::instance().returnTo();
    m_modal = true;
    QPointer<VbForm> self(this);
    execModal(*this);   // gives the keys back to the window it belongs to
    if (self) m_modal = false;
    // a form shown over no window of its own: the one active before it takes the activation back
    QPointer<QWidget> back = self && !m_ownerWindow ? m_returnTo : QPointer<QWidget>();
    if (back && back->isVisible()) back->activateWindow();
}

void VbForm::endModal() {
    if (m_modal && isVisible()) hide();   // hiding ends the wait of a modal show
}

void VbForm::Hide() {
    if (!m_loaded) Load();   // hiding an unloaded form loads it, as touching it would
    outerWindow()->hide();
    endModal();
}

bool VbForm::askUnload(int mode) {
    OfItself ofItself;   // what an unload asks comes of itself
    int cancel = 0;
    fire([&] { Form_QueryUnload(cancel, mode); });
    if (cancel) return false;
    fire([&] { Form_Unload(cancel); });
    return cancel == 0;
}

void VbForm::tearDown() {
    for (const QPointer<VbForm>& owned : m_owned)
        if (owned && owned->isLoaded()) owned->tearDown();
    // active, or asked to be a moment ago while the desktop has not made it so yet
    const bool wasActive = Activation::instance().active() == this || Activation::instance().isPending(outerWindow());
    m_loaded = false;
    m_closed = true;
    forgetForm(this);
    Activation::instance().forget(this);
    const bool modal = m_modal;   // a modal show gives the activation back to its opener itself
    endModal();
    if (MdiFrame* frame = MdiFrame::instance(); frame && m_mdiChild) frame->childClosing(this);
    else if (wasActive && !modal) Activation::instance().handOn(this);
    QWidget* outer = outerWindow();
    outer->hide();
    emit unloaded();
    // gone after the current event, or after the command that runs on it: the caller's code may still
    // read it until then
    if (m_commandRuns > 0) m_deleteWaiting = true;
    else outer->deleteLater();
}

bool VbForm::unloadSequence(int mode) {
    if (!askUnload(mode)) return false;
    for (const QPointer<VbForm>& owned : m_owned)
        if (owned && owned->isLoaded() && !owned->askUnload(vbFormOwner)) return false;
    tearDown();
    return true;
}

bool VbForm::Unload(int mode) {
    if (!m_loaded) return true;
    if (m_unloading) return false;   // an unload handler that unloads its own form again
    // asked from outside the running command (the close box, a window whose event ran in its pump):
    // carried out when the command ends
    if (m_commandRuns > 0 && (mode == vbFormControlMenu || doEventsDepth() > m_commandPumpDepth)) {
        if (m_unloadAsked < 0) m_unloadAsked = mode;
        return false;
    }
    m_unloading = true;
    QPointer<VbForm> self(this);
    const bool gone = unloadSequence(mode);
    if (self) m_unloading = false;
    return gone;
}

void VbForm::commandRunEnded() {
    std::function<void()> wayOut = std::exchange(m_wayOut, {});
    if (m_deleteWaiting) {
        m_deleteWaiting = false;
        m_unloadAsked = -1;
        outerWindow()->deleteLater();
        return;
    }
    const int asked = m_unloadAsked;
    m_unloadAsked = -1;
    QPointer<VbForm> self(this);
    if (wayOut && m_loaded) wayOut();
    if (self && asked >= 0 && m_loaded) Unload(asked);
}

CommandRun::CommandRun(VbForm& form) : m_form(&form) {
    if (form.m_commandRuns++ == 0) form.m_commandPumpDepth = doEventsDepth();
    commandBegan();
}

CommandRun::~CommandRun() {
    if (m_form && --m_form->m_commandRuns == 0) {
        m_form->m_commandEndedAt = static_cast<quint32>(inputClockNow());
        m_form->m_commandEndedKnown = inputClockNow() != 0;
        m_form->commandRunEnded();
    }
    // the program is busy until the outermost command's own way out and unload are done
    commandEnded();
}

void runCommand(QWidget* control, const std::function<void()>& handler) {
    VbForm* form = formAround(control);
    if (!form) {
        fire(handler);
        return;
    }
    if (!form->takesInput()) return;
    if (form->m_commandRuns > 0) {
        // the running command's own code presses it: part of that command
        if (doEventsDepth() <= form->m_commandPumpDepth) {
            Commanding commanding(form);
            fire(handler);
            return;
        }
        // the user, from the command's pump: only the way out counts, once the command is done
        if (isWayOut(control) && !form->m_wayOut)
            form->m_wayOut = [control = QPointer<QWidget>(control), handler] {
                if (control) runCommand(control, handler);
            };
        return;
    }
    CommandRun run(*form);
    Commanding commanding(form);
    fire(handler);
}

void raiseAsCommand(QWidget* control, const std::function<void()>& handler) {
    VbForm* form = formAround(control);
    // raised by the running command's code, or on a window's way out (a cell stored as it closes)
    if (commandsRunning() || !form || !form->takesInput()) {
        fire(handler);
        return;
    }
    CommandRun run(*form);
    Commanding commanding(form);
    fire(handler);
}

MenuChoice::MenuChoice() { ++menuChoices(); }
MenuChoice::~MenuChoice() { --menuChoices(); }

void markWayOut(QAbstractButton* button) { button->setProperty("vbWayOut", true); }

namespace {

// Shown and enabled, or it would be shown with the page of a tab control it stands on.
bool pressableFrom(const QAbstractButton* b, const QWidget* form) {
    if (!b->isEnabled()) return false;
    if (b->isVisible()) return true;
    if (!form->isVisible()) return false;
    for (const QWidget* w = b; w && w != form; w = w->parentWidget())
        if (w->isHidden() && !w->property("vbTabPage").toBool()) return false;
    return true;
}

}  // namespace

QAbstractButton* wayOutButton(const QWidget* form) {
    if (!form) return nullptr;
    const QList<QWidget*> controls = controlsOf(form);
    for (QWidget* w : controls)
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->property("vbCancel").toBool() && pressableFrom(b, form))
            return b;
    QAbstractButton* found = nullptr;
    for (QWidget* w : controls)
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && isWayOut(b) && pressableFrom(b, form)) {
            if (found) return nullptr;   // which of two the clerk meant is not for the keyboard to guess
            found = b;
        }
    return found;
}

namespace {

// The control with the form's focus, also while its window is not the active one.
QWidget* focusedIn(const VbForm* form) {
    QWidget* f = QApplication::focusWidget();
    if (!f || formOf(f) != form) f = form->outerWindow()->window()->focusWidget();
    return f && formOf(f) == form ? f : nullptr;
}

}  // namespace

// Esc and the close box press the way out with the focus left where it is, so the field the clerk leaves
// is not checked on the way (a check that refuses what the field holds would keep the window open for
// good). Where the control with the focus holds what a click on the way out would take (a grid's row
// stored as it is left, a changed field whose window takes it as it is left), its leave runs first, as the
// focus moving to the way out runs it. When a check refuses, the window stays with the check's word; the
// way out taken again with nothing changed since leaves without it.
bool VbForm::leaveForWayOut(const QAbstractButton* out) {
    QWidget* control = nullptr;
    LeaveStep* step = leaveStepAround(focusedIn(this), &control);
    const QString waiting = step ? step->leaveWaiting() : QString();
    const RefusedLeave refused = std::exchange(m_refusedLeave, {});
    // while a command of the window runs, its way out waits for the end as the button does
    if (waiting.isEmpty() || m_commandRuns > 0) return true;
    if (refused.control == control && refused.waiting == waiting) return true;
    QPointer<VbForm> self(this);
    QPointer<QWidget> kept(control);
    const bool left = step->leaveFor(out);
    if (!self || !m_loaded) return false;
    if (!left && kept) m_refusedLeave = {kept, step->leaveWaiting()};
    return left;
}

void VbForm::wayOutRefusedAt(QWidget* focused) {
    QWidget* control = nullptr;
    if (LeaveStep* step = leaveStepAround(focused, &control)) m_refusedLeave = {control, step->leaveWaiting()};
}

void VbForm::pressWayOut(QAbstractButton* out) {
    QPointer<QAbstractButton> b(out);
    if (leaveForWayOut(out) && b) b->click();
}

bool VbForm::escape() {
    if (!m_loaded) return false;
    if (QAbstractButton* out = wayOutButton(this)) {
        pressWayOut(out);
        return true;
    }
    if (!m_closeBoxUnloads) return false;
    closeBox();
    return true;
}

QWidget* commandWindow() {
    const auto& commands = commanders();
    for (auto it = commands.rbegin(); it != commands.rend(); ++it)
        if (it->form)
            if (QWidget* w = standingSelfOrOwner(it->form.data())) {
                // a window the command has shown stands in front of its own (a validation before its class
                // window): what it opens next is that one's, the window the clerk then sees and comes back to
                if (QWidget* shown = it->shown; stands(shown) && ownedThrough(shown, w)) return shown;
                return w;
            }
    return nullptr;
}

QWidget* returnWindowOf(QWidget* owner) { return standingSelfOrOwner(owner); }

QList<QPointer<QWidget>> ownerChain(QWidget* window) {
    QList<QPointer<QWidget>> chain;
    for (int depth = 0; window && depth < 32; ++depth, window = ownerWindowOf(window->window())) chain << window;
    return chain;
}

QWidget* firstStanding(const QList<QPointer<QWidget>>& chain) {
    for (const QPointer<QWidget>& w : chain)
        if (w)
            if (QWidget* to = returnWindowOf(w)) return to;
    return nullptr;
}

void giveKeysBack(const QList<QPointer<QWidget>>& chain, QWidget* focus) {
    QWidget* to = firstStanding(chain);
    if (!to) return;
    // a box standing over another window keeps the keys; a modal window given back its keys takes them
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->window() != to) return;
    Activation::instance().handTo(to, focus);
}

void VbForm::closeBox() {
    if (!m_loaded) return;
    // the main window's close box waits for the command under way, which may ask stopAsked() to end sooner
    if (qobject_cast<MdiFrame*>(this) && commandsRunning()) {
        afterCommands([self = QPointer<VbForm>(this)] {
            if (self) self->closeBox();
        });
        return;
    }
    // a press like any other: while a command runs it waits for the end, as the button would
    if (!m_closeBoxUnloads)
        if (QAbstractButton* out = wayOutButton(this)) {
            pressWayOut(out);
            return;
        }
    Unload(vbFormControlMenu);
}

void VbForm::closeEvent(QCloseEvent* e) {
    e->ignore();
    closeBox();
}

void VbForm::keyPressEvent(QKeyEvent* e) { QWidget::keyPressEvent(e); }

void VbForm::reject() { closeBox(); }

void VbForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (m_loaded) fire([this] { Form_Resize(); });
}

int VbForm::WindowState() const {
    const Qt::WindowStates s = outerWindow()->windowState();
    if (s & Qt::WindowMinimized) return 1;
    if (s & Qt::WindowMaximized) return 2;
    return 0;
}

void VbForm::setWindowState(int state) {
    QWidget* o = outerWindow();
    switch (state) {
    case 1: o->setWindowState((o->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized); break;
    case 2: o->setWindowState((o->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized); break;
    default: o->setWindowState(o->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)); break;
    }
}

int VbForm::ScaleWidth() const { return pixelsToTwips(width(), this); }
int VbForm::ScaleHeight() const { return pixelsToTwips(height(), this); }

QWidget* VbForm::ActiveControl() const {
    QWidget* f = QApplication::focusWidget();
    if (!f || formOf(f) != this) return nullptr;
    for (QWidget* p = f; p && p != this; p = p->parentWidget())
        if (creationOrder(p) != 0) return p;
    return f;
}

void VbForm::SetFocus() {
    noteActivationAsked(outerWindow());
    outerWindow()->activateWindow();
    if (MdiFrame* frame = MdiFrame::instance(); frame && m_mdiChild) frame->activateChild(this);
}

bool VbForm::Visible() const { return m_loaded && !outerWindow()->isHidden(); }

QList<VbForm*> Forms() {
    QList<VbForm*> out;
    for (const QPointer<VbForm>& f : loadedForms())
        if (f && f->isLoaded()) out.append(f);
    return out;
}

int formsCount() { return static_cast<int>(Forms().size()); }

VbForm* findForm(const QString& name) {
    for (VbForm* f : Forms())
        if (f->objectName() == name) return f;
    return nullptr;
}

VbForm* activeForm() { return Activation::instance().active(); }

void noteActivationChange() { Activation::instance().update(); }

}  // namespace adapters
