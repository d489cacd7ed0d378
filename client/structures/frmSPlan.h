#pragma once
// The area and cultivation editor: shows records().flotur as the loader filled it, saves it with the
// loader's request (582 new, 583 found) and deletes it (581), both straight through the connector;
// PageUp and PageDown step through the parcel's area structures.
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

class frmSPlan : public RecordWindow {
    Q_OBJECT
public:
    explicit frmSPlan(QWidget* parent = nullptr);
    static frmSPlan* instance();
    static frmSPlan* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    void butSam_Click() override;
    void butEyda_Click() override;
    void Command1_Click() override;
    void cmbTegmat_LostFocus();
    void showEst(bool shown);   // the EST and AEST fields with their labels

    adapters::FpMask* txtPStadgr = nullptr;
    adapters::FpText* txtPLodNafn = nullptr;
    adapters::FpDateTime* datSdags = nullptr;
    adapters::FpMask *txtPLandnr = nullptr, *txtPMhl = nullptr;
    adapters::FpLongInteger* fplFnum = nullptr;
    adapters::FpDoubleSingle* txtFFlm = nullptr;
    adapters::VbCombo *cmbEining = nullptr, *cmbTegmat = nullptr;
    adapters::FpLongInteger* txtIAfsk = nullptr;
    adapters::FpDoubleSingle *txtFGrunnmat = nullptr, *txtFEst = nullptr, *txtFAest = nullptr;
    adapters::FpLongInteger *txtIHeimild = nullptr, *txtIMmadur = nullptr;
    adapters::VbLabel *Label8 = nullptr, *Label7 = nullptr;

private:
    void build();
    void GeraFlatarfaerslu(core::RequestText& texti);
    void VirkjaFlatarreiti(bool virkt);
    void FlettaFlotum(int skref);
};

}  // namespace structures
