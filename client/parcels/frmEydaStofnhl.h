#pragma once
// Removing a parcel made by a split, with its name, owner and occupant: "&Eyða" deletes it from the
// user's work database (after the register confirmation when that is still owed); "&Tilkynna sýslum.
// eyðingu" checks the deletion on the server and sends the deletion notice (blSendaqvr) or marks the
// parcel deleted. The structure list's set-up (EydaStofnhluta) fills the grid, the reasons, the parcel
// label and the two flags, and shows the window modally; the delivery window reads and may clear
// VerdurAdStadfesta.
#include "controlarray.h"
#include "requesttext.h"
#include "vbform.h"

namespace adapters {
class SpreadGrid;
class VbButton;
class VbCombo;
class VbLabel;
class VbTextBox;
}  // namespace adapters

namespace parcels {

class frmEydaStofnhl : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmEydaStofnhl(QWidget* parent = nullptr);
    static frmEydaStofnhl* instance();   // loaded on first use, anew after it was unloaded
    static frmEydaStofnhl* ifLoaded();

    bool blSendaqvr = false;            // the notice goes as kind SAL instead of marking the parcel
    bool VerdurAdStadfesta = false;     // to be confirmed in the register before it is deleted

    void Form_Load() override;
    void butEyda_Click();
    void butTilkSysl_Click();
    void butTilbaka_Click();

    adapters::VbLabel* Label1 = nullptr;
    adapters::ControlArray<adapters::VbLabel> Label2;
    adapters::VbLabel* lbLandnr = nullptr;      // caption the number as shown, tag the parcel number
    adapters::SpreadGrid* sprStofnhl = nullptr;
    adapters::VbCombo* cmbDelSkyr = nullptr;    // "<code>:<text>", item data 1 when an explanation is required
    adapters::VbTextBox* txtNanar = nullptr;
    adapters::VbButton* butEyda = nullptr;
    adapters::VbButton* butTilkSysl = nullptr;
    adapters::VbButton* butTilbaka = nullptr;

private:
    bool athugaInnslatt();
    void SynaUpprunaLandeignar(const QString& landnr, QString& uppruni, bool& lagaStaerd);
};

// The reason of a reason-list entry: code before the first ':', text after it; no ':' gives code "99"
// and the whole entry. svid is the second ':'-field as request 257 sends it ("" without a ':').
struct Eydingarastaeda {
    QString kodi, astaeda, svid;
};
Eydingarastaeda lesaAstaedu(const QString& entry);

// "<parcel>;<user>;<code>;<reason> <explanation>;"; reason and explanation are made safe for the
// ';'-separated request.
core::RequestText eydingartexti(const QString& landnr, int notandi, const Eydingarastaeda& a, const QString& nanar);

}  // namespace parcels
