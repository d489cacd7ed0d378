#pragma once
// The four land types of the parcel and notice lists.
#include "vbform.h"

namespace adapters {
class VbButton;
class VbCheck;
}  // namespace adapters

namespace search {

class frmSiaLod : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmSiaLod(QWidget* parent = nullptr);
    static frmSiaLod* instance();
    static frmSiaLod* ifLoaded();

    void Form_Load() override;
    void cmdAfram_Click();

    adapters::VbCheck* ChkIbudir = nullptr;
    adapters::VbCheck* ChkIdnadur = nullptr;
    adapters::VbCheck* chksumar = nullptr;
    adapters::VbCheck* chkjardir = nullptr;
    adapters::VbButton* cmdAfram = nullptr;
};

}  // namespace search
