#pragma once
// The five notice types of the notice list.
#include "controlarray.h"
#include "vbform.h"

namespace adapters {
class VbButton;
class VbCheck;
class VbLabel;
}  // namespace adapters

namespace search {

class frmSiaTeg : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmSiaTeg(QWidget* parent = nullptr);
    static frmSiaTeg* instance();
    static frmSiaTeg* ifLoaded();

    void Form_Load() override;
    void Command1_Click();

    adapters::VbLabel* Label1 = nullptr;
    adapters::ControlArray<adapters::VbCheck> Check1;
    adapters::VbButton* Command1 = nullptr;
};

}  // namespace search
