#pragma once
// The parcel settlement grid (Uppgjör landeignar): one fixed-width row per record of request 180 under
// the parcel's division figure and number of private units (request 174); from it the percentages of
// one row are changed in tengiPros.
#include "vbform.h"

namespace adapters {
class FpDoubleSingle;
class FpLongInteger;
class SpreadGrid;
class VbButton;
class VbFrame;
class VbLabel;
}  // namespace adapters

namespace owners {

class LodUppgjor : public adapters::VbForm {
    Q_OBJECT
public:
    explicit LodUppgjor(QWidget* parent = nullptr);
    static LodUppgjor* instance();
    static LodUppgjor* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;
    void BreytaCMD_Click();
    void HaettaCMD_Click();
    void LodSpread_DblClick(int Col, int Row);

    adapters::VbLabel *Label1 = nullptr, *LandnrTxt = nullptr, *HeitiTxt = nullptr, *SveitTxt = nullptr;
    adapters::VbLabel *Label2 = nullptr, *Label3 = nullptr;
    adapters::FpDoubleSingle* Skflm = nullptr;
    adapters::FpLongInteger* FjSerTxt = nullptr;
    adapters::VbFrame *Frame1 = nullptr, *Frame2 = nullptr;
    adapters::SpreadGrid* LodSpread = nullptr;
    adapters::VbButton *BreytaCMD = nullptr, *HaettaCMD = nullptr;
};

inline constexpr long kUppgjorMhlLitur = 8388736;   // RGB 128, 0, 128: a structure row
inline constexpr long kUppgjorSummaLitur = 8388608; // RGB 0, 0, 128: a summary row

// Fills a fresh LodUppgjor for the parcel and shows it modally; returns when it closes.
void SynaLodUppgjor(const QString& landnr, const QString& heiti, const QString& sveit);

// Request 174 straight through the connector: the parcel's division figure, a second figure and the number
// of private units from its one record; 0 in each when it fails.
void LesaUppgjorsfaerslur(const QString& landnr, const QString& hluti, double& skiptitala, double& annad,
                          int& fjoldi);

}  // namespace owners
