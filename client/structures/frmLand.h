/*
 * Declares the window that shows one land record, as a form with the VB-style events of VbForm.
 * Its controls are public raw pointers that start as nullptr, so other code can reach them through
 * the form, but not before they have been created. Forward declarations are enough here because
 * the class holds only pointers to the controls; a source file that uses a control needs that
 * control's own header.
 */
#pragma once
// The land record view: records().lod on the pages "S&tofn", "&Mat" and "Ei&gendur". A view only;
// the owners are fetched each time their page is opened.
#include "vbform.h"

#include <QList>

namespace adapters {
class FpCurrency;
class FpDoubleSingle;
class FpDateTime;
class FpLongInteger;
class FpMask;
class FpText;
class SpreadGrid;
class VbButton;
class VbCombo;
class VbLabel;
class VbOption;
class VbPanel;
class VbTab;
}  // namespace adapters

namespace structures {

class frmLand : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmLand(QWidget* parent = nullptr);
    static frmLand* instance();
    static frmLand* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;
    // KeyCode comes by reference, so the handler can set it to 0 and keep the key from the control
    // with the focus, as in VB.
    void Form_KeyDown(int& KeyCode, int Shift) override;
    // As with VB's tab control, PreviousTab is the page being left, not the one now showing.
    void tabLand_Click(int PreviousTab);
    void Command5_Click();

    adapters::FpMask* txtPStadgr = nullptr;
    adapters::VbPanel* txtPHeiti = nullptr;
    adapters::FpText* txtPBreytt = nullptr;
    adapters::FpDateTime* datSdags = nullptr;
    adapters::VbButton* Command5 = nullptr;
    adapters::VbTab* tabLand = nullptr;
    adapters::FpMask* txtPLandnr = nullptr;
    adapters::FpLongInteger *txtPHeinum = nullptr, *txtINotk = nullptr, *txtIFlk1 = nullptr, *txtIFlk2 = nullptr,
                            *txtIHeimild = nullptr, *txtISkjal = nullptr, *txtIMheim = nullptr, *txtIMmadur = nullptr,
                            *txtFLmat = nullptr;
    adapters::VbPanel* txtPGata = nullptr;
    adapters::FpText* txtHTexti = nullptr;
    adapters::VbCombo *cmbGerd = nullptr, *cmbLmork = nullptr, *cmbEigul = nullptr, *cmbEigul2 = nullptr,
                      *cmbEiguj = nullptr, *cmbEiguj2 = nullptr, *cmbTegmat = nullptr;
    adapters::VbLabel *labEigul = nullptr, *labEigul2 = nullptr, *labEiguj = nullptr, *labEiguj2 = nullptr;
    adapters::FpCurrency* txtFFlmal = nullptr;
    adapters::VbOption *optHa = nullptr, *optM2 = nullptr;
    adapters::FpMask* datMdags = nullptr;
    adapters::FpDoubleSingle* txtFLproc = nullptr;
    adapters::SpreadGrid* sprEigendur = nullptr;

private:
    void build();
    QList<QWidget*> m_order;    // the window's tab order from position 0
};

}  // namespace structures
