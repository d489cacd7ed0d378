/*
 * Shows a small modal window that asks for a structure number and a combined floor and unit, and
 * passes them on to be registered as a linked unit. synaAddTengi fills the shared window and opens
 * it, Staðfesta cuts the entry into its parts and hands them to SkraTengieiningu, and both buttons
 * end by unloading the window.
 */
#include "AddTengi.h"

#include "TNGISTEF.h"
#include "formroutines.h"
#include "fpedit.h"
#include "session.h"
#include "twips.h"
#include "vbcompat.h"
#include "vbcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace owners {

using namespace adapters;

AddTengi* AddTengi::instance() { return globalForm<AddTengi>().get(); }
AddTengi* AddTengi::ifLoaded() { return globalForm<AddTengi>().ifLoaded(); }

AddTengi::AddTengi(QWidget* parent) : VbForm(QStringLiteral("AddTengi"), parent) {
    setCaption(QStringLiteral("Bæta við tengi-einingu"));
    Label6 = named(new VbLabel(QStringLiteral("Landeignanúmer"), this), QStringLiteral("Label6"));
    Landnr = named(new VbLabel(this), QStringLiteral("Landnr"));
    Label3 = named(new VbLabel(QStringLiteral("Mhlnr"), this), QStringLiteral("Label3"));
    fpMmhlnr = named(new FpMask(this, QStringLiteral("##")), QStringLiteral("fpMmhlnr"));
    Label2 = named(new VbLabel(QStringLiteral("Hæð-ein"), this), QStringLiteral("Label2"));
    MhlTxt = named(new FpMask(this, QStringLiteral("&&-&&&")), QStringLiteral("MhlTxt"));
    OkCMD = named(new VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("OkCMD"));
    Command2 = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("Command2"));
    Command2->setCancel(true);

    auto* g = new QGridLayout(this);
    g->addWidget(Label6, 0, 0);
    g->addWidget(Landnr, 0, 1);
    g->addWidget(Label3, 1, 0);
    g->addWidget(fpMmhlnr, 1, 1);
    g->addWidget(Label2, 2, 0);
    g->addWidget(MhlTxt, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkCMD);
    buttons->addWidget(Command2);
    g->addLayout(buttons, 3, 0, 1, 2);
    // A twip is 1/1440 inch, so the window is 2.5 inches wide and about 1.3 high whatever the
    // pixel density.
    resize(twipsToPixels(3600, this), twipsToPixels(1900, this));

    connect(OkCMD, &VbButton::Click, this, &AddTengi::OkCMD_Click);
    connect(Command2, &VbButton::Click, this, &AddTengi::Command2_Click);
}

void AddTengi::Form_Load() {
    core::MidjaForm(this);
    core::FelaStundaglas();
}

void AddTengi::OkCMD_Click() {
    const QString mhl = fpMmhlnr->Value();
    const QString haedEin = MhlTxt->Value();
    // The parcel comes from the session's gLandnr, not from the label or tag that synaAddTengi
    // filled, so the session must still stand on the parcel shown.
    properties::SkraTengieiningu(core::session().gLandnr, mhl, vb::Left(haedEin, 2), vb::Right(haedEin, 2));
    Unload();
}

void AddTengi::Command2_Click() { Unload(); }

void synaAddTengi(const QString& birtLandnr, const QString& landnr, const QString& mhl) {
    // The fields are filled before Show(1), because the modal call returns when the window has
    // closed.
    AddTengi* f = AddTengi::instance();
    f->Landnr->setCaption(birtLandnr);
    f->Landnr->setTag(landnr);
    f->fpMmhlnr->setText(mhl);
    f->Show(1);
}

}  // namespace owners
