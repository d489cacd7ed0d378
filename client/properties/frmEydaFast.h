#pragma once
// The reason for deleting an assessment unit or property, or for forming new ones: deletes one unit
// (request 592), several units of the parcel in gLandeignarlykill one by one (592 per row of Eydaspredd),
// or stores why new units were formed (request 595). The opener chooses the mode and fills the fields.
#include "controlarray.h"
#include "vbform.h"

namespace core {
struct EydaFastUppsetning;
}

namespace adapters {
class FpMask;
class FpText;
class SpreadGrid;
class VbButton;
class VbFrame;
class VbOption;
}  // namespace adapters

namespace properties {

class frmEydaFast : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmEydaFast(QWidget* parent = nullptr);
    static frmEydaFast* instance();
    static frmEydaFast* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;

    void butSkyrr_Click();
    void txtPAnnad_KeyPress(int& KeyAscii);
    void txtMNanar_KeyPress(int& KeyAscii);

    // Frames, caption, fields and rows as the opener asks.
    void stilla(const core::EydaFastUppsetning& u);

    adapters::VbFrame* Frame2 = nullptr;
    adapters::FpMask* txtMLandnr = nullptr;
    adapters::FpText* txtMSveitarf = nullptr;
    adapters::FpText* txtMNotTexti = nullptr;
    adapters::FpMask* txtPEpilog = nullptr;
    adapters::FpText* txtPHeiti = nullptr;
    adapters::FpMask* txtPFnum = nullptr;
    adapters::VbFrame* fraEyda = nullptr;
    adapters::ControlArray<adapters::VbOption> Option1;
    adapters::FpText* txtPAnnad = nullptr;
    adapters::VbFrame* fraStofna = nullptr;
    adapters::ControlArray<adapters::VbOption> Option2;
    adapters::FpText* txtMNanar = nullptr;
    adapters::VbFrame* fraeydamatseiningum = nullptr;
    adapters::SpreadGrid* Eydaspredd = nullptr;
    adapters::VbButton* butSkyrr = nullptr;

private:
    void eyda();
    void stofna();
};

// The hook's side: sets the dialog up and shows it, modally unless the opener says otherwise.
void synaEydaFast(const core::EydaFastUppsetning& u);

}  // namespace properties
