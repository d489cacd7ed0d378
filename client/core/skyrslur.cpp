#include "skyrslur.h"

#include "settingsfiles.h"

namespace core {

ReportHooks& reportHooks() {
    static ReportHooks hooks;
    return hooks;
}

ReportWindow* frmskyrslur() {
    if (!reportHooks().frmskyrslur) {
        SkrifaLogg(QStringLiteral("ekki tengt: frmskyrslur"));
        return nullptr;
    }
    return reportHooks().frmskyrslur();
}

}  // namespace core
