#pragma once
// The user's own settings: the heartbeat period, the workbook template of registration tables and the
// web browser. Each open starts from the stored settings; only "&Staðfesta" writes them, and the
// dialog stays open until "Til &baka".
#include "vbform.h"

namespace adapters {
class FpDoubleSingle;
class VbButton;
class VbCombo;
class VbLabel;
class VbTextBox;
}  // namespace adapters

namespace shell {

class frmStillingar : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmStillingar(QWidget* parent = nullptr);

    // Shows the dialog not modal, owned by the main window; the one that is loaded, or a new one.
    static frmStillingar* showModeless();
    static frmStillingar* ifLoaded();

    void Form_Load() override;
    void Command1_Click();
    void cmdStadfesta_Click();
    void cmdTilBaka_Click();

    QString templatePath() const { return m_templatePath; }

    adapters::VbLabel* lblPuls = nullptr;
    adapters::FpDoubleSingle* fppuls = nullptr;
    adapters::VbLabel* lblMin = nullptr;
    adapters::VbLabel* lblSkra = nullptr;
    adapters::VbTextBox* txtskra = nullptr;
    adapters::VbButton* Command1 = nullptr;
    adapters::VbLabel* lblVafri = nullptr;
    adapters::VbCombo* cobVafri = nullptr;
    adapters::VbButton* cmdStadfesta = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;

    // The period field's bounds: a whole number of minutes, 0 for off.
    static constexpr int kMaxPeriod = 32767;

private:
    void showTemplate();
    QString m_templatePath;   // the template path between load and save
};

}  // namespace shell
