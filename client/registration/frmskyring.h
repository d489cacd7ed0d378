#pragma once
// The reason for forming new assessment units, asked before their numbers are allocated; the answer
// goes into frmNyRein.gSkyring as the fields index and text.
#include "vbform.h"

#include "controlarray.h"

namespace adapters {
class FpText;
class VbButton;
class VbFrame;
class VbLabel;
class VbOption;
}  // namespace adapters

namespace registration {

class frmskyring : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmskyring(QWidget* parent = nullptr);
    static frmskyring* instance();
    static frmskyring* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;

    void butSkyrr_Click(int Index);
    void txtMNanar_KeyPress(int& KeyAscii);

    adapters::VbFrame* fraStofna = nullptr;
    adapters::ControlArray<adapters::VbOption> Option2;
    adapters::VbLabel *Label8 = nullptr, *labNotkun = nullptr;
    adapters::FpText* txtMNanar = nullptr;
    adapters::ControlArray<adapters::VbButton> butSkyrr;
};

}  // namespace registration
