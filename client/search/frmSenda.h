#pragma once
// Passing a parcel's work data from one user's work database to another's ("Senda gögn áfram"), and,
// for users with the right, changing the origin user of the work. A document window of the main
// window; the forwarding set-up (StillaSendaMynd) fills the parcel, the sender and the note, shows it
// not modally and puts the focus in the recipient box. After a transfer it leaves the client in the
// valuation database with the structure list reloaded, and closes.
#include "vbform.h"

namespace adapters {
class FpLongInteger;
class FpText;
class VbButton;
class VbCheck;
class VbLabel;
class VbList;
class VbTextBox;
}  // namespace adapters

namespace search {

class frmSenda : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmSenda(QWidget* parent = nullptr);
    static frmSenda* instance();   // loaded on first use, anew after it was unloaded
    static frmSenda* ifLoaded();

    // The users who hold the delivery right for the parcel into lstNot (request 765); mode "1" the
    // origin box asked, "2" the recipient box.
    void FaNotList(const QString& lykill, const QString& hamur);

    void Form_Load() override;
    void Form_Activate() override;
    void butLNot_Click();
    void ButUnot_Click();
    void lstNot_DblClick();
    void chkuppruni_Click();
    void txtIUppruni_Change();
    void txtINyrNot_Change();
    void txtIUppruni_KeyDown(int& KeyCode, int Shift);
    void txtINyrNot_KeyDown(int& KeyCode, int Shift);
    void butStadfesta_Click();
    void butTilbaka_Click();

    adapters::FpText* txtPLandnr = nullptr;     // tag: the parcel key
    adapters::FpText* txtPHeiti = nullptr;
    adapters::VbLabel* lbNotandi = nullptr;
    adapters::FpLongInteger* txtINotId = nullptr;
    adapters::VbLabel* txtPNafnNot = nullptr;
    adapters::VbLabel* lbSendaTil = nullptr;
    adapters::FpLongInteger* txtINyrNot = nullptr;
    adapters::VbLabel* txtPNafnMott = nullptr;
    adapters::VbButton* butLNot = nullptr;
    adapters::VbLabel* lbUppruni = nullptr;
    adapters::FpLongInteger* txtIUppruni = nullptr;
    adapters::VbLabel* txtPNafnUpp = nullptr;
    adapters::VbButton* ButUnot = nullptr;
    adapters::VbCheck* chkuppruni = nullptr;
    adapters::VbList* lstNot = nullptr;
    adapters::VbLabel* lbAth = nullptr;
    adapters::VbTextBox* fpAth = nullptr;
    adapters::VbButton* butStadfesta = nullptr;
    adapters::VbButton* butTilbaka = nullptr;

private:
    void notandaNumerBreytt(adapters::FpLongInteger& box, adapters::VbLabel& nafn);
    void notandaLykill(adapters::FpLongInteger& box, adapters::VbLabel& nafn, int& KeyCode);
    void showUserName(adapters::FpLongInteger& box, adapters::VbLabel& nafn);
    void ljuka();   // the finish after a transfer or an origin change

    QString m_listahamur;       // "1" origin, "2" recipient
    QString m_hafi;             // the holder when the window was last activated
    bool m_uppruniOthekktur = false;   // the holder check failed then: nothing can be confirmed
    QString m_mottakandi;       // the recipient box then
};

}  // namespace search
