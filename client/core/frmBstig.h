#pragma once
// The construction-stage picker: the caller fills lstBstig (as a rule from "BSTIG2" or "BSTIG" with a
// blank first entry), names the target in gMarkreitur and shows the window modally; a choice writes the
// code into the target and sets gValinnKodi to 1.
#include "vbform.h"


namespace adapters {
class VbButton;
class VbFrame;
class VbList;
}  // namespace adapters

namespace core {

class frmBstig : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmBstig(QWidget* parent = nullptr);
    static frmBstig* instance();    // loaded on first use, and anew after an unload
    static frmBstig* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;

    adapters::VbFrame* Frame1 = nullptr;
    adapters::VbList* lstBstig = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;

    void lstBstig_DblClick();
    void lstBstig_KeyPress(int& KeyAscii);
    void cmdTilBaka_Click();

private:
    void choose();
};

}  // namespace core
