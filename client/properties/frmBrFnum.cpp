/*
 * Sends the server a new permanent number for a property together with the reason the property was
 * formed. On activation the reason already recorded for the current number is looked up and
 * preselected. Confirming checks both numbers and the reason, sends the change and turns the reply
 * code into a message. The window closes on success or by the back button, and stays open with its
 * contents after a refusal. The parcel number is held in a static string outside the window and
 * goes into the request as it stands at that moment.
 */
#include "frmBrFnum.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "krokar.h"
#include "propertyhooks.h"
#include "session.h"
#include "skilabod.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace properties {

using namespace adapters;

namespace {
// The position in this list is the reason code exchanged with the server, so the order is part of
// the protocol. Codes 0 to 2 are sent with their own caption, and codes 3 to 5 need an explanation
// typed by the user.
const char* const kAstaedur[] = {"Nýbygging",       "Viðbygging", "Ofanábygging", "Breytt skipting",
                                 "Flutt af annari landeign", "Annað"};
}  // namespace

frmBrFnum* frmBrFnum::instance() { return globalForm<frmBrFnum>().get(); }
frmBrFnum* frmBrFnum::ifLoaded() { return globalForm<frmBrFnum>().ifLoaded(); }

// One string shared by the whole program, created at the first call. It keeps its value when the
// window is unloaded.
QString& frmBrFnum::bLandnr() {
    static QString landnr;
    return landnr;
}

frmBrFnum::frmBrFnum(QWidget* parent) : VbForm(QStringLiteral("frmBrFnum"), parent) {
    setCaption(QStringLiteral("Breyta fastanúmeri"));
    auto label = [this](const char* name, const char* caption) {
        return named(new VbLabel(QString::fromUtf8(caption), this), QString::fromUtf8(name));
    };
    Label1 = label("Label1", "Fastanúmer:");
    Label2 = label("Label2", "Var");
    Label3 = label("Label3", "Verður");
    Label5 = label("Label5", "Nánari skýring");
    txtGfnum = named(new VbTextBox(this), QStringLiteral("txtGfnum"));
    txtNfnum = named(new VbTextBox(this), QStringLiteral("txtNfnum"));
    txtSkyring = named(new VbTextBox(this), QStringLiteral("txtSkyring"));
    Frame1 = named(new VbFrame(this), QStringLiteral("Frame1"));
    Frame1->setCaption(QStringLiteral("Ástæður fyrir myndun fasteignar"));
    lstAstaeda = named(new VbList(Frame1), QStringLiteral("lstAstaeda"));
    auto* f = new QVBoxLayout(Frame1);
    f->addWidget(lstAstaeda);
    butStadfesta = named(new VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("butStadfesta"));
    butTilbaka = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("butTilbaka"));
    butTilbaka->setCancel(true);

    auto* numbers = new QGridLayout;
    numbers->addWidget(Label1, 0, 0);
    numbers->addWidget(Label2, 0, 1);
    numbers->addWidget(txtGfnum, 0, 2);
    numbers->addWidget(Label3, 1, 1);
    numbers->addWidget(txtNfnum, 1, 2);
    auto* text = new QHBoxLayout;
    text->addWidget(Label5);
    text->addWidget(txtSkyring, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(butStadfesta);
    buttons->addWidget(butTilbaka);
    auto* v = new QVBoxLayout(this);
    v->addLayout(numbers);
    v->addWidget(Frame1);
    v->addLayout(text);
    v->addLayout(buttons);

    connect(butStadfesta, &VbButton::Click, this, &frmBrFnum::butStadfesta_Click);
    connect(butTilbaka, &VbButton::Click, this, &frmBrFnum::butTilbaka_Click);
}

void frmBrFnum::fyllaAstaedur() {
    // Form_Load and Form_Activate both call this. Without the test the reasons would be added
    // twice, and the list positions would no longer match the codes.
    if (lstAstaeda->ListCount() != 0) return;
    for (const char* a : kAstaedur) lstAstaeda->AddItem(QString::fromUtf8(a));
}

void frmBrFnum::Form_Load() {
    core::MidjaForm(this);
    fyllaAstaedur();
}

// Runs at each activation, so a recorded reason replaces the current selection each time. A failed
// request or read leaves the list and the explanation as they were.
void frmBrFnum::Form_Activate() {
    fyllaAstaedur();
    // a number with a ';' is no number (the change refuses it): there is no reason to look up
    const core::RequestText t{core::refused(txtGfnum->Text())};
    // The refusal is tested first, so a number with a ';' sends nothing.
    if (t.isRefused() || core::SendaBeidni(392, t, core::session().gBeidniFlagg) != 0) return;
    QString rec;
    if (core::getRec(rec, 50) != 0) return;
    const int code = int(vb::Val(core::SaekjaSvid(rec, 1)));
    // a recorded reason outside the list is passed over
    if (code < 0 || code >= lstAstaeda->ListCount()) return;
    lstAstaeda->setListIndex(code);
    // The same limit as in butStadfesta_Click: from code 3 on the reason has an explanation of its
    // own, which the server returns in field 2.
    if (code > 2) txtSkyring->setText(core::SaekjaSvid(rec, 2));
}

// The checks run in a fixed order: current number, reason, new number, then whether the two are
// equal. The first that fails shows its message and ends the handler before anything is sent.
void frmBrFnum::butStadfesta_Click() {
    const QString var = txtGfnum->Text(), verdur = txtNfnum->Text();
    // a number with a ";" in it would shift the request's fields: it is as wrong as a short one
    const auto rangt = [](const QString& numer) { return numer.size() < 7 || numer.contains(u';'); };
    if (rangt(var)) {
        core::BirtaBodBox(QStringLiteral("Fastanúmer var vantar eða er rangt"), 16);
        return;
    }
    // Below zero when no reason is selected. That is allowed: the request then carries the code
    // "-01" and an empty reason.
    const int code = lstAstaeda->ListIndex();
    QString reason;
    if (code >= 3) {
        reason = vb::Trim(txtSkyring->Text());
        if (reason.isEmpty()) {
            core::BirtaBodBox(QStringLiteral("Það vantar nánari ástæðu!"));
            return;
        }
    } else if (code >= 0) {
        reason = QString::fromUtf8(kAstaedur[code]);
    }
    if (rangt(verdur)) {
        core::BirtaBodBox(QStringLiteral("Fastanúmer vantar eða er rangt"), 16);
        return;
    }
    if (var == verdur) {
        core::BirtaBodBox(QStringLiteral("Fastanúmer það sama"), 16);
        return;
    }
    // Two digits with a leading zero: selection 4 goes out as "04".
    const QString codeText = code < 0 ? QStringLiteral("-01") : QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
    // the numbers have been refused with a ';' above; the explanation is typed
    const core::RequestText texti{core::raw(bLandnr()), core::refused(var), core::refused(verdur), core::raw(codeText),
                                  core::typed(reason)};
    // The fields go out as parcel, current number, new number, reason code and reason text.
    const int result = core::SendaBeidni(391, texti, core::session().gBeidniFlagg);
    switch (result) {
    case 0:
        core::SynaSkilabod(106);
        // The ownership parts are reloaded while this window is still loaded, and only then is it
        // closed.
        core::callHook(core::propertyHooks().endurhladaEignarhluta, "endurhladaEignarhluta");
        Unload();
        return;
    // The refusals with a text of their own name the number at fault: codes 88, 78 and 97 concern
    // the new number, code 98 the current one. The window stays open so that the entry can be
    // corrected.
    case 88:
        core::BirtaBodBox(QStringLiteral("Fastanúmer ") + verdur + QStringLiteral(" er ógilt!"), 16);
        return;
    case 78:
        core::BirtaBodBox(QStringLiteral("Fastanúmer ") + verdur + QStringLiteral(" er þegar til!"), 16);
        return;
    case 98:
        core::BirtaBodBox(QStringLiteral("Fastanúmer ") + var + QStringLiteral(" er til í VQ!"), 16);
        return;
    case 97:
        core::BirtaBodBox(QStringLiteral("Fastanúmer ") + verdur + QStringLiteral(" er til í sögu á öðru landnr!"), 16);
        return;
    default:
        core::SynaSkilabod(result);
        return;
    }
}

void frmBrFnum::butTilbaka_Click() { Unload(); }

}  // namespace properties
