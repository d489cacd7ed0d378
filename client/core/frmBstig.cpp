/*
 * Lets the user pick one list entry and writes its code into the field named in the shared picker
 * state. Double click and Enter both go to choose(), which writes the code, marks the choice,
 * releases the target and unloads the window. The list and the target must be set before the
 * window is shown.
 */
#include "frmBstig.h"

#include "formroutines.h"
#include "kodalistar.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "velja.h"
#include "vinnugluggar.h"

#include <QVBoxLayout>

namespace core {

frmBstig* frmBstig::instance() { return adapters::globalForm<frmBstig>().get(); }

frmBstig* frmBstig::ifLoaded() { return adapters::globalForm<frmBstig>().ifLoaded(); }

frmBstig::frmBstig(QWidget* parent) : adapters::VbForm(QStringLiteral("frmBstig"), parent) {
    setCaption(QStringLiteral("Listi yfir byggingarstig"));
    setTag(QString::fromLatin1(kWorkWindowTag));
    Frame1 = adapters::named(new adapters::VbFrame(this), QStringLiteral("Frame1"));
    lstBstig = adapters::named(new adapters::VbList(Frame1), QStringLiteral("lstBstig"));
    cmdTilBaka = adapters::named(new adapters::VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("cmdTilBaka"));
    adapters::setToolTipText(cmdTilBaka, QStringLiteral("Loka mynd"));

    auto* inFrame = new QVBoxLayout(Frame1);
    inFrame->addWidget(lstBstig);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(Frame1);
    rows->addWidget(cmdTilBaka, 0, Qt::AlignRight);
    resize(380, 320);

    connect(lstBstig, &adapters::VbList::DblClick, this, &frmBstig::lstBstig_DblClick);
    connect(lstBstig, &adapters::VbList::KeyPress, this, &frmBstig::lstBstig_KeyPress);
    connect(cmdTilBaka, &adapters::VbButton::Click, this, &frmBstig::cmdTilBaka_Click);
}

void frmBstig::Form_Load() { MidjaForm(this); }

// Runs at each activation, so a window the user has moved is centred again.
void frmBstig::Form_Activate() { SynaForm(this); }

void frmBstig::lstBstig_DblClick() { choose(); }

void frmBstig::lstBstig_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) choose();
}

// Leaves the picker state as it was, so a caller can tell a choice from a close only if
// gValinnKodi was not 1 beforehand.
void frmBstig::cmdTilBaka_Click() { Unload(); }

void frmBstig::choose() {
    // The blank entry, or no entry at all, writes the empty code: the user cleared the stage.
    PickerState& p = pickers();
    p.gMarkreitur.writeChoice(kodiFaerslu(lstBstig->Text()));
    p.gValinnKodi = 1;
    // Released only after the write above, which goes through it.
    p.gMarkreitur = nullptr;
    Unload();
}

}  // namespace core
