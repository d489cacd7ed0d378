#pragma once
// Replacing the permanent number of a property with another, with the reason the property was formed.
// The registration table sets bLandnr and the current number and shows it modally; a change accepted
// by the server reloads the table's ownership parts.
#include "vbform.h"

namespace adapters {
class VbButton;
class VbFrame;
class VbLabel;
class VbList;
class VbTextBox;
}  // namespace adapters

namespace properties {

class frmBrFnum : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmBrFnum(QWidget* parent = nullptr);
    static frmBrFnum* instance();
    static frmBrFnum* ifLoaded();
    // The parcel the change is for; kept apart from the window so that it can be set before it loads.
    static QString& bLandnr();

    void Form_Load() override;
    void Form_Activate() override;
    void butStadfesta_Click();
    void butTilbaka_Click();

    adapters::VbLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label5 = nullptr;
    adapters::VbTextBox *txtGfnum = nullptr, *txtNfnum = nullptr, *txtSkyring = nullptr;
    adapters::VbFrame* Frame1 = nullptr;
    adapters::VbList* lstAstaeda = nullptr;
    adapters::VbButton *butStadfesta = nullptr, *butTilbaka = nullptr;

private:
    void fyllaAstaedur();
};

}  // namespace properties
