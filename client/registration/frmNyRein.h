#pragma once
// The registration table of one structure in the work database: the fetch and store operations of its
// pages, the summary loader and the opening of the registered table beside it.
#include "skraningartafla.h"
#include "requesttext.h"

namespace adapters {
class WorksheetRowSource;
}

namespace registration {

class frmNyRein : public RegistrationTableForm {
    Q_OBJECT
public:
    explicit frmNyRein(QWidget* parent = nullptr);
    static frmNyRein* instance();
    static frmNyRein* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;

    void tabBygg_LostFocus();
    void tabBygg_MouseUp(int Button, int Shift, int X, int Y);
    void datSkranDags_Validate(bool& Cancel);
    void datSkranDags_LostFocus();
    void datBdags_LostFocus();

    // Row editing of the floors, sizes, units and shared-parts grids: a change marks its column, leaving
    // the row checks and stores it, advancing past the last row appends one.
    void sprHaed_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void sprMannv_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void sprEiningar_LeaveCell(int Index, int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void sprSumir_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void sprRlys_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);

    // Alt+D deletes the active row of the floors, sizes, units, room-description and shared-parts grids on
    // the server at once, with what goes with it.
    void gridKeyDown(adapters::SpreadGrid* grid, int& KeyCode, int Shift);
    void eydaLinu(adapters::SpreadGrid* grid);

    // The room descriptions' construction stage: typed only as a code of the stage list, picked by "?" or
    // a double click, one for every row from the heading, and the history menu of the active row.
    void sprRlys_Change(int Col, int Row);
    void sprRlys_KeyPress(int& KeyAscii);
    void sprRlys_DblClick(int Col, int Row);
    void sprRlys_EditMode(int Col, int Row, int Mode, bool ChangeMade);
    void sprRlys_GotFocus();
    void sprRlys_MouseDown(int Button, int Shift, int X, int Y);
    void sprRlys_MouseUp(int Button, int Shift, int X, int Y);
    void pickStage(int row);   // "?": the stage picker, its list read from the register
    // The heading's right click: one stage, chosen in frmMStilla, for every keyed row, each row stored.
    void stillaBstigAllra();

    // The registration workbook: the table written into a template's copy, a workbook opened in the
    // spreadsheet program, and the workbook last opened or written read back and stored row by row.
    void cmdSkrifaExcel_Click();
    void Command1_Click(int Index);
    void faExcelSamantekt(adapters::WorksheetRowSource& vinnubok, int version);
    QString vinnubok() const { return m_vinnubok; }

    // The new structure announced to the structure register (pending action 308).
    void cmdAnddyri_Click();
    void gridChange(int Col) const;
    void gridAdvance(adapters::SpreadGrid* grid, bool AdvanceNext);
    void storeAndAppend(adapters::SpreadGrid* grid);   // the last row stored, a new one added

    // The ownership parts: lookups of the name and the usage text, the unit number's check and the 616
    // store as a row is left, the lock of the letter code, the new-number button and the number change.
    void sprEignir_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void sprEignir_Click(int Col, int Row);
    void sprEignir_RightClick(int ClickType, int Col, int Row, int MouseX, int MouseY);

    // The building description's check and its 418 store.
    void butMannv_Click();

    // The calculation: units (512), summary (513) and ownership parts (514), then the buttons by the rights.
    void Command3_Click();
    void Reikna();
    int Einingar();
    int Samantekt() { return fetchSummary(); }
    int Eignir();
    bool Villutekk(int haedRod, int samRod);
    void Flytja_línu() {}

    // A table opened for viewing stays so: activation turns edit mode on, but it stores, asks, deletes
    // and opens no picker.
    void setLaest(bool laest) { m_laest = laest; }
    bool laest() const { return m_laest; }
    bool breytingarhamur() const;
    bool mayEdit() const override { return breytingarhamur(); }

    adapters::VbButton *cmdAnddyri = nullptr, *skraningIVQ = nullptr, *Command3 = nullptr;
    adapters::VbButton *buttVott = nullptr, *butUppgj = nullptr, *butMatsnr = nullptr, *butMannv = nullptr;
    adapters::ControlArray<adapters::VbButton> Command1;

    // fetches
    int FaAthugasemdir(const QString& lnr, const QString& mnr) { return fetchRemarks(lnr, mnr); }
    int FaByggLys(const QString& lnr, const QString& mnr, bool beraSaman) {
        (void)beraSaman;
        return fetchDescription(lnr, mnr);
    }
    int faHaedir(const QString& lnr, const QString& mnr) { return fetchFloors(lnr, mnr); }
    int FaMannvirki(const QString& lnr, const QString& mnr, bool beraSaman) {
        (void)beraSaman;
        return fetchSizes(lnr, mnr);
    }
    int FaMatseiningar(const QString& lnr, const QString& mnr, bool beraSaman) { return fetchUnits(lnr, mnr, beraSaman); }
    int FaRlys(const QString& lnr, const QString& mnr) { return fetchRoomDescriptions(lnr, mnr); }
    int FaSamSum(const QString& lnr, const QString& mnr) { return fetchSharedParts(lnr, mnr); }
    // stores
    int skraAth(const core::RequestText& athBuff, const QString& lnr, const QString& mnr);
    int skraEiningar(int adg, const core::RequestText& einBuff, const QString& lnr, const QString& mnr);
    int skraHaed(const core::RequestText& haedBuf, const QString& lnr, const QString& mnr);
    int skraRlys(const core::RequestText& rlBuff, const QString& lnr, const QString& mnr);
    int skraTengi(const core::RequestText& tenBuf, const QString& lnr, const QString& mnr);
    static double talaP(const QString& t);

    // Opens the registered table of this structure beside it.
    void skraningIVQ_Click();

    core::RequestText gSkyring;   // the reason for new assessment units, as frmskyring composed it

    // the ownership page's and shared-parts page's buttons
    void butMatsnr_Click();
    void butSkipta_Click();
    void butUppgj_Click();
    void butSkoda_Click();
    void buttVott_Click();

protected:
    void storeRemark(int row) override;
    void mainPageChosen(int page) override;

private:
    void setUp();   // the load's steps, under its error trap
    void wireGrids();
    // Gives the row a new assessment-unit number and stores it; "" when none came.
    QString numeraRod(int row);
    // The row as a store record from column `from` on; free-text columns cannot shift its fields.
    core::RequestText rowRecord(adapters::SpreadGrid* grid, int row, int from, int to = 0) const;
    // The ownership row as 616 takes it: columns 1 to 15, the structure's name number, column 16.
    core::RequestText unitRecord(int row) const;
    // butMatsnr: a row without a unit number but with a room, for a user who may allocate numbers.
    void setjaMatsnrHnapp(int row);
    void wireButtons();

    void lesaVinnubok(adapters::WorksheetRowSource& vinnubok);
    void LesaHlutfallstolur(adapters::WorksheetRowSource& link, const QString& stopp, bool stoppaAAudu, int offset);

    bool m_laest = false;
    QString m_vinnubok;   // the workbook this window last opened or wrote
};

}  // namespace registration
