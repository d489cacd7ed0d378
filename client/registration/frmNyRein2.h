#pragma once
// The registered table of one structure beside the work table, read-only: its pages fetched from the
// valuation database while it is the active window, the work database given back when it is not.
#include "skraningartafla.h"

namespace registration {

class frmNyRein2 : public RegistrationTableForm {
    Q_OBJECT
public:
    explicit frmNyRein2(QWidget* parent = nullptr);
    static frmNyRein2* instance();
    static frmNyRein2* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;

    int VQFaAthugasemdir(const QString& lnr, const QString& mnr) { return fetchRemarks(lnr, mnr); }
    int VQFaByggLys(const QString& lnr, const QString& mnr, int beraSaman) {
        (void)beraSaman;
        return fetchDescription(lnr, mnr);
    }
    int VQfaHaedir(const QString& lnr, const QString& mnr) { return fetchFloors(lnr, mnr); }
    int VQFaMannvirki(const QString& lnr, const QString& mnr, int beraSaman) {
        (void)beraSaman;
        return fetchSizes(lnr, mnr);
    }
    int VQFaMatseiningar(const QString& lnr, const QString& mnr, bool beraSaman) {
        return fetchUnits(lnr, mnr, beraSaman);
    }
    int VQFaRlys(const QString& lnr, const QString& mnr) { return fetchRoomDescriptions(lnr, mnr); }
    int VQFaSamSum(const QString& lnr, const QString& mnr) { return fetchSharedParts(lnr, mnr); }
    int FaSamantekt() { return fetchSummary(); }

    void butSkoda_Click();
    void cmdSkrifaExcel_Click();
};

}  // namespace registration
