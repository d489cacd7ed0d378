#include "unitshooks.h"

#include "frmBRein.h"
#include "fpedit.h"
#include "modBRein.h"
#include "recordwindows.h"
#include "vbcontrols.h"

namespace units {

void installHooks() {
    // The structure valuation editor's rooms button: its header goes onto the editor, then the units load.
    structures::structureHooks().FaBReinHaedir = [](const structures::BReinHaus& haus, const QString& landnr,
                                                    const QString& mhlnr) {
        frmBRein* f = frmBRein::instance();
        f->txtPStadgr->setText(haus.txtPStadgr);
        f->txtHeiti->setCaption(haus.txtHeiti);
        f->setCaption(haus.caption);
        FaBReinHaedir(landnr, mhlnr);
    };
}

}  // namespace units
