/*
 * Builds a window with a list and a close button and centres it on load; it puts nothing in the
 * list itself, so the opener has to fill lstVillur.
 */
#include "frmVillulisti.h"

#include "formroutines.h"
#include "vbcombo.h"
#include "vbcontrols.h"

namespace core {

frmVillulisti::frmVillulisti(QWidget* parent) : adapters::VbForm(QStringLiteral("frmVillulisti"), parent) {
    setCaption(QStringLiteral("Villur"));
    lstVillur = adapters::named(new adapters::VbList(this), QStringLiteral("lstVillur"));
    cmdTilBaka = adapters::named(new adapters::VbButton(QStringLiteral("Til baka"), this), QStringLiteral("cmdTilBaka"));
    cmdTilBaka->setCancel(true);
    // List and button share the right edge 7320 (120 + 7200 and 6300 + 1020), so a change of width
    // has to move both.
    adapters::Move(lstVillur, 120, 120, 7200, 3900);
    adapters::Move(cmdTilBaka, 6300, 4140, 1020, 345);
    adapters::setWidth(this, 7560);
    adapters::setHeight(this, 5040);
    connect(cmdTilBaka, &adapters::VbButton::Click, this, &frmVillulisti::cmdTilBaka_Click);
}

void frmVillulisti::Form_Load() { MidjaForm(this); }

void frmVillulisti::cmdTilBaka_Click() { Unload(); }

}  // namespace core
