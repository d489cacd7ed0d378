/*
 * Sends one unit's new floor and number to the server as request 190 and, once the change is
 * taken, closes the dialog and refills the units editor. The opener must have filled the controls
 * before showing the form, since the request's key is read from them: the parcel from the end of
 * Frame1's caption, the structure from txtPMhl, the present floor and number from txtPHaedein. A
 * refused request leaves the dialog open with its entries, so the user can correct them and try
 * again.
 */
#include "frmNyhaed.h"

#include "beidni.h"
#include "requesttext.h"
#include "formroutines.h"
#include "fpedit.h"
#include "modBRein.h"
#include "session.h"
#include "skilabod.h"
#include "vbcompat.h"
#include "vbcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace units {

using namespace adapters;

frmNyhaed* frmNyhaed::instance() { return globalForm<frmNyhaed>().get(); }
frmNyhaed* frmNyhaed::ifLoaded() { return globalForm<frmNyhaed>().ifLoaded(); }

frmNyhaed::frmNyhaed(QWidget* parent) : VbForm(QStringLiteral("frmNyhaed"), parent) {
    setCaption(QStringLiteral("Breyta hæð/einingu"));
    Frame1 = named(new VbFrame(QStringLiteral("Landeignanúmer"), this), QStringLiteral("Frame1"));
    txtPMhl = named(new FpMask(Frame1, QStringLiteral("##")), QStringLiteral("txtPMhl"));
    // butBreyta_Click cuts both unit boxes by position, so these two masks must keep two floor
    // digits, a dash, and then the number.
    txtPHaedein = named(new FpMask(Frame1, QStringLiteral("##-###")), QStringLiteral("txtPHaedein"));
    txtPNyhaedein = named(new FpMask(Frame1, QStringLiteral("##-###")), QStringLiteral("txtPNyhaedein"));
    butBreyta = named(new VbButton(QStringLiteral("&Breyta"), this), QStringLiteral("butBreyta"));
    butTilbaka = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("butTilbaka"));
    butTilbaka->setCancel(true);

    auto* g = new QGridLayout(Frame1);
    g->addWidget(named(new VbLabel(QStringLiteral("Matshluti"), Frame1), QStringLiteral("Label3")), 0, 0);
    g->addWidget(txtPMhl, 0, 1);
    g->addWidget(named(new VbLabel(QStringLiteral("Hæð - eining"), Frame1), QStringLiteral("Label1")), 1, 0);
    g->addWidget(txtPHaedein, 1, 1);
    g->addWidget(named(new VbLabel(QStringLiteral("Ný hæð - eining"), Frame1), QStringLiteral("Label2")), 2, 0);
    g->addWidget(txtPNyhaedein, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(butBreyta);
    buttons->addWidget(butTilbaka);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Frame1);
    all->addLayout(buttons);

    connect(butBreyta, &VbButton::Click, this, &frmNyhaed::butBreyta_Click);
    connect(butTilbaka, &VbButton::Click, this, &frmNyhaed::butTilbaka_Click);
}

void frmNyhaed::Form_Load() { core::MidjaForm(this); }

void frmNyhaed::Form_Activate() {
    txtPNyhaedein->setFocus();
    core::SynaForm(this);
}

void frmNyhaed::butTilbaka_Click() { Unload(); }

void frmNyhaed::butBreyta_Click() {
    const core::Session& s = core::session();
    // Unless both session values are 1 the button does nothing, and no message tells the user so.
    if (s.gRettarSvar != 1 || s.gGrunnur != 1) return;
    const QString landnr = vb::Right(Frame1->Caption(), 6);
    const QString mhlnr = txtPMhl->Text();
    // Cut by position below: "02-15" goes out as floor "02" and number "15".
    const QString haed = txtPHaedein->Text();
    const QString ny = txtPNyhaedein->Text();
    // The masks leave room for a third digit of the number; the server takes two.
    // the parcel is the frame's caption; the boxes are digit masks
    const core::RequestText texti{core::raw(landnr),           core::raw(mhlnr),          core::raw(vb::Mid(haed, 1, 2)),
                                  core::raw(vb::Mid(haed, 4, 2)), core::raw(vb::Mid(ny, 1, 2)), core::raw(vb::Mid(ny, 4, 2))};
    if (core::SendaBeidni(190, texti, 0) != 0) {
        core::SynaSkilabod(105);
        return;
    }
    // Parcel and structure were copied out above, so they outlive the form. The refill rereads all
    // units, because the changed floor affects both the key column and the floor sums.
    Unload();
    core::SynaSkilabod(106);
    FaBReinHaedir(landnr, mhlnr);
}

}  // namespace units
