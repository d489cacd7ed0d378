#pragma once
// The structure valuation editor: shows records().mhlmat on three pages, copies each field into the
// record as the user leaves it, saves it with the loader's request and deletes it (560), both straight
// through the connector; PageUp and PageDown step through the parcel's structures.
#include "mathead.h"
#include "requesttext.h"
#include "vbform.h"

#include <QList>

namespace adapters {
class EditBase;
class FpDateTime;
class FpDoubleSingle;
class FpLongInteger;
class FpMask;
class FpText;
class VbButton;
class VbCheck;
class VbCombo;
class VbFrame;
class VbLabel;
class VbTab;
}  // namespace adapters

namespace structures {

class frmSBygg : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmSBygg(QWidget* parent = nullptr);
    static frmSBygg* instance();
    static frmSBygg* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    void GeraByggingarfaerslu(core::RequestText& texti);
    void VirkjaByggingarreiti(bool virkt);
    void FlettaMatshluta(int skref);

    void butBreyta_Click();
    void butEyda_Click();
    void butRein_Click();
    void butTilbaka_Click();
    void tabBygg_Click(int PreviousTab);
    void structure_MouseDown(int Button);
    // The valuation amounts, and with withDate their date, editable tab stops or read-only and passed over.
    void setEstEditable(bool editable, bool withDate);

    // Above the pages
    adapters::FpMask* txtPStadgr = nullptr;
    adapters::VbLabel* txtPLodNafn = nullptr;
    QList<adapters::FpDateTime*> datDags1;    // element 0 on the inspection page, 1 above the pages
    adapters::FpText* txtPBreytt = nullptr;
    adapters::FpDoubleSingle *txtFBrm2 = nullptr, *txtFKjalm2 = nullptr, *txtFSvalm2 = nullptr, *txtFSerm2 = nullptr,
                             *txtFSamm2 = nullptr, *txtFSamflm = nullptr, *txtFSkflm = nullptr, *txtFBrm3 = nullptr,
                             *txtFSerm3 = nullptr, *txtFUmmal = nullptr, *txtFMhaed = nullptr, *txtFUtvm2 = nullptr;
    adapters::VbButton *butEyda = nullptr, *butRein = nullptr, *butBreyta = nullptr, *butTilbaka = nullptr;
    adapters::VbTab* tabBygg = nullptr;
    // Page 0
    adapters::FpText *txtPLandnr = nullptr, *txtPMhlnr = nullptr, *txtPEinkun = nullptr;
    adapters::VbCombo *cmbAfst = nullptr, *cmbEfnu = nullptr, *cmbEfnb = nullptr, *cmbTskod = nullptr,
                      *cmbflk1 = nullptr, *cmbBstig = nullptr, *cmbmBstig = nullptr;
    adapters::FpLongInteger *txtIFlk2 = nullptr, *txtIFjhaed = nullptr, *txtIFjkjal = nullptr, *txtIFjser = nullptr,
                            *txtIFjib = nullptr;
    adapters::FpMask *txtPByggar = nullptr, *datBdags = nullptr, *datmbdags = nullptr;
    adapters::VbCheck* chkBsaga = nullptr;
    // Page 1
    adapters::FpMask* datDags = nullptr;
    adapters::FpLongInteger* txtISheimd = nullptr;
    adapters::VbFrame *frm5 = nullptr, *frm10 = nullptr;
    adapters::VbCombo *cmbThak_g = nullptr, *cmbThak_a = nullptr, *cmbUpph_v = nullptr, *cmbUpph_k = nullptr,
                      *cmbUtv_f = nullptr, *cmbUtv_g = nullptr, *cmbUtv_a = nullptr;
    adapters::FpLongInteger *txtILyfta = nullptr, *txtIArinn = nullptr, *txtIFlokk = nullptr, *txtIFjgrip = nullptr;
    adapters::VbCombo *cmbUhus_g = nullptr, *cmbUhus_a = nullptr, *cmbEirett = nullptr;
    // Page 2
    adapters::VbCombo *cmbTegmat = nullptr, *cmbAfskr = nullptr, *cmbModel = nullptr, *cmbEinkun = nullptr,
                      *cmbFlk2 = nullptr;
    adapters::FpMask* datMdags = nullptr;
    adapters::FpDoubleSingle *txtFLeidr = nullptr, *txtFEst = nullptr, *txtFAest = nullptr;
    adapters::FpLongInteger *txtIAfskar = nullptr, *txtIMmadur = nullptr;

private:
    enum class Store { Text, FirstChar, FirstTwo, Code, Integer, Comma, Trimmed, Raw };
    struct Handler {
        QWidget* control;
        Store how;
        QString Mhlmatsfaersla::*text = nullptr;
        int Mhlmatsfaersla::*number = nullptr;
    };
    void build();
    void wireHandlers();
    void storeField(const Handler& h);
    void leaveDate(adapters::FpMask* field, QString Mhlmatsfaersla::*target);
    void afterByggar();
    void afterEfnu();
    void afterMhaed();
    void afterTegmat();
    void afterUhus_g();
    void txtIAfskar_GotFocus();
    void focusPageStart();
    bool enterKey();

    QList<Handler> m_handlers;
    QList<QWidget*> m_order;     // the window's tab order
    bool m_dateChanged = false;
};

}  // namespace structures
