#pragma once
// The printer and the two report fonts of the printed lists; stored as the user's defaults on request.
#include "vbform.h"

namespace adapters {
class VbButton;
class VbCheck;
class VbCombo;
class VbLabel;
class VbList;
class VbTextBox;
}  // namespace adapters

namespace reports {

class frmPrt : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmPrt(QWidget* parent = nullptr);

    void Form_Load() override;
    void List1_Click();
    void Command1_Click();

    adapters::VbList* List1 = nullptr;
    adapters::VbTextBox* Text1 = nullptr;
    adapters::VbLabel* Label1 = nullptr;
    adapters::VbLabel* Label2 = nullptr;
    adapters::VbCombo* cmbPropFont = nullptr;
    adapters::VbCombo* cmbFixFont = nullptr;
    adapters::VbCheck* chkDefault = nullptr;
    adapters::VbButton* Command1 = nullptr;

private:
    void fillFonts();
};

// Shows the dialog modally; the three values are read after it has closed.
void synaPrentaraval();

}  // namespace reports
