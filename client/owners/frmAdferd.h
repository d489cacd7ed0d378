#pragma once
// The division method: a small modal dialog in which the user chooses how a parcel is divided among its
// structures ("L"), or whether a structure's manual division stays ("M"), and the request that stores a
// parcel's method.
#include "vbform.h"

namespace adapters {
class VbButton;
class VbCombo;
class VbLabel;
}  // namespace adapters

namespace owners {

class frmAdferd : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmAdferd(QWidget* parent = nullptr);
    static frmAdferd* instance();
    static frmAdferd* ifLoaded();

    QString gTeg;       // "L" a parcel, "M" a structure
    QString gAdferd;    // the method letter now stored
    int gVal = 0;       // code of the chosen entry; 0 when cancelled

    void Form_Load() override;
    void fyllaLista();  // the entries of the kind, the stored method chosen
    void cmdStadfesta_Click();
    void CancelButton_Click();

    adapters::VbLabel* Label1 = nullptr;
    adapters::VbCombo* cobAdferd = nullptr;
    adapters::VbLabel* lblskilabod = nullptr;
    adapters::VbButton *cmdStadfesta = nullptr, *CancelButton = nullptr;
};

// Loads the dialog afresh for the kind and method, shows the question and waits; the chosen code.
int veljaAdferd(const QString& teg, const QString& adferd, const QString& skilabod);

// Request 322: the parcel's division method.
void SkraSkiptiadferd(const QString& landnr, const QString& adferd);

}  // namespace owners
