#pragma once
// The land classes shown in the delivered parcel list: one check box per class of request 746, built at
// load time under the hidden template element 0.
#include "controlarray.h"
#include "vbform.h"

namespace adapters {
class VbButton;
class VbCheck;
}  // namespace adapters

namespace search {

class frmSia : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmSia(QWidget* parent = nullptr);
    static frmSia* instance();
    static frmSia* ifLoaded();

    void Form_Load() override;
    void BuaTilFlokkareiti();
    void cmdAfram_Click();

    adapters::ControlArray<adapters::VbCheck> ChkFlokkur;
    adapters::VbButton* cmdAfram = nullptr;

    static constexpr int kDesignWidth = 3420;    // client area, twips
    static constexpr int kDesignHeight = 2580;
};

}  // namespace search
