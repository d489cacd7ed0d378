#pragma once
// The registration table of one structure in the work database: the fetch and store operations of its
// pages, the summary loader and the opening of the registered table beside it.
#include "skraningartafla.h"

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
    void datSkranDags_Validate(bool& Cancel);

    // Row editing of the floors, sizes, units and shared-parts grids: a change marks its column, leaving
    // the row checks and stores it, advancing past the last row appends one.
    void sprHaed_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void sprMannv_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void sprEiningar_LeaveCell(int Index, int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void sprSumir_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void gridChange(int Col) const;
    void gridAdvance(adapters::SpreadGrid* grid, bool AdvanceNext);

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
    int Samantekt() { return fetchSummary(); }

    // stores
    int skraAth(const QString& athBuff, const QString& lnr, const QString& mnr);
    int skraEiningar(int adg, const QString& einBuff, const QString& lnr, const QString& mnr);
    int skraHaed(const QString& haedBuf, const QString& lnr, const QString& mnr);
    int skraRlys(const QString& rlBuff, const QString& lnr, const QString& mnr);
    int skraTengi(const QString& tenBuf, const QString& lnr, const QString& mnr);
    static double talaP(const QString& t);

    // Opens the registered table of this structure beside it.
    void skraningIVQ_Click();

    QString gSkyring;   // the reason for new assessment units, as frmskyring composed it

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
    void wireGrids();
    // Gives the row a new assessment-unit number and stores it; "" when none came.
    QString numeraRod(int row);
    // The row as a store record from column `from` on; free-text columns cannot shift its fields.
    QString rowRecord(adapters::SpreadGrid* grid, int row, int from, const QList<int>& texts) const;
};

}  // namespace registration
