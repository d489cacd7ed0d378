#pragma once
// "Breyta hæð/einingu": the new floor and number of one unit of the open floors-and-units editor. The
// opener fills it and shows it modally; a change that the server takes reloads the editor.
#include "vbform.h"

namespace adapters {
class FpMask;
class VbButton;
class VbFrame;
}  // namespace adapters

namespace units {

class frmNyhaed : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmNyhaed(QWidget* parent = nullptr);
    static frmNyhaed* instance();   // loaded on first use, and anew after an unload
    static frmNyhaed* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;
    void butBreyta_Click();
    void butTilbaka_Click();

    adapters::VbFrame* Frame1 = nullptr;    // its caption ends with the parcel number
    adapters::FpMask *txtPMhl = nullptr, *txtPHaedein = nullptr, *txtPNyhaedein = nullptr;
    adapters::VbButton *butBreyta = nullptr, *butTilbaka = nullptr;
};

}  // namespace units
