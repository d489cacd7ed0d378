/*
 * Builds a read-out window with two labels, a list and a close button, and centres it when it
 * loads. It fetches nothing itself: whoever opens it writes the labels and the list through the
 * public pointers.
 */
#include "frmBSaga.h"

#include "formroutines.h"
#include "vbcombo.h"
#include "vbcontrols.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace core {

frmBSaga* frmBSaga::instance() { return adapters::globalForm<frmBSaga>().get(); }

frmBSaga* frmBSaga::ifLoaded() { return adapters::globalForm<frmBSaga>().ifLoaded(); }

frmBSaga::frmBSaga(QWidget* parent) : adapters::VbForm(QStringLiteral("frmBSaga"), parent) {
    setCaption(QStringLiteral("Byggingasaga"));
    labLandnr = adapters::named(new adapters::VbLabel(QStringLiteral("Landnr"), this), QStringLiteral("labLandnr"));
    adapters::setToolTipText(labLandnr, QStringLiteral("Landnúmer lóðar"));
    labMhl = adapters::named(new adapters::VbLabel(QStringLiteral("Mhl"), this), QStringLiteral("labMhl"));
    adapters::setToolTipText(labMhl, QStringLiteral("Matshlutanúmer (hæð-ein)"));
    // The list has no handlers connected, so a double click or Enter on an entry starts nothing
    // here.
    lstBSaga = adapters::named(new adapters::VbList(this), QStringLiteral("lstBSaga"));
    adapters::setToolTipText(lstBSaga, QStringLiteral("Byggingarstig og dagsetningar byggingastiga"));
    butTilbaka = adapters::named(new adapters::VbButton(QStringLiteral("Til&baka"), this), QStringLiteral("butTilbaka"));
    adapters::setToolTipText(butTilbaka, QStringLiteral("Loka mynd"));

    auto* labels = new QHBoxLayout;
    labels->addWidget(labLandnr);
    labels->addWidget(labMhl);
    labels->addStretch();
    // This layout belongs to the form and takes over the label row added to it.
    auto* rows = new QVBoxLayout(this);
    rows->addLayout(labels);
    rows->addWidget(lstBSaga);
    rows->addWidget(butTilbaka, 0, Qt::AlignRight);
    resize(420, 300);

    connect(butTilbaka, &adapters::VbButton::Click, this, &frmBSaga::butTilbaka_Click);
}

void frmBSaga::Form_Load() { MidjaForm(this); }

// Unloading drops the filled content, so the next instance() starts with an empty list to be
// filled again.
void frmBSaga::butTilbaka_Click() { Unload(); }

}  // namespace core
