#pragma once
// The address name of one new parcel of the new-parcel window: a place identifier of the row's
// settlement, a house number, its letter and a description. It edits the row's clsHeiti record in
// place; the caller shows it modally and reads the record afterwards ("Hætt": a new record cancelled).
#include "heitihnit.h"
#include "requesttext.h"
#include "vbform.h"

namespace adapters {
class FpMask;
class FpText;
class VbButton;
class VbCombo;
class VbLabel;
class VbTextBox;
}  // namespace adapters

namespace parcels {

class frmHeiti2 : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmHeiti2(QWidget* parent = nullptr);
    static frmHeiti2* instance();   // loaded on first use, anew after it was closed
    static frmHeiti2* ifLoaded();

    int radnumerHeitis = 0;   // the grid row whose record is edited
    QString heitisveit;       // the row's municipality and settlement, "mmmm-bb"

    void Form_Load() override;
    void opna();   // the row's record into the fields, after radnumerHeitis and heitisveit are set
    void cboGotur_Click();
    void cmdGotur_Click();
    void cmdStadfesta_Click();
    void cmdhaetta_Click();

    adapters::VbCombo* cboGotur = nullptr;
    adapters::VbLabel* lblstjarna = nullptr;
    adapters::VbButton* cmdGotur = nullptr;
    adapters::FpMask* txtIHnum = nullptr;
    adapters::FpText* txtPAukaHnum = nullptr;
    adapters::VbTextBox* txtRomv = nullptr;
    adapters::FpText* txtLysing = nullptr;
    adapters::FpText* txtHeita = nullptr;
    adapters::VbCombo* cmbNumok = nullptr;
    adapters::VbLabel* Label1 = nullptr;
    adapters::VbLabel* Label3 = nullptr;
    adapters::VbButton* cmdStadfesta = nullptr;
    adapters::VbButton* cmdhaetta = nullptr;

private:
    core::RequestText lykillGatna() const;   // "mmmm;bb;" of heitisveit
    // The typed text matched against the entries, each trial applying the choice rule; the entry's
    // number, or "" with no entry chosen and the typed text put back.
    QString leitaAdGotu();
    std::shared_ptr<clsHeiti> m_heiti;
    bool m_nytt = false;
};

}  // namespace parcels
