#pragma once
// The land-rights editor, a child window of the main window: shows records().landrettindi, saves it
// with the loader's request (755 new, 756 found) and deletes it (754), both straight through the
// connector; opens or creates the record's assessment unit and the parcel's property list.
#include "recordwindows.h"

namespace adapters {
class FpDateTime;
class FpDoubleSingle;
class FpLongInteger;
class FpMask;
class FpText;
class VbCombo;
class VbLabel;
}  // namespace adapters

namespace structures {

class frmLandRett : public RecordWindow {
    Q_OBJECT
public:
    explicit frmLandRett(QWidget* parent = nullptr);
    static frmLandRett* instance();
    static frmLandRett* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;

    void butSam_Click() override;
    void butEyda_Click() override;
    void Command1_Click() override;
    void butNy_Click();
    void cmdFasteignir_Click();

    int NyFaersla = 0;   // 1 while the record shown is new and not yet saved

    adapters::VbLabel* txtPLodNafn = nullptr;
    adapters::FpDateTime* datSdags = nullptr;
    adapters::FpText *txtIHeimild = nullptr, *fpBreytt = nullptr, *txtIMmadur = nullptr;
    adapters::FpMask *txtPLandnr = nullptr, *txtPMhl = nullptr;
    adapters::VbCombo *lstfnum = nullptr, *cmbEining = nullptr;
    adapters::FpDoubleSingle *txtFFlm = nullptr, *txtFEiningaverd = nullptr;
    adapters::VbButton *butNy = nullptr, *cmdFasteignir = nullptr;

private:
    void build();
    void VirkjaLandrettindareiti(bool virkt);
    void GeraLandrettindafaerslu(core::RequestText& texti);
    void FaNotkunMatshluta(const QString& mhlnr, const QString& landnr, int& notkun);
};

}  // namespace structures
