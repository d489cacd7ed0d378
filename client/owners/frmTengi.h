#pragma once
// The parcel overview: one land parcel in three tabs, the links between the units of its structures
// (tab 0), its assessment units (tab 1) and its properties with their owners (tab 2). FyllaTengifaerslur
// fills the header and the link grids and shows it; tabs 1 and 2 fetch their grids each time they are
// chosen. One global window; geometry is kept in twips as the resize rules give it.
#include "controlarray.h"
#include "requesttext.h"
#include "vbform.h"

#include <QString>

namespace adapters {
class SpreadGrid;
class VbButton;
class VbFrame;
class VbLabel;
class VbOption;
class VbPanel;
class VbTab;
class VbTextBox;
}  // namespace adapters

namespace owners {

class frmTengi : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmTengi(QWidget* parent = nullptr);
    static frmTengi* instance();    // the global window, loaded on first use
    static frmTengi* ifLoaded();

    // ---- public members, set by FyllaTengifaerslur
    QString prLandnr;   // the parcel number as shown
    QString prHeinum;   // the parcel's name number
    QString prHeiti;    // the parcel's name
    int FjoldiMerktra = 0;          // owner rows marked in FastSpread

    QString landnr() const;         // the parcel key the requests carry: labLandnr's Tag

    // ---- life cycle
    void Form_Load() override;
    void Form_Resize() override;

    // ---- handlers
    void tabLod_Click(int PreviousTab);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void butTengja_Click();
    void sprStengi_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void sprStengi_DblClick(int Col, int Row);
    void sprSaman_DblClick(int Col, int Row);
    void butStadfesting_Click();
    void butSum_Click();
    void cmdSkodaSkjol_Click();
    void sprFaste_DblClick(int Col, int Row);
    void sprFaste_MouseDown(int Button, int Shift, int X, int Y);
    // the owner tab (eigendaflipi.cpp), and butBreyta of the units tab
    void butESkra_Click();
    void butEBreyta_Click();
    void butEEyda_Click();
    void cmdEndursaekja_Click();
    void butBreyta_Click();
    void FastSpread_DblClick(int Col, int Row);
    void FastSpread_MouseDown(int Button, int Shift, int X, int Y);
    void FastSpread_MouseUp(int Button, int Shift, int X, int Y);
    void FastSpread_DragDrop(int X, int Y);
    void FastSpread_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void FastSpread_KeyDown(int& KeyCode, int Shift);
    void cmdFasteign_Click();
    void cmdthinglyst_Click();
    void CmdTengjaFasteignir_Click();

    // ---- controls
    adapters::VbFrame* Frame2 = nullptr;
    adapters::VbLabel *Label4 = nullptr, *labLandnr = nullptr, *Label3 = nullptr, *labHeinum = nullptr;
    adapters::VbLabel *labHeiti = nullptr, *labsveit = nullptr;
    adapters::VbTab* tabLod = nullptr;
    // tab 0
    adapters::SpreadGrid* sprStengi = nullptr;
    adapters::SpreadGrid* sprBrein = nullptr;
    adapters::VbButton* butTengja = nullptr;
    adapters::VbPanel* panTengi = nullptr;
    adapters::VbLabel* Label1 = nullptr;
    adapters::VbTextBox* txtSameign = nullptr;
    adapters::SpreadGrid* sprSaman = nullptr;
    adapters::VbFrame* frmUppgjor = nullptr;
    adapters::ControlArray<adapters::VbOption> optAdferd;
    adapters::VbButton* Command3 = nullptr;
    adapters::VbButton* Command2 = nullptr;
    // tab 1
    adapters::SpreadGrid* sprFaste = nullptr;
    adapters::VbButton *butBreyta = nullptr, *butSum = nullptr, *cmdSkodaSkjol = nullptr, *cmdFasteign = nullptr;
    // tab 2
    adapters::SpreadGrid* FastSpread = nullptr;
    adapters::VbButton *cmdthinglyst = nullptr, *cmdEndursaekja = nullptr, *butEBreyta = nullptr;
    adapters::VbButton *butEEyda = nullptr, *butESkra = nullptr, *CmdTengjaFasteignir = nullptr;
    // the form
    adapters::VbButton* Command1 = nullptr;
    adapters::VbButton* butStadfesting = nullptr;
    adapters::VbFrame* frmSummur = nullptr;
    adapters::VbLabel *labSBruni = nullptr, *FjFastTxt = nullptr, *fSumTxt2 = nullptr, *fSumTxt1 = nullptr;
    adapters::VbTextBox* txtist120 = nullptr;

private:
    void build();
    void designGrids();
    void placeSummary();            // frmSummur over the foot of tab 2
    void FyllaTengisummur(const core::RequestText& texti);   // the current link list of a unit into sprSaman
    void sortLinks(int col);
    QString tengilisti(bool& leyfileg) const;      // the link list of sprSaman as the server takes it
    void breytaFlokkun(int row);                   // the ÍST 120 class of a property row, picked and stored
    void merkjaEiganda(int row);                   // an owner row marked for deletion, or unmarked
};

}  // namespace owners
