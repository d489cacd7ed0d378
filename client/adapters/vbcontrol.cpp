/*
 * Gives plain Qt objects the properties of the former controls. What Qt has no place for, such as
 * kind, creation order, index, tab index and the colours as set, is kept in dynamic properties on
 * the object itself, so it goes away with the object. registerControl has to run before a control
 * can be found, because the searches skip objects without a creation order. Positions and sizes
 * are twips outside and pixels inside, and they pass through outer, which swaps a form for the
 * sub-window that holds it.
 */
#include "vbcontrol.h"

#include "twips.h"
#include "vbcolor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <initializer_list>

namespace adapters {
namespace {

constexpr const char* kKind = "vbKind";
constexpr const char* kOrder = "vbCreationOrder";
constexpr const char* kTag = "Tag";
constexpr const char* kIndex = "vbIndex";
constexpr const char* kTabIndex = "vbTabIndex";
constexpr const char* kBackColor = "vbBackColor";
constexpr const char* kForeColor = "vbForeColor";

quint64 nextOrder() {
    static quint64 counter = 0;
    // The first number is 1, which leaves 0 free for creationOrder to report an object that was
    // not registered.
    return ++counter;
}

// A form shown inside the frame is moved and sized by its sub-window, so geometry reads and writes
// go there.
QWidget* outer(QWidget* w) {
    // The check of widget() matters because a sub-window can have other child widgets, and those
    // must keep their own geometry.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && sub->widget() == w) return sub;
    return w;
}
const QWidget* outer(const QWidget* w) { return outer(const_cast<QWidget*>(w)); }

// The result is in pixels; the callers convert it. A top-level window is measured with its frame,
// anything else within its parent.
QRect twipRect(const QWidget* w) {
    const QWidget* o = outer(w);
    return o->isWindow() ? o->frameGeometry() : o->geometry();
}

void setOuterGeometry(QWidget* w, int left, int top, int width, int height) {
    QWidget* o = outer(w);
    if (o->isWindow()) {
        // a window is placed by its frame, but Qt sizes its inside
        const QRect frame = o->frameGeometry();
        const QRect inner = o->geometry();
        const int extraW = frame.width() - inner.width();
        const int extraH = frame.height() - inner.height();
        // Takes the frame's share off the size. If the frame is 816 by 639 around an inside of 800
        // by 600, a request for 500 by 400 resizes the inside to 484 by 361. The move needs no
        // such correction, as QWidget::move places the frame.
        o->move(left, top);
        o->resize(std::max(0, width - extraW), std::max(0, height - extraH));
    } else {
        o->setGeometry(left, top, std::max(0, width), std::max(0, height));
    }
}

}  // namespace

bool isFpEdit(ControlKind k) {
    return k == ControlKind::FpText || k == ControlKind::FpMask || k == ControlKind::FpDateTime ||
           k == ControlKind::FpDoubleSingle || k == ControlKind::FpLongInteger || k == ControlKind::FpCurrency;
}

void registerControl(QObject* control, ControlKind kind) {
    control->setProperty(kKind, static_cast<int>(kind));
    // Registering again may change the kind but keeps the first order, so the control does not
    // move in the lists.
    if (!control->property(kOrder).isValid()) control->setProperty(kOrder, nextOrder());
}

ControlKind controlKind(const QObject* control) {
    const QVariant v = control ? control->property(kKind) : QVariant();
    return v.isValid() ? static_cast<ControlKind>(v.toInt()) : ControlKind::Other;
}

quint64 creationOrder(const QObject* control) {
    return control ? control->property(kOrder).toULongLong() : 0;
}

// Searches the whole tree below the window, not just direct children, and returns the registered
// objects in creation order. A null window gives an empty list.
QList<QObject*> allControlsOf(const QObject* window) {
    QList<QObject*> found;
    if (!window) return found;
    for (QObject* o : window->findChildren<QObject*>()) {
        if (!o->property(kOrder).isValid()) continue;
        // a form inside this one (an MDI child of the frame) keeps its own controls
        bool inOtherForm = false;
        // Climbs from the object towards the window; a form met on the way owns the object. The
        // forms themselves are left out as well by the test after the loop.
        for (QObject* p = o->parent(); p && p != window; p = p->parent())
            if (p->property("vbForm").toBool()) { inOtherForm = true; break; }
        if (!inOtherForm && !o->property("vbForm").toBool()) found.append(o);
    }
    // findChildren follows the object tree, so the sort is what makes the result depend on
    // registration alone.
    std::stable_sort(found.begin(), found.end(),
                     [](const QObject* a, const QObject* b) { return creationOrder(a) < creationOrder(b); });
    return found;
}

QList<QWidget*> controlsOf(const QWidget* window) {
    QList<QWidget*> widgets;
    // Drops registered objects that are not widgets; the cast relies on that test.
    for (QObject* o : allControlsOf(window))
        if (o->isWidgetType()) widgets.append(static_cast<QWidget*>(o));
    return widgets;
}

// Returns the first button in creation order that has the flag set and can be pressed now. A
// hidden or disabled one does not end the search. isVisible also needs the parents to be visible,
// unlike Visible below.
QAbstractButton* pressableButtonWith(const QWidget* window, const char* flag) {
    if (!window) return nullptr;
    for (QWidget* w : controlsOf(window))
        if (w->property(flag).toBool())
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isVisible() && b->isEnabled()) return b;
    return nullptr;
}

QString tagOf(const QObject* control) { return control ? control->property(kTag).toString() : QString(); }
void setTagOf(QObject* control, const QString& tag) { control->setProperty(kTag, tag); }

// Copies geometry as Qt keeps it, relative to the parent, so both widgets should sit in the same
// kind of container. Index, tab index and colours are not copied and must be set separately.
void copyBaseDesign(QWidget* to, const QWidget* from) {
    to->setGeometry(from->geometry());
    to->setFont(from->font());
    // Enabled reads the source's own setting, so a source that is grey only because its container
    // is disabled still gives an enabled copy.
    to->setEnabled(Enabled(from));
    to->setToolTip(from->toolTip());
    setTagOf(to, tagOf(from));
    to->setObjectName(from->objectName());
}

int indexOf(const QObject* control) {
    const QVariant v = control ? control->property(kIndex) : QVariant();
    // -1 stands for a control without an index, since 0 is a valid one.
    return v.isValid() ? v.toInt() : -1;
}
void setIndexOf(QObject* control, int index) { control->setProperty(kIndex, index); }

// isHidden tells about the control's own state, so hiding its container does not make it read as
// hidden. For a form in the frame the sub-window is asked, and setVisible acts on it too;
// otherwise an empty frame would be left behind.
bool Visible(const QWidget* control) { return !outer(control)->isHidden(); }
void setVisible(QWidget* control, bool visible) { outer(control)->setVisible(visible); }

// Qt sets this attribute when the widget itself is disabled, not when it is disabled through its
// parent, which isEnabled would also report.
bool Enabled(const QWidget* control) { return !control->testAttribute(Qt::WA_ForceDisabled); }
void setEnabled(QWidget* control, bool enabled) { control->setEnabled(enabled); }

bool TabStop(const QWidget* control) {
    // A compound control passes its focus on, so the answer is that of the widget which really
    // takes it.
    if (control->focusProxy()) return TabStop(control->focusProxy());
    return (control->focusPolicy() & Qt::TabFocus) != 0;
}
void setTabStop(QWidget* control, bool tabStop) {
    QWidget* target = control->focusProxy() ? control->focusProxy() : control;
    if (target->focusPolicy() == Qt::NoFocus) return;   // a read-only field stays out of reach
    // Turning the tab stop off leaves ClickFocus, so the mouse still reaches the control, and the
    // NoFocus test above does not block turning it on again.
    target->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

int TabIndex(const QWidget* control) {
    const QVariant v = control->property(kTabIndex);
    return v.isValid() ? v.toInt() : -1;
}
// Only stores the number; Qt's own tab order is not changed here.
void setTabIndex(QWidget* control, int tabIndex) { control->setProperty(kTabIndex, tabIndex); }

int Left(const QWidget* c) { return pixelsToTwips(twipRect(c).x(), c); }
int Top(const QWidget* c) { return pixelsToTwips(twipRect(c).y(), c); }
int Width(const QWidget* c) { return pixelsToTwips(twipRect(c).width(), c); }
int Height(const QWidget* c) { return pixelsToTwips(twipRect(c).height(), c); }

// For top, width and height, exactly -1 means keep the present value. left has no such meaning, so
// a left of -1 is converted like any other number.
void Move(QWidget* c, int left, int top, int width, int height) {
    const QRect r = twipRect(c);
    setOuterGeometry(c, twipsToPixels(left, c), top == -1 ? r.y() : twipsToPixels(top, c), width == -1 ? r.width() : twipsToPixels(width, c),
                     height == -1 ? r.height() : twipsToPixels(height, c));
}
void setLeft(QWidget* c, int t) {
    // The sides that stay are passed on in pixels as read. Converting them to twips and back could
    // shift them by rounding.
    const QRect r = twipRect(c);
    setOuterGeometry(c, twipsToPixels(t, c), r.y(), r.width(), r.height());
}
void setTop(QWidget* c, int t) {
    const QRect r = twipRect(c);
    setOuterGeometry(c, r.x(), twipsToPixels(t, c), r.width(), r.height());
}
void setWidth(QWidget* c, int t) {
    const QRect r = twipRect(c);
    setOuterGeometry(c, r.x(), r.y(), twipsToPixels(t, c), r.height());
}
void setHeight(QWidget* c, int t) {
    const QRect r = twipRect(c);
    setOuterGeometry(c, r.x(), r.y(), r.width(), twipsToPixels(t, c));
}

QColor paintColor(long vb, const QWidget* widget) {
    // a system colour is the system's, never one that a container painted and its controls inherit
    return toQColor(vb, widget ? QApplication::palette(widget) : QApplication::palette());
}

namespace {

// The colour as code set it (a system colour stays a system colour) and the palette roles it paints.
long storedColor(const QWidget* control, const char* key, long deflt) {
    // Returns the number as it was set, not a colour read from the palette, so a system colour
    // comes back as itself and not as the shade it had when painted.
    const QVariant v = control->property(key);
    return v.isValid() ? v.value<long>() : deflt;
}

void storeColor(QWidget* control, const char* key, long vbColor, std::initializer_list<QPalette::ColorRole> roles) {
    control->setProperty(key, QVariant::fromValue(vbColor));
    QPalette pal = control->palette();
    const QColor c = paintColor(vbColor, control);
    // setColor without a group sets the active, inactive and disabled colours alike, so the
    // control keeps this colour when it is disabled.
    for (auto role : roles) pal.setColor(role, c);
    control->setPalette(pal);
}

}  // namespace

long BackColor(const QWidget* control, long deflt) { return storedColor(control, kBackColor, deflt); }
void setBackColor(QWidget* control, long vbColor) {
    static const std::initializer_list<QPalette::ColorRole> roles{QPalette::Window, QPalette::Base, QPalette::Button};
    storeColor(control, kBackColor, vbColor, roles);
    // Without this Qt would not fill the background of a plain child widget, and the new colour
    // would not show.
    control->setAutoFillBackground(true);
    // A control's colour is its own: the controls on it that have none keep the system's rather than
    // inheriting the container's (a transparent label still shows the container through).
    for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Skips children that have a colour of their own. Direct children are enough, since deeper
        // ones inherit from them. The loop reaches the children present at the time of the call.
        if (child->isWindow() || child->property(kBackColor).isValid()) continue;
        QPalette pal = child->palette();
        const QPalette system = QApplication::palette(child);
        for (auto role : roles) pal.setColor(role, system.color(role));
        child->setPalette(pal);
    }
}

long ForeColor(const QWidget* control, long deflt) { return storedColor(control, kForeColor, deflt); }
void setForeColor(QWidget* control, long vbColor) {
    // Labels draw with WindowText, input fields with Text and buttons with ButtonText, so setting
    // all three works for each kind.
    storeColor(control, kForeColor, vbColor, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});
}

QString ToolTipText(const QWidget* control) { return control->toolTip(); }
void setToolTipText(QWidget* control, const QString& text) { control->setToolTip(text); }

}  // namespace adapters
