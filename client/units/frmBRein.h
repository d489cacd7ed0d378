#pragma once
// The floors-and-units editor of one structure: its floors, its units and rooms, their valuation and
// stage values and their inspection grades, in four grids on four pages. Every finished row goes to
// the work database at once; the editor keeps nothing of its own beyond the grids.
#include "controlarray.h"
#include "requesttext.h"
#include "vbform.h"

namespace adapters {
class FpDoubleSingle;
class FpMask;
class SpreadGrid;
class VbButton;
class VbFrame;
class VbHScroll;
class VbImage;
class VbLabel;
class VbPanel;
class VbTab;
class VbTextBox;
}  // namespace adapters

namespace units {

class frmBRein : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmBRein(QWidget* parent = nullptr);
    static frmBRein* instance();    // loaded on first use, and anew after an unload
    static frmBRein* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

    // Edit mode as the load decided it: the rights check allowed the change and the work database is current.
    bool editMode() const { return m_editMode; }
    // The valuation kind code: the first character of txtPTegmat.
    QString tegund() const;
    // The keys of the editor's requests: the parcel stamped on sprHaed, the structure from txtPStadgr.
    QString landnr() const;
    QString mhlnr() const;
    core::RequestText parcelKey() const;   // parcel and structure joined, the tabs' key

    void butAdg_Click(int Index);
    void butNylina_Click();
    void butNyhaed_Click();
    void header_GotFocus();
    void UndirbuaVelmatskeyrslu(const QString& landnr, const QString& mhlnr, int& svar);
    // Units grid (tab 0)
    void sprVNot_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void sprVNot_KeyPress(int& KeyAscii);
    void sprVNot_GotFocus();
    void sprVNot_Advance(bool AdvanceNext);
    void sprVNot_MouseDown(int Button, int Shift, int X, int Y);
    void sprVNot_MouseUp(int Button, int Shift, int X, int Y);
    void HScroll1_Change();
    void Image1_DragOver(int State);
    void Image1_DragDrop();
    // Pages
    void tabRein_Click(int PreviousTab);
    void tabRein_KeyPress(int& KeyAscii);
    // Valuation grid (tab 1)
    void sprBMat_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void sprBMat_KeyPress(int& KeyAscii);
    void sprBMat_DblClick(int Col, int Row);
    void sprBMat_EditMode(int Col, int Row, int Mode, bool ChangeMade);
    void sprBMat_MouseDown(int Button, int Shift, int X, int Y);
    void sprBMat_MouseUp(int Button, int Shift, int X, int Y);
    void AthugaByggingarstig(const QString& kodi, bool& svar);
    // Inspection grid (tab 2)
    void sprBSkod_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void sprBSkod_EditMode(int Col, int Row, int Mode, bool ChangeMade);
    void sprBSkod_Advance(bool AdvanceNext);

    // Moves the focus into the grid of the page shown (tab 2 with its grid hidden: button 0 of butAdg).
    void focusShownPage();

    adapters::VbLabel* txtHeiti = nullptr;
    adapters::VbPanel* Panel3D1 = nullptr;
    adapters::FpMask* txtPStadgr = nullptr;
    adapters::VbFrame* Frame4 = nullptr;
    adapters::FpMask *txtPByggar = nullptr, *txtPFjHaed = nullptr;
    adapters::FpDoubleSingle *txtFBrm2 = nullptr, *txtFBrm3 = nullptr, *txtFEst = nullptr, *txtFAest = nullptr;
    adapters::VbTextBox *txtPAfst = nullptr, *txtPEfnu = nullptr, *txtPBstig = nullptr, *txtPTegmat = nullptr;
    adapters::VbFrame* Frame5 = nullptr;
    adapters::SpreadGrid* sprHaed = nullptr;
    adapters::VbTab* tabRein = nullptr;
    adapters::SpreadGrid* sprVNot = nullptr;
    adapters::VbButton *butNylina = nullptr, *butNyhaed = nullptr;
    adapters::VbImage* Image1 = nullptr;
    adapters::VbHScroll* HScroll1 = nullptr;
    adapters::SpreadGrid* sprBMat = nullptr;
    adapters::SpreadGrid* sprBSkod = nullptr;
    adapters::VbFrame* Frame6 = nullptr;
    adapters::ControlArray<adapters::VbButton> butAdg;

private:
    void build();
    void wireHandlers();
    void layoutGrids(const QString& kind);
    void setGridMode(adapters::SpreadGrid* grid, const QList<int>& lockedCols);
    void Velmat();
    void FyllaBMat();
    void FyllaBSkod();
    void stigPicker();
    void stillaAllarLinur();
    int skodDagsDalkur() const;     // the inspection date's column: 7 for kind "B", else 6

    bool m_editMode = false;
};

}  // namespace units
