#pragma once
// The municipality range of the parcel and notice lists: two lists of the municipalities the user holds
// rights in (request 686). Confirming stores the range and refilters the parcel list.
#include "vbform.h"

namespace adapters {
class VbButton;
class VbCombo;
class VbLabel;
}  // namespace adapters

namespace search {

class frmSiaSvfn : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmSiaSvfn(QWidget* parent = nullptr);
    static frmSiaSvfn* instance();    // loaded on first use, and anew after an unload
    static frmSiaSvfn* ifLoaded();

    void Form_Load() override;
    void FyllaSvfnLista();
    void cmdAfram_Click();

    adapters::VbLabel* Label1 = nullptr;
    adapters::VbLabel* Label2 = nullptr;
    adapters::VbLabel* Label3 = nullptr;
    adapters::VbCombo* cmbFsvfn = nullptr;
    adapters::VbCombo* cmbTsvfn = nullptr;
    adapters::VbButton* cmdAfram = nullptr;
};

}  // namespace search
