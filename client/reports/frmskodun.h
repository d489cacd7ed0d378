#pragma once
// The construction stages changed within a period, printed on the report preview.
#include "vbform.h"

namespace adapters {
class FpDateTime;
class VbButton;
class VbCheck;
class VbFrame;
class VbLabel;
}  // namespace adapters

namespace reports {

class frmskodun : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmskodun(QWidget* parent = nullptr);
    static frmskodun* instance();   // the one window, created on first use

    void Form_Load() override;
    void cmdPrenta_Click();
    void PrentaBreyttByggingarstig();

    adapters::VbFrame* Frame1 = nullptr;
    adapters::VbLabel* Label1 = nullptr;
    adapters::VbLabel* Label2 = nullptr;
    adapters::FpDateTime* fpDagFra = nullptr;
    adapters::FpDateTime* fpDagTil = nullptr;
    adapters::VbCheck* chksaga = nullptr;
    adapters::VbButton* cmdPrenta = nullptr;
    adapters::VbButton* cmdhaetta = nullptr;
};

// Shows the window modeless and centred.
void opnaBreyttByggingarstig();

}  // namespace reports
