/*
 * Turns page changes and the tab strip's events into the control's own signals. The control
 * filters its tab bar's events, notes there while a user's press or key is under way, and lets the
 * events go on to the bar. When the bar then changes page, pageChanged reads that note to raise
 * Click either as a user's command or as a plain event, with the page that was left.
 */
#include "vbtab.h"

#include "vbevents.h"
#include "vbform.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>

namespace adapters {
namespace {
constexpr int kMaxNesting = 8;

// The strip the user's press or key is on, from the press until its release: a page it chooses is the
// user's command, one chosen by code is not.
QPointer<QTabBar>& userOnStrip() {
    // One mark serves all tab controls; the weak pointer clears itself if the bar is destroyed
    // before the release comes.
    static QPointer<QTabBar> bar;
    return bar;
}
}

VbTab::VbTab(QWidget* parent) : QTabWidget(parent) {
    registerControl(this, ControlKind::Tab);
    ensureKeyRouter();
    tabBar()->installEventFilter(this);
    // Without tracking, moves would arrive only while a button is held.
    tabBar()->setMouseTracking(true);
    tabBar()->setProperty("vbCommand", true);
    connect(this, &QTabWidget::currentChanged, this, &VbTab::pageChanged);
}

QWidget* VbTab::addPage(const QString& caption) {
    auto* p = new QWidget;
    p->setProperty("vbTabPage", true);
    const bool first = count() == 0;
    addTab(p, caption);
    if (first) m_current = currentIndex();   // the first page is there from the start, not chosen
    return p;
}

QWidget* VbTab::page(int index) const { return widget(index); }

int VbTab::pageOf(const QWidget* control) const {
    // The page widget itself counts as being on its page.
    for (int i = 0; i < count(); ++i)
        if (widget(i) == control || widget(i)->isAncestorOf(control)) return i;
    return -1;
}

void VbTab::setTab(int index) {
    if (index < 0 || index >= count()) raiseControlError(380);
    // Click has already run when this returns; choosing the current page again raises none.
    setCurrentIndex(index);
}

void VbTab::pageChanged(int index) {
    const int previous = m_current;
    // Updated before the checks below, so it stays right even when no Click is raised.
    m_current = index;
    if (previous == index || previous < 0) return;
    // Two handlers that keep choosing each other's page get eight nested Clicks; the ninth change
    // still shows its page, silently.
    if (m_depth >= kMaxNesting) return;
    ++m_depth;
    // Only the outermost change is the user's. A page chosen by a Click handler is code's, though
    // the strip is still marked.
    if (userOnStrip() == tabBar() && m_depth == 1) runCommand(tabBar(), [&] { emit Click(previous); });
    else fire([&] { emit Click(previous); });
    --m_depth;
}

bool VbTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched != tabBar()) return QTabWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Shortcut) {
        // a heading's access key is the user's press on the strip, as a click on it is
        QPointer<QTabBar> bar = tabBar();
        userOnStrip() = bar;
        // Delivered from here so that the page changes while the mark stands. The cast reaches
        // event(), which is protected in QTabBar.
        const bool taken = static_cast<QObject*>(bar)->event(event);
        if (userOnStrip() == bar) userOnStrip() = nullptr;
        return taken;
    }
    switch (event->type()) {
    // The bar handles the key after this filter returns, so the mark is up before an arrow key
    // changes the page.
    case QEvent::KeyPress: userOnStrip() = tabBar(); break;
    case QEvent::KeyRelease: userOnStrip() = nullptr; break;
    default: break;
    }
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (!countsAsFocusMove(reason)) break;
        if (event->type() == QEvent::FocusIn) fire([this] { emit GotFocus(); });
        else fire([this] { emit LostFocus(); });
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        // Handlers get pixels relative to the whole tab control, not to the strip.
        const QPoint p = tabBar()->mapTo(this, m->position().toPoint());
        const int shift = vbShiftState(m->modifiers());
        if (event->type() == QEvent::MouseMove) {
            // A move has no button of its own, so it reports those held down; a press or release
            // reports the one that changed.
            const int b = vbMouseButton(m->buttons());
            fire([&] { emit MouseMove(b, shift, p.x(), p.y()); });
        } else {
            const int b = vbMouseButton(m->button());
            // The mark changes before MouseDown or MouseUp is raised, so a page chosen by code in
            // MouseUp is not taken for the user's.
            userOnStrip() = event->type() == QEvent::MouseButtonPress ? tabBar() : nullptr;
            if (event->type() == QEvent::MouseButtonPress) fire([&] { emit MouseDown(b, shift, p.x(), p.y()); });
            else fire([&] { emit MouseUp(b, shift, p.x(), p.y()); });
        }
        break;
    }
    default:
        break;
    }
    return QTabWidget::eventFilter(watched, event);
}

}  // namespace adapters
