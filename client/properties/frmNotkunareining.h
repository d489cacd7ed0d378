#pragma once
// Creates or changes one usage unit on the server (request 542). The opener sets NyNotkunarEining,
// NotkunareiningarNumer, the controls and the record the dialog writes its result into, then calls
// synaModal; the dialog unloads itself after OK and after cancel.
#include "vbform.h"

#include "clsNotkunareining.h"
#include "requesttext.h"

namespace adapters {
class VbButton;
class VbCombo;
class VbLabel;
class VbTextBox;
}  // namespace adapters

namespace properties {

class frmNotkunareining : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmNotkunareining(QWidget* parent = nullptr);
    static frmNotkunareining* instance();
    static frmNotkunareining* ifLoaded();

    bool NyNotkunarEining = false;
    QString NotkunareiningarNumer = QStringLiteral("0");
    clsNotkunareining* cNotkunarEining = nullptr;   // the property window's record

    // The caption and the current usage code as the window loads, then shown modally.
    void synaModal(QWidget* eigandi = nullptr);

    void cobnotk_LostFocus();
    void cmdheiti_Click();
    void OKButton_Click();
    void CancelButton_Click();

    core::RequestText faersla() const;        // request 542's record

    adapters::VbLabel* lblfasteign = nullptr;
    adapters::VbLabel* lblheiti = nullptr;
    adapters::VbLabel* lblheinum = nullptr;
    adapters::VbButton* cmdheiti = nullptr;
    adapters::VbTextBox* txtmerking = nullptr;
    adapters::VbCombo* cobnotk = nullptr;
    adapters::VbTextBox* txtflokkun = nullptr;
    adapters::VbButton* OKButton = nullptr;
    adapters::VbButton* CancelButton = nullptr;

private:
    QString notkunarfaersla(const QString& texti) const;   // the list's entry a typed code stands for
    QString m_notkun;   // the usage code last taken from the list
};

// The code of a usage-list entry "code: text" (before the first ":", trimmed) and its text (after it).
QString notkunKodi(const QString& entry);
QString notkunTexti(const QString& entry);

}  // namespace properties
