#pragma once
// Structures by construction and assessment stage over a range of building years: printed on the
// report preview or written into a new workbook.
#include "controlarray.h"
#include "vbform.h"

#include <memory>

namespace adapters {
class FpLongInteger;
class VbButton;
class VbCombo;
class VbLabel;
class VbOption;
class WorkbookWriter;
}  // namespace adapters

namespace reports {

class frmSkodaBstig : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmSkodaBstig(QWidget* parent = nullptr);
    ~frmSkodaBstig() override;
    static frmSkodaBstig* instance();   // the one window, created on first use

    void Form_Load() override;
    void cmdskoda_Click();
    void Cmdexcel_Click();

    adapters::VbLabel* Label1 = nullptr;
    adapters::VbLabel* Label2 = nullptr;
    adapters::VbLabel* Label3 = nullptr;
    adapters::VbLabel* Label4 = nullptr;
    adapters::VbLabel* Label5 = nullptr;
    adapters::FpLongInteger* ArFra = nullptr;
    adapters::FpLongInteger* ArTil = nullptr;
    adapters::VbCombo* coBstig = nullptr;
    adapters::VbCombo* coMstig = nullptr;
    adapters::ControlArray<adapters::VbOption> optgerd;
    adapters::VbButton* cmdskoda = nullptr;
    adapters::VbButton* Cmdexcel = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;

    const adapters::WorkbookWriter* workbook() const { return m_workbook.get(); }   // the last export

private:
    bool saekja();   // request 444; false when nothing came (the message shown)
    void setBusy(bool busy);
    std::unique_ptr<adapters::WorkbookWriter> m_workbook;
};

void opnaStoduByggingarstigs();

}  // namespace reports
