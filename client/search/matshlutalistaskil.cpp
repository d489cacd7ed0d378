/*
 * Finds loaded windows by name for callers that hold no pointer to them, giving null, false or no
 * action when the window is absent.
 */
#include "matshlutalistaskil.h"

#include "krokar.h"

#include "settingsfiles.h"
#include "vberror.h"
#include "vbform.h"

namespace search {

Matshlutalisti* frmVMhl() {
    adapters::VbForm* f = adapters::findForm(QStringLiteral("frmVMhl"));
    if (!f) return nullptr;
    // The cast gives null for a form without the interface, so callers must test the result.
    auto* listi = dynamic_cast<Matshlutalisti*>(f);
    if (!listi) core::ekkiTengt("frmVMhl");
    return listi;
}

bool frmVMhlSynilegur() {
    adapters::VbForm* f = adapters::findForm(QStringLiteral("frmVMhl"));
    return f && f->Visible();
}

void afhladaGlugga(const QString& name) {
    vb::Steps(vb::passOver).run([&] {
        if (adapters::VbForm* f = adapters::findForm(name)) f->Unload();
    });
}

}  // namespace search
