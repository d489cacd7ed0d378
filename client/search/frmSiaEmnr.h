#pragma once
// The range of district-commissioner offices of the notice list (request 396).
#include "vbform.h"

namespace adapters {
class VbButton;
class VbCombo;
class VbLabel;
}  // namespace adapters

namespace search {

class frmSiaEmnr : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmSiaEmnr(QWidget* parent = nullptr);
    static frmSiaEmnr* instance();
    static frmSiaEmnr* ifLoaded();

    void Form_Load() override;
    void Command1_Click();

    adapters::VbLabel* Label1 = nullptr;
    adapters::VbLabel* Label2 = nullptr;
    adapters::VbLabel* Label3 = nullptr;
    adapters::VbCombo* cbfra = nullptr;
    adapters::VbCombo* cbtil = nullptr;
    adapters::VbButton* Command1 = nullptr;
};

// The number before the first ":" of an office entry ("411:Sýslumaður…"), as Val reads it.
int embaettisnumer(const QString& item);

}  // namespace search
