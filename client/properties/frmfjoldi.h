#pragma once
// Asks how many properties to create: FaFjoldann shows the dialog over its owner and gives the count
// typed (OK) or 0 (cancel).
#include "vbform.h"

namespace adapters {
class FpLongInteger;
class VbButton;
class VbLabel;
}  // namespace adapters

namespace properties {

class frmfjoldi : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmfjoldi(QWidget* parent = nullptr);
    static frmfjoldi* instance();
    static frmfjoldi* ifLoaded();

    qint16 FaFjoldann(qint16 fjoldi, QWidget* eigandi);

    void OKButton_Click();
    void CancelButton_Click();

    adapters::VbLabel* lbtexti = nullptr;
    adapters::FpLongInteger* fpfjoldi = nullptr;
    adapters::VbButton* OKButton = nullptr;
    adapters::VbButton* CancelButton = nullptr;

private:
    qint16 m_fjoldi = 0;
};

// The count of a new run of properties, asked with frmfjoldi (0: none).
qint16 FaFjoldann(qint16 fjoldi, QWidget* eigandi);

}  // namespace properties
