/*
 * Holds the program's one set of work-window variables and closes the work windows when a register
 * window calls for it in the work database.
 */
#include "vinnugluggar.h"

#include "mdiframe.h"
#include "session.h"
#include "vberror.h"
#include "vbform.h"

#include <QPointer>

namespace core {

WorkWindows& workWindows() {
    static WorkWindows w;
    return w;
}

Vinnugluggi* vinnugluggi() { return workWindows().gVinnugluggi.as<Vinnugluggi>(); }
Uthlutunargluggi* uthlutunargluggi() { return workWindows().gVinnugluggi.as<Uthlutunargluggi>(); }

void LokaVinnugluggum(adapters::VbForm& gluggi) {
    // A tag of "vg" begins with "v", so a work window passed in here closes nothing.
    if (!gluggi.Tag().startsWith(QLatin1String(kRegisterWindowTag)) || session().gGrunnur != 1) return;
    // Unloading one window may take others with it, so the walk holds guarded pointers.
    QList<QPointer<adapters::VbForm>> forms;
    for (adapters::VbForm* f : adapters::Forms()) forms.append(f);
    vb::Steps steps(vb::passOver);
    for (qsizetype i = forms.size() - 1; i >= 0; --i) {
        adapters::VbForm* f = forms[i];
        // The pointer is null when an earlier unload deleted this window.
        if (!f || qobject_cast<adapters::MdiFrame*>(f)) continue;
        if (f->Tag() == QLatin1String(kWorkWindowTag)) steps.run([f] { f->Unload(); });
    }
}

}  // namespace core
