/*
 * Shows or clears the wait cursor, on one widget or, for a null target, as an override cursor for
 * the whole application.
 */
#include "mousepointer.h"

#include <QGuiApplication>
#include <QWidget>

namespace adapters {
namespace {
int g_screenPointer = vbDefault;
}

void setMousePointer(QWidget* target, int pointer) {
    if (target) {
        if (pointer == vbHourglass) target->setCursor(Qt::WaitCursor);
        else target->unsetCursor();
        return;
    }
    g_screenPointer = pointer;
    if (pointer == vbHourglass) {
        // Changing an override already in place adds no second level however often the hourglass
        // is set.
        if (QGuiApplication::overrideCursor()) QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        else QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

int mousePointer(const QWidget* target) {
    if (!target) return g_screenPointer;
    // Without the attribute test a wait cursor inherited from a parent would count as the widget's
    // own.
    return target->testAttribute(Qt::WA_SetCursor) && target->cursor().shape() == Qt::WaitCursor ? vbHourglass
                                                                                                 : vbDefault;
}

}  // namespace adapters
