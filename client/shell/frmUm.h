#pragma once
// The About box: the program's name, version and description, and the system-information button.
#include "vbform.h"

namespace adapters {
class VbButton;
class VbImage;
class VbLabel;
}  // namespace adapters

namespace shell {

class frmUm : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmUm(QWidget* parent = nullptr);
    static void showModal();   // a fresh box, shown modally over the main window

    void Form_Load() override;
    void cmdOK_Click();
    void cmdSysInfo_Click();

    void StartSysInfo();
    // Reads one registry value; false (and an empty value) when it is not there.
    static bool GetKeyValue(const QString& rootKey, const QString& keyPath, const QString& valueName, QString& value);

    adapters::VbImage* picIcon = nullptr;
    adapters::VbLabel* lblTitle = nullptr;
    adapters::VbLabel* lblVersion = nullptr;
    adapters::VbLabel* lblDescription = nullptr;
    adapters::VbButton* cmdOK = nullptr;
    adapters::VbButton* cmdSysInfo = nullptr;
};

}  // namespace shell
