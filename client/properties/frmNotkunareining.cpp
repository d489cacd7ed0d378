/*
 * Edits one usage unit in a modal dialog and sends it to the server as request 542. The opener
 * fills the controls and the public fields, then synaModal remembers the usage code as the
 * starting point for later comparisons. While the user works, cobnotk_LostFocus keeps the
 * description in step with the chosen usage. On OK the record is built from the controls by
 * faersla, and only after the server has accepted it are the values copied into the opener's
 * record. Both OK and cancel end by unloading the dialog.
 */
#include "frmNotkunareining.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "krokar.h"
#include "propertyhooks.h"
#include "session.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "fpedit.h"
#include "velja.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace properties {

using namespace adapters;

// "12: Skrifstofa" gives "12", and a text without a colon is taken whole, so a code typed alone is
// its own code.
QString notkunKodi(const QString& entry) {
    const qsizetype colon = entry.indexOf(u':');
    return vb::Trim(colon < 0 ? entry : entry.left(colon));
}

// Cuts at the first colon only, so later ones stay in the text: "12: a: b" gives "a: b". Without a
// colon the result is empty, unlike in notkunKodi.
QString notkunTexti(const QString& entry) {
    const qsizetype colon = entry.indexOf(u':');
    return colon < 0 ? QString() : vb::Trim(entry.mid(colon + 1));
}

frmNotkunareining* frmNotkunareining::instance() { return globalForm<frmNotkunareining>().get(); }
frmNotkunareining* frmNotkunareining::ifLoaded() { return globalForm<frmNotkunareining>().ifLoaded(); }

frmNotkunareining::frmNotkunareining(QWidget* parent) : VbForm(QStringLiteral("frmNotkunareining"), parent) {
    setCaption(QStringLiteral("Stofna/breyta"));
    lblfasteign = named(new VbLabel(QString(), this), QStringLiteral("lblfasteign"));
    lblheiti = named(new VbLabel(QString(), this), QStringLiteral("lblheiti"));
    lblheinum = named(new VbLabel(QString(), this), QStringLiteral("lblheinum"));
    cmdheiti = named(new VbButton(QStringLiteral("&Breyta heiti"), this), QStringLiteral("cmdheiti"));
    setToolTipText(cmdheiti, QStringLiteral("Breyta heiti fasteignar"));
    txtmerking = named(new VbTextBox(this), QStringLiteral("txtmerking"));
    cobnotk = named(new VbCombo(this), QStringLiteral("cobnotk"));
    cobnotk->setDropDownOnFocus(true);
    txtflokkun = named(new VbTextBox(this), QStringLiteral("txtflokkun"));
    OKButton = named(new VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("OKButton"));
    CancelButton = named(new VbButton(QStringLiteral("&Hætta við"), this), QStringLiteral("CancelButton"));
    CancelButton->setCancel(true);

    auto* g = new QGridLayout;
    g->addWidget(named(new VbLabel(QStringLiteral("Fasteign:"), this), QStringLiteral("Label1")), 0, 0);
    g->addWidget(lblfasteign, 0, 1);
    g->addWidget(named(new VbLabel(QStringLiteral("Heiti:"), this), QStringLiteral("Label4")), 1, 0);
    g->addWidget(lblheiti, 1, 1);
    g->addWidget(lblheinum, 1, 2);
    g->addWidget(cmdheiti, 1, 3);
    g->addWidget(named(new VbLabel(QStringLiteral("Merking:"), this), QStringLiteral("Label2")), 2, 0);
    g->addWidget(txtmerking, 2, 1, 1, 3);
    g->addWidget(named(new VbLabel(QStringLiteral("Notkun"), this), QStringLiteral("Label6")), 3, 0);
    g->addWidget(cobnotk, 3, 1, 1, 3);
    g->addWidget(named(new VbLabel(QStringLiteral("Lýsing"), this), QStringLiteral("Label3")), 4, 0);
    g->addWidget(txtflokkun, 4, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(buttons);
    resize(520, 220);

    connect(cobnotk, &VbCombo::LostFocus, this, &frmNotkunareining::cobnotk_LostFocus);
    connect(cmdheiti, &VbButton::Click, this, &frmNotkunareining::cmdheiti_Click);
    connect(OKButton, &VbButton::Click, this, &frmNotkunareining::OKButton_Click);
    connect(CancelButton, &VbButton::Click, this, &frmNotkunareining::CancelButton_Click);
}

// The combo and the unit's number have to be set before this call. The code stored in m_notkun is
// what cobnotk_LostFocus compares with; without it, merely passing through the combo would replace
// the description the opener filled in.
void frmNotkunareining::synaModal(QWidget* eigandi) {
    setCaption(u'N' + NotkunareiningarNumer);
    m_notkun = notkunKodi(cobnotk->Text());
    Show(1, eigandi);
}


void frmNotkunareining::cobnotk_LostFocus() {
    // a description the user typed stays until another usage is chosen
    const QString kodi = notkunKodi(cobnotk->Text());
    // From "1" to a typed "2", with "2: Lager" in the list, the description becomes "Lager". A
    // code that is not in the list and has no text of its own empties it.
    if (kodi != m_notkun) txtflokkun->setText(notkunTexti(notkunarfaersla(cobnotk->Text())));
    m_notkun = kodi;
}

// A code typed without its text is the usage of the list that has that code, as when it is picked.
QString frmNotkunareining::notkunarfaersla(const QString& texti) const {
    // A text with a colon already carries its description and is used as it stands, even when the
    // list has another text for the code.
    if (texti.contains(u':')) return texti;
    const QString kodi = notkunKodi(texti);
    for (int i = 0; i < cobnotk->ListCount(); ++i)
        if (!kodi.isEmpty() && notkunKodi(cobnotk->List(i)) == kodi) return cobnotk->List(i);
    // With no match, or an empty code, the text comes back unchanged, and the caller then finds no
    // description in it.
    return texti;
}

// Hands lblheinum to the pickers as the target field, then lets the hook choose a name for the
// session's parcel. A code above 0 means something was chosen; otherwise the labels and the
// session are not touched here.
void frmNotkunareining::cmdheiti_Click() {
    core::PickerState& p = core::pickers();
    p.gMarkreitur = lblheinum;
    core::callHook(core::propertyHooks().FyllaHeitiLandeignar, "FyllaHeitiLandeignar", core::session().gLandnr);
    if (p.gValinnKodi > 0) {
        core::session().gHeinum = QString::number(p.gValinnKodi);
        // The picker state is shared by the whole program. It is emptied after use so that this
        // choice is not taken for a new one the next time a picker closes without one.
        p.gValinnKodi = 0;
        lblheiti->setCaption(p.gValinnTexti);
        p.gValinnTexti.clear();
        // -1 is the Visual Basic value for True: the session is marked as having a changed record.
        core::session().gFaerslaBreytt = -1;
    }
}

// The usage comes from m_notkun and not from the combo, so the caller has to refresh it first, as
// OKButton_Click does. A new unit is sent with the number "0", and the server answers with the
// real one.
core::RequestText frmNotkunareining::faersla() const {
    // the class and the marking are typed, and so may the usage code be: its combo takes typing
    return core::RequestText{core::raw(NyNotkunarEining ? QStringLiteral("0") : NotkunareiningarNumer),
                             core::raw(lblfasteign->Caption()), core::raw(lblheinum->Caption()), core::typed(m_notkun),
                             core::typed(txtflokkun->Text()), core::typed(txtmerking->Text())};
}

void frmNotkunareining::OKButton_Click() {
    // Takes the code as it stands in the combo now, so the request does not depend on
    // cobnotk_LostFocus having run.
    m_notkun = notkunKodi(cobnotk->Text());
    // A refusal is shown with the server's code and closes the dialog as well; the opener's record
    // then keeps its old values.
    if (core::SendaBeidni(542, faersla(), 0) != 0) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að ") +
                          (NyNotkunarEining ? QStringLiteral("búa til") : QStringLiteral("breyta")) +
                          QStringLiteral(" notkunareiningu ") + core::session().gSvarhaus.Skilakodi);
        Unload();
        return;
    }
    QString r;   // the one record of a stored unit, no end record
    core::getRec(r, 256);
    // For a new unit the first field of the reply is the number it was given. It replaces the "0"
    // in the dialog and goes into the opener's record, and clearing NyNotkunarEining makes the
    // unit count as an existing one from here on.
    if (NyNotkunarEining) {
        NotkunareiningarNumer = core::SaekjaSvid(r, 1);
        setCaption(u'N' + NotkunareiningarNumer);
        NyNotkunarEining = false;
        if (cNotkunarEining) cNotkunarEining->Notnum = NotkunareiningarNumer;
    }
    // The record belongs to the opener and may be null, in which case the unit is stored on the
    // server only. The values are read from the controls before Unload.
    if (cNotkunarEining) {
        cNotkunarEining->Heinum = lblheinum->Caption();
        cNotkunarEining->Heiti = lblheiti->Caption();
        cNotkunarEining->lysing = txtflokkun->Text();
        cNotkunarEining->Notkun = m_notkun;
        cNotkunarEining->Merking = txtmerking->Text();
    }
    Unload();
}

void frmNotkunareining::CancelButton_Click() { Unload(); }

}  // namespace properties
