#pragma once
// The two percentages of one row of the parcel settlement grid (Breyta prósentum): stored on the server
// with request 578 and written back into the grid's current row.
#include "vbform.h"

namespace adapters {
class FpDoubleSingle;
class VbButton;
class VbLabel;
}  // namespace adapters

namespace owners {

class tengiPros : public adapters::VbForm {
    Q_OBJECT
public:
    explicit tengiPros(QWidget* parent = nullptr);
    static tengiPros* instance();
    static tengiPros* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;

    void BreytaCMD_Click();
    void HaettaCMD_Click();
    void Mapros_GotFocus();
    void Mapros_KeyPress(int& KeyAscii);
    void FlPros_KeyPress(int& KeyAscii);

    adapters::VbLabel *MhlLabel = nullptr, *Label4 = nullptr, *mheinText = nullptr, *fnumText = nullptr;
    adapters::VbLabel *Label1 = nullptr, *Label2 = nullptr;
    adapters::FpDoubleSingle *Mapros = nullptr, *FlPros = nullptr;
    adapters::VbButton *BreytaCMD = nullptr, *HaettaCMD = nullptr;

private:
    int m_opened = 0;   // a box this dialog opened is over it: losing the activation to it keeps the dialog
};

// Request 578 for the unit in gMatshlutanr, gHaedarnr, gEiningarnr and property gEignarlykill of parcel
// gLandnr, straight through the connector; true when the server stored the percentages.
bool SkraTengiprosentur(const QString& matspros, const QString& flatarmalspros);

// The request text: parcel, unit, property, then each percentage right-aligned in 8 characters.
QString tengiprosentutexti(const QString& matspros, const QString& flatarmalspros);

}  // namespace owners
