#pragma once
// The register of place identifiers (street, farm and place names) of one settlement of a municipality:
// the list, one identifier's details, and creating, renaming and deleting them. Opened modally by the
// parcel editor and the address-name dialog.
#include "requesttext.h"
#include "vbform.h"

#include <QString>

#include <functional>

namespace adapters {
class FpText;
class SpreadGrid;
class VbButton;
class VbCombo;
class VbLabel;
class VbTextBox;
}  // namespace adapters

namespace parcels {

class frmGotur : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmGotur(QWidget* parent = nullptr);
    static frmGotur* instance();
    static frmGotur* ifLoaded();

    QString sveit;       // municipality, four characters
    QString Byggd;       // settlement, two characters
    QString Gata;        // the current identifier; after a save the saved one
    QString KalladFra;   // "frmHeiti2" or "frmStofn2"
    // The address-name dialog's hand-back: its street list gets the identifier when the window closes.
    std::function<void(const QString& gata)> skilaGotu;

    int FyllaStadvisatoflu();
    void opna();                // loads the list and shows the row of Gata; the caller then shows the window   // the row of Gata, 0 when it is not listed

    void Form_Load() override;
    void sprgotur_Click(int col, int row);
    void sprgotur_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void Text1_KeyUp(int& KeyCode, int Shift);
    void cboTegund_Click();
    void txtHeitinf_Change();
    void txtromvnr_KeyUp(int& KeyCode, int Shift);
    void cmdnygata_Click();
    void cmdStadfesta_Click();
    void cmdEyda_Click();
    void Command1_Click();

    adapters::SpreadGrid* sprgotur = nullptr;
    adapters::VbTextBox* txtgotunumer = nullptr;
    adapters::VbCombo* cboTegund = nullptr;
    adapters::VbTextBox* txtHeitinf = nullptr;
    adapters::VbTextBox* txtheititf = nullptr;
    adapters::VbTextBox* txtheitigf = nullptr;
    adapters::VbTextBox* txtheitief = nullptr;
    adapters::VbTextBox* txtromvnr = nullptr;
    adapters::VbLabel* lblromvnr = nullptr;
    adapters::VbTextBox* txtVidskeyti = nullptr;
    adapters::VbTextBox* txtStyttheiti = nullptr;
    adapters::VbTextBox* txtFjoldistadfanga = nullptr;
    adapters::FpText* fplysing = nullptr;
    adapters::VbTextBox* txtsveitarfelag = nullptr;
    adapters::VbTextBox* txtHverfi = nullptr;
    adapters::VbTextBox* Text1 = nullptr;
    adapters::VbButton* cmdnygata = nullptr;
    adapters::VbButton* cmdStadfesta = nullptr;
    adapters::VbButton* cmdEyda = nullptr;
    adapters::VbButton* Command1 = nullptr;

private:
    core::RequestText svaedi() const;   // municipality and settlement, two fields
    void synaRod(int row);      // shows an identifier
    void veljaRod(int row);     // the row active in column 1, scrolled into view
    void hreinsa();             // the fields of a new identifier
    QString kodiTegundar() const;
    int m_synd = 0;             // the row shown last
};

}  // namespace parcels
