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

namespace {
int tw(int pixels, const QWidget* w) { return pixelsToTwips(pixels, w); }
int px(int twips, const QWidget* w) { return twipsToPixels(twips, w); }
}  // namespace

frmNyRein2* frmNyRein2::instance() { return globalForm<frmNyRein2>().get(); }
frmNyRein2* frmNyRein2::ifLoaded() { return globalForm<frmNyRein2>().ifLoaded(); }

frmNyRein2::frmNyRein2(QWidget* parent) : RegistrationTableForm(QStringLiteral("frmNyRein2"), Variant::View, parent) {
    connect(tabLysing, &VbTab::Click, this, &frmNyRein2::tabLysing_Click);
    connect(tabEin, &VbTab::Click, this, &frmNyRein2::tabEin_Click);
    connect(tabBygg, &VbTab::Click, this, &frmNyRein2::tabBygg_Click);
    Command2.wire([this](VbButton* b, int index) {
        connect(b, &VbButton::Click, this, [this, index] { Command2_Click(index); });
    });
    connect(butSkoda, &VbButton::Click, this, &frmNyRein2::butSkoda_Click);
    connect(cmdSkrifaExcel, &VbButton::Click, this, &frmNyRein2::cmdSkrifaExcel_Click);
}

void frmNyRein2::Form_Load() {
    resize(px(11535, this), px(7110, this));
    core::SynaForm(this);
    styleGrids();
    fillFixedLists();
    core::FyllaKodalista(*cmbEfnu, QStringLiteral("BYGGEFNI"), 2, true);
    core::FyllaKodalista(*cmbEfnb, QStringLiteral("BYGGEFNI"), 2, true);
    if (!core::FyllaKodalista(*cmbBstig, QStringLiteral("BSTIG2"), 2, true))
        core::BirtaBodBox(QStringLiteral("Tókst ekki að sækja byggingarstig"), 48);
    core::FyllaMatsstigalista(*cmbmBstig);
    // read-only: the grids locked, the lists fixed, the text fields display only
    for (SpreadGrid* g : findChildren<SpreadGrid*>()) core::LaesaToflu(g, true);
    for (VbCombo* c : findChildren<VbCombo*>()) c->setLocked(true);
    for (FpEdit* e : findChildren<FpEdit*>())
        if (e->objectName().startsWith(QStringLiteral("txt"))) e->setControlType(1);
    const bool right = core::session().gRettSkrSkraningartoflu;
    adapters::setVisible(cmdSkrifaExcel, right);
    if (!right) datSkranDags->setControlType(1);
}

void frmNyRein2::Form_Activate() { core::SkiptaUmGrunn(0); }
void frmNyRein2::Form_Deactivate() { core::SkiptaUmGrunn(1); }

void frmNyRein2::Form_Unload(int& Cancel) {
    (void)Cancel;
    structures::callHook(structures::structureHooks().FaMatshlutalista, "FaMatshlutalista", landnr(),
                         core::session().gGrunnur);
}

void frmNyRein2::Form_Resize() {
    const QWidget* outer = outerWindow();
    resizeTo(tw(outer->frameGeometry().width(), this), tw(outer->frameGeometry().height(), this));
}

void frmNyRein2::resizeTo(int W, int H) { resizeTabs(W, H, {false, 1980, false}); }

int frmNyRein2::VQFaByggLys(const QString& lnr, const QString& mnr, int beraSaman) {
    (void)beraSaman;
    return fetchDescription(lnr, mnr);
}

int frmNyRein2::VQFaMannvirki(const QString& lnr, const QString& mnr, int beraSaman) {
    (void)beraSaman;
    return fetchSizes(lnr, mnr);
}

int frmNyRein2::FaSamantekt() { return fetchSummary(landnr() + u';' + mhlnr() + QStringLiteral(";0;")); }

void frmNyRein2::setPageCaption(const QString& page) {
    RegistrationTableForm::setPageCaption(QStringLiteral("VQ  "), page);
}

void frmNyRein2::tabLysing_Click(int PreviousTab) {
    (void)PreviousTab;
    if (labHeinum2->Caption() != labHeinum->Caption()) {
        labHeiti->setCaption(core::SaekjaLysingu(labHeinum->Caption()));
        labHeinum2->setCaption(labHeinum->Caption());
    }
    const QString key = landnr(), mhl = mhlnr();
    switch (tabLysing->Tab()) {
    case 0:
        VQFaMannvirki(key, mhl, 0);
        core::FyllaYfirlit(this, key, mhl);
        tabBygg->setTab(0);
        structures::gefaFokus(sprMannv);
        setPageCaption(QStringLiteral("Matshluti - mannvirki"));
        break;
    case 1:
        VQfaHaedir(key, mhl);
        structures::gefaFokus(sprHaed);
        setPageCaption(QStringLiteral("Hæðir"));
        break;
    case 2:
        tabEin->setTab(0);
        setPageCaption(QStringLiteral("Rými - stærðir"));
        break;
    case 3:
        VQFaSamSum(key, mhl);
        structures::gefaFokus(sprSumir);
        setPageCaption(QStringLiteral("Sameign sumra"));
        break;
    case 4:
        FaSamantekt();
        structures::gefaFokus(sprEiningar(1));
        setPageCaption(QStringLiteral("Samantekt"));
        break;
    case 5:
        VQFaMatseiningar(key, mhl, false);
        structures::gefaFokus(sprEignir);
        setPageCaption(QStringLiteral("Eignarhlutar"));
        break;
    default:
        break;
    }
}

void frmNyRein2::tabEin_Click(int PreviousTab) {
    (void)PreviousTab;
    const QString key = landnr(), mhl = mhlnr();
    switch (tabEin->Tab()) {
    case 0:
        FyllaEiningar(this, key, mhl);
        structures::gefaFokus(sprEiningar(0));
        setPageCaption(QStringLiteral("Rými - stærðir"));
        break;
    case 1:
        VQFaAthugasemdir(key, mhl);
        structures::gefaFokus(sprAth);
        setPageCaption(QStringLiteral("Rými - athugasemdir"));
        break;
    case 2:
        VQFaRlys(key, mhl);
        structures::gefaFokus(sprRlys);
        setPageCaption(QStringLiteral("Rými - lýsing"));
        break;
    default:
        break;
    }
}

void frmNyRein2::tabBygg_Click(int PreviousTab) {
    (void)PreviousTab;
    core::Session& s = core::session();
    const QString key = landnr(), mhl = mhlnr();
    switch (tabBygg->Tab()) {
    case 0:
        if (s.gFaerslaBreytt != 0) {
            structures::gefaFokus(sprYfirlit);
        } else {
            VQFaMannvirki(key, mhl, 0);
            structures::gefaFokus(sprMannv);
        }
        setPageCaption(QStringLiteral("Matshluti - mannvirki"));
        break;
    case 1:
        if (s.gFaerslaBreytt == 0) {
            VQFaByggLys(key, mhl, 0);
            s.gFaerslaBreytt = 0;
        }
        if (s.gBreytingarhamur != 0) structures::gefaFokus(cmbAfst);
        setPageCaption(QStringLiteral("Matshluti - lýsing"));
        update();
        break;
    default:
        break;
    }
}

void frmNyRein2::Command2_Click(int Index) {
    (void)Index;
    Unload();
}

void frmNyRein2::butSkoda_Click() {
    structures::callHook(core::propertyHooks().SynaUppgjor, "SynaUppgjor", landnr(), mhlnr(), labHeiti->Caption(),
                         labsveit->Caption());
}

void frmNyRein2::cmdSkrifaExcel_Click() {
    // the view has no stable rule, so the ordinary template always
    structures::callHook(registrationHooks().cmdSkrifaExcel, "cmdSkrifaExcel", *static_cast<RegistrationTableForm*>(this),
                         false);
}

}  // namespace registration
