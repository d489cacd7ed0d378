#pragma once
// The benefits editor: each field left is copied into records().hlunnindi, and the save (567 new, 568
// found) sends that record straight through the connector; the delete (566) goes through the request
// layer. PageUp and PageDown step through the parcel's benefits structures.
#include "vbform.h"

#include <QList>

namespace adapters {
class FpDateTime;
class FpDoubleSingle;
class FpLongInteger;
class FpMask;
class FpText;
class VbButton;
class VbCombo;
class VbFrame;
}  // namespace adapters

namespace structures {

class frmSHlun : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmSHlun(QWidget* parent = nullptr);
    static frmSHlun* instance();
    static frmSHlun* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    void butSam_Click();
    void butEyda_Click();
    void butTilbaka_Click();
    void Command1_Click();

    adapters::VbFrame *Frame3D1 = nullptr, *Frame3D2 = nullptr;
    adapters::FpMask* txtPStadgr = nullptr;
    adapters::FpText* txtPLodNafn = nullptr;
    adapters::FpDateTime* datDags = nullptr;
    adapters::FpMask *txtPLandnr = nullptr, *txtPMhl = nullptr;
    adapters::FpLongInteger* fplFnum = nullptr;
    adapters::VbCombo* cmbTegmat = nullptr;
    adapters::FpDoubleSingle *txtFNettot = nullptr, *txtFAkrafa = nullptr, *txtFGrunmat = nullptr;
    adapters::FpLongInteger *txtIHeimd = nullptr, *txtIMmadur = nullptr;
    adapters::VbButton *butSam = nullptr, *butTilbaka = nullptr, *butEyda = nullptr, *Command1 = nullptr;

private:
    void build();
    void GeraHlunnindafaerslu(QString& texti);
    void VirkjaHlunnindareiti(bool virkt);
    void FlettaHlunnindum(int skref);
    bool enterKey();

    QList<QWidget*> m_order;   // the window's tab order
};

}  // namespace structures
