#pragma once
// The assessment-unit window: creates a unit (caption "Mynda matseiningu", number "0000000"), or shows and
// changes one that SynaMatseiningu loaded; adds and removes its linked units. When it closes after a
// change it makes its opener, named by its Tag, reload.
#include "controlarray.h"
#include "requesttext.h"
#include "vbform.h"

#include <QList>

namespace adapters {
class FpDateTime;
class FpDoubleSingle;
class FpLongInteger;
class FpMask;
class FpText;
class SpreadGrid;
class VbButton;
class VbFrame;
class VbLabel;
class VbOption;
class VbTextBox;
}  // namespace adapters

namespace structures {
struct NyMatseining;
}

namespace properties {

class FastMynd : public adapters::VbForm {
    Q_OBJECT
public:
    explicit FastMynd(QWidget* parent = nullptr);
    static FastMynd* instance();    // loaded on first use, and anew after an unload
    static FastMynd* ifLoaded();

    // The window filled for a new unit of a structure and shown modeless.
    static void synaNyja(const structures::NyMatseining& p);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;

    void OkCMD_Click();
    void HaettaCMD_Click();
    void DelFasteCMD_Click();
    void EheitiCMD_Click();
    void cmdTengja_Click();
    void Command1_Click();
    void NotKodi_Change();
    void NotKodi_KeyPress(int& KeyAscii);
    void NotKodi_LostFocus();
    void GjaldFl_Change();
    void FnrTexti_Change();

    // The unit record of requests 570 and 576 from the fields.
    core::RequestText matseiningarfaersla() const;
    QString skattflokkur() const;               // "A", "B", "C" or "0"
    void veljaSkattflokk(const QString& flokkur);
    bool erNyskraning() const;                  // caption "Mynda matseiningu" and number "0000000"

    qint16 MhlAdferd = 0;

    adapters::VbLabel* FnrTexti = nullptr;
    adapters::VbLabel* Landnr = nullptr;
    adapters::VbLabel* sveit = nullptr;
    adapters::VbLabel* HeTexti = nullptr;
    adapters::VbLabel* labHeinum = nullptr;
    adapters::FpMask* fpMMhl = nullptr;
    adapters::FpMask* fpMHaed = nullptr;
    adapters::FpMask* fpMEin = nullptr;
    adapters::FpText* txtPEpilog = nullptr;
    adapters::FpText* txtPFepilog = nullptr;
    adapters::FpLongInteger* NotKodi = nullptr;
    adapters::VbTextBox* NotTexti = nullptr;
    adapters::VbFrame* SkattFlRammi = nullptr;
    adapters::ControlArray<adapters::VbOption> SkattFl;
    adapters::FpDoubleSingle* fpSkattpr = nullptr;
    adapters::VbFrame* GerdRammi = nullptr;
    adapters::FpLongInteger* GjaldFl = nullptr;
    adapters::VbLabel* labGerd = nullptr;
    adapters::VbTextBox* SkjalNr = nullptr;
    adapters::FpDoubleSingle* LodPros = nullptr;
    adapters::FpDoubleSingle* MhlPros = nullptr;
    adapters::FpDoubleSingle* HusPros = nullptr;
    adapters::FpDoubleSingle* fastpros = nullptr;
    adapters::VbLabel* Label13 = nullptr;
    adapters::FpDoubleSingle* rLodPros = nullptr;
    adapters::FpDoubleSingle* rMhlPros = nullptr;
    adapters::FpDoubleSingle* rfastpros = nullptr;
    adapters::FpDateTime* DagsTexti = nullptr;
    adapters::FpLongInteger* HeimTexti = nullptr;
    adapters::VbFrame* BrTengi = nullptr;
    adapters::SpreadGrid* EinSpread = nullptr;
    adapters::VbButton* OkCMD = nullptr;
    adapters::VbButton* HaettaCMD = nullptr;
    adapters::VbButton* DelFasteCMD = nullptr;
    adapters::VbButton* EheitiCMD = nullptr;
    adapters::VbButton* cmdTengja = nullptr;
    adapters::VbButton* Command1 = nullptr;

private:
    void build();
    void reloadOpener();

    QList<QWidget*> m_order;    // the tab order; the Enter cycle wraps at kEnterCycleEnd
};

inline constexpr int kEnterCycleEnd = 17;

}  // namespace properties
