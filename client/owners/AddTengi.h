#pragma once
// A unit to link to the unit on the assessment-unit card (Bæta við tengi-einingu): its structure, floor
// and unit go to SkraTengieiningu.
#include "vbform.h"

namespace adapters {
class FpMask;
class VbButton;
class VbLabel;
}  // namespace adapters

namespace owners {

class AddTengi : public adapters::VbForm {
    Q_OBJECT
public:
    explicit AddTengi(QWidget* parent = nullptr);
    static AddTengi* instance();
    static AddTengi* ifLoaded();

    void Form_Load() override;
    void OkCMD_Click();
    void Command2_Click();

    adapters::VbLabel *Label6 = nullptr, *Landnr = nullptr, *Label3 = nullptr, *Label2 = nullptr;
    adapters::FpMask *fpMmhlnr = nullptr, *MhlTxt = nullptr;
    adapters::VbButton *OkCMD = nullptr, *Command2 = nullptr;
};

// The hook's side: the parcel shown and keyed, the structure field filled, shown modally.
void synaAddTengi(const QString& birtLandnr, const QString& landnr, const QString& mhl);

}  // namespace owners
