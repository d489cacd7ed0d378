/*
 * Asks for a whole number in a small modal dialog and returns it to the caller. The free function
 * FaFjoldann passes the call to the shared form, whose method presets the field, shows the window
 * and then returns m_fjoldi. The buttons only write m_fjoldi and unload, so that member carries
 * the answer out of the modal loop.
 */
#include "frmfjoldi.h"

#include "formroutines.h"
#include "fpedit.h"
#include "vbcontrols.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace properties {

using namespace adapters;

frmfjoldi* frmfjoldi::instance() { return globalForm<frmfjoldi>().get(); }
frmfjoldi* frmfjoldi::ifLoaded() { return globalForm<frmfjoldi>().ifLoaded(); }

frmfjoldi::frmfjoldi(QWidget* parent) : VbForm(QStringLiteral("frmfjoldi"), parent) {
    setCaption(QStringLiteral("Stofna fasteign"));
    lbtexti = named(new VbLabel(QStringLiteral("Sláðu inn þann fjölda sem á að stofna "), this), QStringLiteral("lbtexti"));
    fpfjoldi = named(new FpLongInteger(this), QStringLiteral("fpfjoldi"));
    // the count is a 16-bit number; nothing below 0 makes sense as a count
    fpfjoldi->setMinValue(0);
    // The upper limit is the largest qint16, so the cast in OKButton_Click cannot overflow for a
    // value in range.
    fpfjoldi->setMaxValue(32767);
    OKButton = named(new VbButton(QStringLiteral("Í lagi"), this), QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = named(new VbButton(QStringLiteral("Hætta við"), this), QStringLiteral("CancelButton"));
    CancelButton->setCancel(true);
    auto* v = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(lbtexti);
    row->addWidget(fpfjoldi);
    v->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    v->addLayout(buttons);
    connect(OKButton, &VbButton::Click, this, &frmfjoldi::OKButton_Click);
    connect(CancelButton, &VbButton::Click, this, &frmfjoldi::CancelButton_Click);
}

qint16 frmfjoldi::FaFjoldann(qint16 fjoldi, QWidget* eigandi) {
    // Cleared before showing, so a window closed without either button gives 0 and not the
    // previous count.
    m_fjoldi = 0;
    fpfjoldi->setValue(fjoldi);
    core::MidjaForm(this);
    Show(1, eigandi);
    // Read after the button has called Unload, so the answer must be a member of the form and not
    // be taken from the field here.
    return m_fjoldi;
}

void frmfjoldi::OKButton_Click() {
    // an empty field counts as 0: nothing is created
    m_fjoldi = qint16(fpfjoldi->Value());
    Unload();
}

void frmfjoldi::CancelButton_Click() {
    m_fjoldi = 0;
    Unload();
}

qint16 FaFjoldann(qint16 fjoldi, QWidget* eigandi) {
    return frmfjoldi::instance()->FaFjoldann(fjoldi, eigandi);
}

}  // namespace properties
