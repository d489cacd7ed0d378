#pragma once
// A report as plain text in one editable box, printed afresh from its source or mailed. Mail mode opens
// a recipient and subject panel over a shortened box; the box's whole text is the message.
#include "vbform.h"

namespace adapters {
class VbButton;
class VbFrame;
class VbLabel;
class VbTextBox;
}  // namespace adapters

namespace reports {

class frmPrentun : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmPrentun(QWidget* parent = nullptr);
    static frmPrentun* instance();   // the one window, loaded on first use
    static frmPrentun* ifLoaded();

    bool BaraNy = false;             // the filter of the report on show: only new properties

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;
    void cmdMail_Click();
    void CmdVidtakandi_Click();
    void cmdSenda_Click();
    void Command1_Click();
    void cmdTilBaka_Click();
    void cmdPrenta_Click();
    bool mailMode() const;           // cmdSenda shown

    adapters::VbTextBox* RTBox = nullptr;
    adapters::VbFrame* FraPostur = nullptr;
    adapters::VbButton* CmdVidtakandi = nullptr;
    adapters::VbTextBox* txtvidtakandi = nullptr;
    adapters::VbLabel* Label2 = nullptr;
    adapters::VbTextBox* txtsub = nullptr;
    adapters::VbButton* cmdMail = nullptr;
    adapters::VbButton* cmdPrenta = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;
    adapters::VbButton* cmdSenda = nullptr;
    adapters::VbButton* Command1 = nullptr;

private:
    void leaveMailMode();
    void signOff();
};

}  // namespace reports
