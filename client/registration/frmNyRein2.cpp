/*
 * Shows a structure's registration table for reading, using the form shared with the work table in
 * its View variant. Loading fills the code lists first and then locks grids, combos and text
 * fields. Activation and deactivation switch the database the program works on, so the inherited
 * fetches depend on which window is active. The two buttons pass their work on through hooks.
 */
#include "frmNyRein2.h"

#include "bodbox.h"
#include "einingar.h"
#include "formroutines.h"
#include "fpedit.h"
#include "kodalistar.h"
#include "propertyhooks.h"
#include "recordwindows.h"
#include "registrationhooks.h"
#include "samanburdur.h"
#include "session.h"
#include "spreadgrid.h"
#include "toflur.h"
#include "twips.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbtab.h"
#include "vinnsla.h"

namespace registration {

using namespace adapters;

frmNyRein2* frmNyRein2::instance() { return globalForm<frmNyRein2>().get(); }
frmNyRein2* frmNyRein2::ifLoaded() { return globalForm<frmNyRein2>().ifLoaded(); }

// The base constructor must already have created both buttons, since their pointers are connected
// here.
frmNyRein2::frmNyRein2(QWidget* parent) : RegistrationTableForm(QStringLiteral("frmNyRein2"), Variant::View, parent) {
    connect(butSkoda, &VbButton::Click, this, &frmNyRein2::butSkoda_Click);
    connect(cmdSkrifaExcel, &VbButton::Click, this, &frmNyRein2::cmdSkrifaExcel_Click);
}

void frmNyRein2::Form_Load() {
    resize(twipsToPixels(11535, this), twipsToPixels(7110, this));
    core::SynaForm(this);
    styleGrids();
    fillFixedLists();
    core::FyllaKodalista(*cmbEfnu, QStringLiteral("BYGGEFNI"), 2, true);
    core::FyllaKodalista(*cmbEfnb, QStringLiteral("BYGGEFNI"), 2, true);
    // Only a failure of this list is reported, and loading continues without it.
    if (!core::FyllaKodalista(*cmbBstig, QStringLiteral("BSTIG2"), 2, true))
        core::BirtaBodBox(QStringLiteral("Tókst ekki að sækja byggingarstig"), 48);
    core::FyllaMatsstigalista(*cmbmBstig);
    // read-only: the grids locked (whole sheets, so the rows that later fetches add are locked too), the
    // lists fixed, the text fields display only
    for (SpreadGrid* g : findChildren<SpreadGrid*>()) {
        g->setBlockMode(false);
        g->setRow(-1);
        g->setCol(-1);
        g->setLock(true);
    }
    for (VbCombo* c : findChildren<VbCombo*>()) c->setLocked(true);
    // Matches by object name prefix, so a field not named txt... stays editable unless handled
    // separately, as datSkranDags is below.
    for (FpEdit* e : findChildren<FpEdit*>())
        if (e->objectName().startsWith(QStringLiteral("txt"))) e->setControlType(1);
    // One right decides both: without it the workbook button is hidden and the registration date
    // becomes display only.
    const bool right = core::session().gRettSkrSkraningartoflu;
    adapters::setVisible(cmdSkrifaExcel, right);
    if (!right) datSkranDags->setControlType(1);
}

// Must stay paired with the deactivation below: 0 selects this window's database, 1 restores the
// work database for the other windows.
void frmNyRein2::Form_Activate() { core::SkiptaUmGrunn(0); }
void frmNyRein2::Form_Deactivate() { core::SkiptaUmGrunn(1); }

void frmNyRein2::butSkoda_Click() {
    // Numbers and captions are read at the click, so they follow the structure then shown.
    core::callHook(core::propertyHooks().SynaUppgjor, "SynaUppgjor", landnr(), mhlnr(), labHeiti->Caption(),
                         labsveit->Caption());
}

void frmNyRein2::cmdSkrifaExcel_Click() {
    // the view has no stable rule, so the ordinary template always
    core::callHook(registrationHooks().cmdSkrifaExcel, "cmdSkrifaExcel", *static_cast<RegistrationTableForm*>(this),
                         false);
}

}  // namespace registration
