/*
 * Asks the user for a division method and hands back a number, and sends a parcel's method to the
 * server. veljaAdferd sets the inputs, refills the list and shows the form modally; the buttons
 * leave the answer in gVal and hide the form, and veljaAdferd reads it before unloading.
 * SkraSkiptiadferd stands apart: it takes the method as text from its caller and does not read the
 * dialog.
 */
#include "frmAdferd.h"

#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "messageservice.h"
#include "propertyhooks.h"
#include "requesttext.h"
#include "skilabod.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "frmVMhl.h"
#include "twips.h"

namespace owners {

using namespace adapters;

namespace {

constexpr int kStoreMethod = 322;
constexpr int kSilentCode = 10;

}  // namespace

frmAdferd* frmAdferd::instance() { return globalForm<frmAdferd>().get(); }
frmAdferd* frmAdferd::ifLoaded() { return globalForm<frmAdferd>().ifLoaded(); }

frmAdferd::frmAdferd(QWidget* parent) : VbForm(QStringLiteral("frmAdferd"), parent) {
    setCaption(QStringLiteral("Velja aðferð"));
    Label1 = named(new VbLabel(QStringLiteral("Skipta eftir"), this), QStringLiteral("Label1"));
    cobAdferd = named(new VbCombo(this), QStringLiteral("cobAdferd"));
    lblskilabod = named(new VbLabel(this), QStringLiteral("lblskilabod"));
    lblskilabod->setWordWrap(true);
    cmdStadfesta = named(new VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("cmdStadfesta"));
    CancelButton = named(new VbButton(QStringLiteral("&Hætta við"), this), QStringLiteral("CancelButton"));
    CancelButton->setCancel(true);
    Move(lblskilabod, 120, 120, 4200, 600);
    Move(Label1, 120, 840, 1200, 285);
    Move(cobAdferd, 1380, 800, 2900, 315);
    Move(cmdStadfesta, 1500, 1320, 1300, 375);
    Move(CancelButton, 2940, 1320, 1300, 375);
    resize(twipsToPixels(4500, this), twipsToPixels(1900, this));
    connect(cmdStadfesta, &VbButton::Click, this, [this] { vb::handler([&] { cmdStadfesta_Click(); }); });
    connect(CancelButton, &VbButton::Click, this, [this] { vb::handler([&] { CancelButton_Click(); }); });
}

void frmAdferd::Form_Load() { fyllaLista(); }

void frmAdferd::fyllaLista() {
    cobAdferd->Clear();
    // The code travels as item data because the list position does not identify the entry:
    // Skiptitölu (3), Handskipt (4) and Markaðsaðferð (5) each stand at index 2 when present.
    auto add = [&](const char* text, int code) {
        cobAdferd->AddItem(QString::fromUtf8(text));
        cobAdferd->setItemData(cobAdferd->ListCount() - 1, code);
    };
    if (gTeg == u"L") {
        add("Skiptiflatarmáli", 1);
        add("Rúmmáli", 2);
        // a division figure, manual or market method is kept when stored, never newly chosen
        if (gAdferd == u"S") add("Skiptitölu", 3);
        else if (gAdferd == u"H") add("Handskipt", 4);
        else if (gAdferd == u"M") add("Markaðsaðferð", 5);
        // A third entry exists only for the stored letters S, H and M, so a count of 3 means that
        // entry is the stored method. Another letter leaves two entries and no selection, which
        // cmdStadfesta_Click refuses.
        if (gAdferd == u"F") cobAdferd->setListIndex(0);
        else if (gAdferd == u"R") cobAdferd->setListIndex(1);
        else if (cobAdferd->ListCount() == 3) cobAdferd->setListIndex(2);
        else cobAdferd->setListIndex(-1);
    } else if (gTeg == u"M") {
        // Codes 1 and 2 mean something else here than for a parcel, so a caller must read the
        // answer by the kind it passed.
        add("Handskipt", 1);
        add("Endurreikna", 2);
        cobAdferd->setListIndex(gAdferd == u"H" ? 0 : 1);
    }
}

void frmAdferd::cmdStadfesta_Click() {
    if (cobAdferd->ListIndex() < 0) {
        core::BirtaBodBox(QStringLiteral("Engin aðferð valin!"), 48, QStringLiteral("Velja aðferð"));
        return;
    }
    gVal = static_cast<int>(cobAdferd->ItemData(cobAdferd->ListIndex()));
    // Hidden, not unloaded, since veljaAdferd has still to read gVal.
    Hide();
}

void frmAdferd::CancelButton_Click() {
    gVal = 0;
    Hide();
}

int veljaAdferd(const QString& teg, const QString& adferd, const QString& skilabod) {
    if (frmAdferd* old = frmAdferd::ifLoaded()) old->Unload();
    frmAdferd* f = frmAdferd::instance();
    f->gTeg = teg;
    f->gAdferd = adferd;
    f->fyllaLista();   // the load step, with the inputs set
    f->lblskilabod->setCaption(skilabod);
    f->Show(1);
    const int val = f->gVal;
    f->Unload();
    return val;
}

void SkraSkiptiadferd(const QString& landnr, const QString& adferd) {
    core::ScopedHourglass hourglass(structurelist::frmVMhl::ifLoaded());
    const int svar = core::SendaBeidni(kStoreMethod, core::RequestText{core::raw(vb::Trim(landnr)), core::raw(vb::Trim(adferd))}, 0);
    // Any answer but 0 beeps; code 10 adds no message, other codes show message 105.
    if (svar == 0) return;
    messages().beep();
    if (svar != kSilentCode) core::SynaSkilabod(105);
}

}  // namespace owners
