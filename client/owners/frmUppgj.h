#pragma once
// The settlement view (Uppgjör): how the server divided a parcel, or one structure of it, among the
// assessment units (request 271, its extra columns from request 790), the total of the shares, the area
// overview, the deletion of a link row and the older parcel settlement grid.
#include "vbform.h"
#include "requesttext.h"

namespace adapters {
class SpreadGrid;
class VbButton;
class VbFrame;
class VbLabel;
class VbTab;
}  // namespace adapters

namespace owners {

class frmUppgj : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmUppgj(QWidget* parent = nullptr);
    static frmUppgj* instance();
    static frmUppgj* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Command1_Click();
    void butTilbaka_Click();
    void tabTengi_Click(int PreviousTab);
    void sprSkoda_KeyDown(int& KeyCode, int Shift);

    adapters::VbLabel *Label4 = nullptr, *labLandnr = nullptr, *Label5 = nullptr, *labMhlnr = nullptr;
    adapters::VbLabel *labHeiti = nullptr, *labsveit = nullptr;
    adapters::VbTab* tabTengi = nullptr;
    adapters::SpreadGrid *sprSkoda = nullptr, *sprYfirlit = nullptr;
    adapters::VbFrame* Frame2 = nullptr;
    adapters::VbLabel *lblSamt = nullptr, *lblSamtala = nullptr;
    adapters::VbButton *Command1 = nullptr, *butTilbaka = nullptr;

private:
    void eydaTengilinu();
    int m_opened = 0;   // a window this view opened is over it: losing the focus to it keeps the view
};

// Fills a fresh frmUppgj for the parcel and structure ("%" the whole parcel) and shows it modally.
void SynaUppgjor(const QString& landnr, const QString& mhl, const QString& heiti, const QString& sveit);

// Request 790: one extra column of sprSkoda from column 7 on for each code, headed "Y" and the code.
void FyllaUppgjorslinur(const core::RequestText& texti);

// The column from 7 on whose heading is "Y" and the code; 0 when there is none.
int FinnaUppgjorslinu(const QString& kodi);

}  // namespace owners
