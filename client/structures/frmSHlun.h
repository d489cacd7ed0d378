#pragma once
// The benefits editor: each field left is copied into records().hlunnindi, and the save (567 new, 568
// found) sends that record straight through the connector; the delete (566) goes through the request
// layer. PageUp and PageDown step through the parcel's benefits structures.
#include "recordwindows.h"

namespace adapters {
class FpDateTime;
class FpDoubleSingle;
class FpLongInteger;
class FpMask;
class FpText;
class VbCombo;
}  // namespace adapters

namespace structures {

class frmSHlun : public RecordWindow {
    Q_OBJECT
public:
    explicit frmSHlun(QWidget* parent = nullptr);
    static frmSHlun* instance();
    static frmSHlun* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    void butSam_Click() override;
    void butEyda_Click() override;
    void Command1_Click() override;

    adapters::FpMask* txtPStadgr = nullptr;
    adapters::FpText* txtPLodNafn = nullptr;
    adapters::FpDateTime* datDags = nullptr;
    adapters::FpMask *txtPLandnr = nullptr, *txtPMhl = nullptr;
    adapters::FpLongInteger* fplFnum = nullptr;
    adapters::VbCombo* cmbTegmat = nullptr;
    adapters::FpDoubleSingle *txtFNettot = nullptr, *txtFAkrafa = nullptr, *txtFGrunmat = nullptr;
    adapters::FpLongInteger *txtIHeimd = nullptr, *txtIMmadur = nullptr;

private:
    void build();
    void GeraHlunnindafaerslu(core::RequestText& texti);
    void VirkjaHlunnindareiti(bool virkt);
    void FlettaHlunnindum(int skref);
};

}  // namespace structures
