#include "vbevents.h"

#include "messageservice.h"
#include "vberror.h"

#include <QFocusEvent>
#include <QHash>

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

bool countsAsFocusMove(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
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
