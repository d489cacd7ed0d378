#include "vbevents.h"

#include "messageservice.h"
#include "vberror.h"
#include "vbkeys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace adapters {

void fire(const std::function<void()>& handler) {
    if (handler) vb::handler(handler);
}

QString controlErrorText(int number) {
    // the numbers the shared catalogue does not carry, with the texts the controls gave them
    static const QHash<int, QString> own = {
        {340, QStringLiteral("Control array element doesn't exist")},
        {360, QStringLiteral("Object already loaded")},
        {362, QStringLiteral("Can't unload controls created at design time")},
        {383, QStringLiteral("'Text' property is read-only")},
        {711, QStringLiteral("Invalid class string")},
        {727, QStringLiteral("There is already a control with the name")},
        {35603, QStringLiteral("Invalid key")},
        {32755, QStringLiteral("Cancel was selected.")},
    };
    const auto it = own.constFind(number);
    return it != own.cend() ? *it : vb::errorText(number);
}

void raiseControlError(int number) { vb::raise(number, controlErrorText(number)); }

namespace {
struct HeldFocus {
    QPointer<QWidget> field;
    FocusHold hold = FocusHold::None;
};
HeldFocus& heldFocus() {
    static HeldFocus held;
    return held;
}

// While a field takes the focus back, presses in its window outside the field reach nothing, nor does
// their release, whenever it comes; a key typed meanwhile goes to the field, which never lost the focus.
// A box its Validate showed is a window of its own and works.
class HeldFocusFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        const auto type = ev->type();
        if (!obj->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(obj);
        if (type == QEvent::MouseButtonRelease && m_dropped && w == m_dropped) {
            m_dropped = nullptr;
            return true;
        }
        const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        if (!press && type != QEvent::KeyPress) return false;
        if (focusHold() != FocusHold::TakingBack || m_resending) return false;
        QWidget* field = heldFocus().field;
        if (w->window() != field->window() || w == field || field->isAncestorOf(w)) return false;
        if (press) {
            m_dropped = w;
            return true;
        }
        field->setFocus(Qt::OtherFocusReason);
        QWidget* target = QApplication::focusWidget();
        if (!target || (target != field && !field->isAncestorOf(target))) return true;
        auto* key = static_cast<QKeyEvent*>(ev);
        QKeyEvent again(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                        key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        // a key the field does not take travels up to its parents, which are outside it: not again
        m_resending = true;
        QCoreApplication::sendEvent(target, &again);
        m_resending = false;
        return true;
    }

private:
    QPointer<QWidget> m_dropped;
    bool m_resending = false;
};
}  // namespace

FocusHold focusHold() {
    const HeldFocus& held = heldFocus();
    return held.field ? held.hold : FocusHold::None;
}

void holdFocus(QWidget* field, FocusHold hold) {
    static HeldFocusFilter* filter = nullptr;
    if (field && hold == FocusHold::TakingBack && !filter && qApp) {
        filter = new HeldFocusFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    heldFocus() = {hold == FocusHold::None ? nullptr : field, hold};
}

bool skipsValidation(const QWidget* control) {
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->property("vbSkipsValidation").toBool()) return true;
        if (w->property("vbForm").toBool()) break;
    }
    return false;
}

namespace {
struct OwedCheck {
    QPointer<QWidget> field;
    std::function<bool()> check;
};
OwedCheck& owedCheck() {
    static OwedCheck owed;
    return owed;
}
}  // namespace

void oweCheck(QWidget* field, std::function<bool()> check) {
    static bool watching = false;
    if (!watching && qApp) {
        watching = true;
        // the focus reaching a control that validates; a box or popup in front moves nothing
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
            if (!now || focusHold() != FocusHold::None) return;
            const auto type = now->window()->windowType();
            if (type == Qt::Popup || type == Qt::ToolTip) return;
            settleOwedCheck(now);
        });
    }
    owedCheck() = {field, std::move(check)};
}

bool settleOwedCheck(const QWidget* reached) {
    OwedCheck& owed = owedCheck();
    if (!owed.field || !reached) return true;
    QWidget* field = owed.field;
    if (field == reached || field->isAncestorOf(reached) || !field->isVisible()) {
        owed = {};
        return true;
    }
    if (formOf(reached) != formOf(field) || skipsValidation(reached)) return true;
    const std::function<bool()> check = std::exchange(owed.check, {});
    owed = {};
    return check();
}

bool countsAsFocusMove(Qt::FocusReason reason) {
    // what a Validate handler does with the focus counts; the pass of a refused move does not
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
           focusHold() != FocusHold::TakingBack;
}

bool countsAsFocusMove(const QFocusEvent* e) { return countsAsFocusMove(e->reason()); }

int errorNumberOf(const std::function<void()>& op) {
    try {
        op();
    } catch (const vb::Error& e) {
        return e.number;
    }
    return 0;
}

void controlBeep() { messages().beep(); }

}  // namespace adapters
