#pragma once
// The splash window: the program's name, version and agency while the start-up connects and waits for
// the log-in, with a progress line that the start-up rewrites. Clicks and keys do nothing; it closes only
// when the start-up unloads it.
#include "vbform.h"

namespace adapters {
class VbImage;
class VbLabel;
}

namespace shell {

class frmSplash : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void setProgress(const QString& text);  // lblWarning, painted at once

    adapters::VbLabel* lblProductName = nullptr;
    adapters::VbLabel* lblVersion = nullptr;
    adapters::VbLabel* lblCompanyProduct = nullptr;
    adapters::VbLabel* lblCompany = nullptr;
    adapters::VbLabel* labVq = nullptr;
    adapters::VbLabel* LabBeta = nullptr;
    adapters::VbLabel* lblPlatform = nullptr;
    adapters::VbImage* imgLogo = nullptr;
    adapters::VbLabel* lblWarning = nullptr;
};

}  // namespace shell
