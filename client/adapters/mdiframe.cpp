#include "mdiframe.h"

#include "vbevents.h"
#include "vbmenu.h"
#include "vbscreen.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace adapters {
namespace {
QPointer<MdiFrame>& theFrame() {
    static QPointer<MdiFrame> frame;
    return frame;
}

// A window of the work area as the accessibility bus sees it. Qt's own account calls a window off the
// screen as soon as a part of it lies beyond the area's edge, and a screen reader then skips it and all
// it holds; the area scrolls to such a window, so it is showing unless no part of it is in sight.
class WorkWindowAccessible : public QAccessibleWidget {
public:
    explicit WorkWindowAccessible(QMdiSubWindow* sub) : QAccessibleWidget(sub, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return sub()->windowTitle().remove(QStringLiteral("[*]"));
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const QMdiSubWindow* w = sub();
        s.focusable = !w->isMaximized();
        s.focused = w->isAncestorOf(QApplication::focusWidget());
        const QWidget* view = w->parentWidget();
        s.offscreen = view && !view->rect().intersects(w->geometry());
        return s;
    }

private:
    QMdiSubWindow* sub() const { return static_cast<QMdiSubWindow*>(widget()); }
};

QAccessibleInterface* workWindowAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("QMdiSubWindow")) return nullptr;
    auto* sub = qobject_cast<QMdiSubWindow*>(object);
    if (!sub || !sub->mdiArea() || !qobject_cast<MdiFrame*>(sub->mdiArea()->window())) return nullptr;
    return new WorkWindowAccessible(sub);
}
}  // namespace

MdiFrame::MdiFrame(const QString& name, QWidget* parent) : VbForm(name, parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new QMenuBar(this);
    m_bar->setNativeMenuBar(false);
    column->setMenuBar(m_bar);
    m_menus = new VbMenuBar(m_bar);
    m_top = new QWidget(this);
    m_top->setLayout(new QVBoxLayout);
    m_top->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_top);
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    // a child larger than the area can be scrolled to
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(m_area, 1);
    m_bottom = new QWidget(this);
    m_bottom->setLayout(new QHBoxLayout);
    m_bottom->layout()->setContentsMargins(0, 0, 0, 0);
    m_bottom->layout()->setSpacing(0);
    column->addWidget(m_bottom);
    setBackColor(m_backColor);
    theFrame() = this;
    static const bool accessibleWindows = (QAccessible::installFactory(workWindowAccessible), true);
    (void)accessibleWindows;
    connect(m_area, &QMdiArea::subWindowActivated, this, [] { noteActivationChange(); });
}

MdiFrame::~MdiFrame() {
    if (theFrame() == this) theFrame() = nullptr;
}

MdiFrame* MdiFrame::instance() { return theFrame(); }

VbForm* MdiFrame::ActiveForm() const {
    QMdiSubWindow* sub = m_area->activeSubWindow();
    if (!sub) return nullptr;
    auto* form = qobject_cast<VbForm*>(sub->widget());
    return form && form->isLoaded() && !sub->isHidden() ? form : nullptr;
}

QList<VbForm*> MdiFrame::childForms() const {
    QList<VbForm*> out;
    for (QMdiSubWindow* sub : m_area->subWindowList())
        if (auto* form = qobject_cast<VbForm*>(sub->widget()); form && form->isLoaded()) out.append(form);
    return out;
}

void MdiFrame::addChild(VbForm* form) {
    if (form->outerWindow() != form) return;   // already in a sub-window
    // A form sized before it had its sub-window keeps that size inside it: the sub-window would
    // otherwise take the size hint of a form without a layout, a title bar and nothing under it.
    const bool sized = form->testAttribute(Qt::WA_Resized);
    const QSize inside = form->size();
    QMdiSubWindow* sub = m_area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    if (sized) sub->resize(inside.grownBy(sub->contentsMargins()));
    sub->hide();
}

void MdiFrame::activateChild(VbForm* form) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->outerWindow())) {
        m_area->setActiveSubWindow(sub);
        activateWindow();
        // an activated window takes the keys: its last focused control, else its first that takes the focus
        if (!form->isAncestorOf(QApplication::focusWidget())) {
            QWidget* to = form->focusWidget();
            if (!to || !to->isVisible() || !to->isEnabled()) {
                to = nullptr;
                for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
                    if (form->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                        to = w;
                        break;
                    }
            }
            if (to) to->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
}

void MdiFrame::childClosing(VbForm* form) {
    if (m_unloading || !isLoaded()) return;   // the frame closing takes its windows down together
    auto* closing = qobject_cast<QMdiSubWindow*>(form->outerWindow());
    if (!closing || m_area->activeSubWindow() != closing) return;
    const QList<QMdiSubWindow*> order = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (*it == closing || (*it)->isHidden()) continue;
        auto* next = qobject_cast<VbForm*>((*it)->widget());
        if (!next || !next->isLoaded()) continue;
        closing->hide();
        // after the closing window's own command: its handler's requests (a refill) come before the
        // activation steps of the window under it; posted, it waits for a reply being read as a timer's
        // tick does
        QTimer::singleShot(0, next, [this, window = QPointer<VbForm>(next)] {
            afterReply([this, window] {
                if (window && window->isLoaded() && !m_unloading) activateChild(window);
            });
        });
        return;
    }
}

void MdiFrame::Arrange(int arrangement) {
    switch (arrangement) {
    case 0: {
        // each window keeps its size, one title bar further right and down than the one under it;
        // the active one ends on top
        QMdiSubWindow* active = m_area->activeSubWindow();
        int n = 0;
        for (QMdiSubWindow* sub : m_area->subWindowList(QMdiArea::StackingOrder)) {
            if (sub->isHidden() || sub->isMinimized()) continue;
            if (sub->isMaximized()) sub->showNormal();
            QStyleOptionTitleBar bar;
            bar.initFrom(sub);
            const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub);
            sub->move(n * step, n * step);
            sub->raise();
            ++n;
        }
        if (active) m_area->setActiveSubWindow(active);
        break;
    }
    case 1:
    case 2: m_area->tileSubWindows(); break;
    case 3: {
        // the minimised children in a row along the bottom of the area
        int x = 0;
        for (QMdiSubWindow* sub : m_area->subWindowList()) {
            if (!sub->isMinimized() || sub->isHidden()) continue;
            const QSize s = sub->size();
            if (x + s.width() > m_area->viewport()->width() && x > 0) x = 0;
            sub->move(x, m_area->viewport()->height() - s.height());
            x += s.width();
        }
        break;
    }
    default: raiseControlError(380);
    }
}

void MdiFrame::setBackColor(long vbColor) {
    m_backColor = vbColor;
    m_area->setBackground(QBrush(paintColor(vbColor, this)));
}

bool MdiFrame::unloadSequence(int mode) {
    int cancel = 0;
    fire([&] { Form_QueryUnload(cancel, mode); });
    if (cancel) return false;
    // A child whose own unload closed the frame is left to finish it: its handlers must not run twice.
    QList<VbForm*> children = childForms();
    children.removeIf([](const VbForm* child) { return child->m_unloading; });
    for (VbForm* child : children) {
        int childCancel = 0;
        fire([&] { child->Form_QueryUnload(childCancel, vbFormMDIForm); });
        if (childCancel) return false;
    }
    for (VbForm* child : children) {
        int childCancel = 0;
        fire([&] { child->Form_Unload(childCancel); });
        if (childCancel) return false;
        child->tearDown();
    }
    fire([&] { Form_Unload(cancel); });
    if (cancel) return false;
    tearDown();
    return true;
}

}  // namespace adapters
