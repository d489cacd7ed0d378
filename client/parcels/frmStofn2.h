#pragma once
// The parcel editor: a new parcel, or one in the work database opened for change, on three tabs (the
// parcel, its name and addresses with their coordinate points, its owners). Its key is the tag of
// intLandnr ("0" or empty while no land number is assigned). One global window, never modal.
#include "controlarray.h"
#include "frmBrowser.h"
#include "oracle.h"
#include "requesttext.h"
#include "samrunaskil.h"
#include "vbform.h"

#include <QString>

namespace adapters {
class EditBase;
class FpDoubleSingle;
class FpLongInteger;
class FpMask;
class FpText;
class SpreadGrid;
class VbButton;
class VbCombo;
class VbFrame;
class VbLabel;
class VbOption;
class VbTab;
class VbTextBox;
}  // namespace adapters

namespace parcels {

// Values of the parcel stored last since the program started, for the repeat-last-entry key.
struct StofnState {
    QString gSidastaHeiti;
    QString gSidastaSvfnb;
    QString gSidastiEigandi;   // the owner row, fields 1-11 with ";"
    int gVistunHeitis = 0;     // request of the last name save, 649 or 650; 0 after a delete
};
StofnState& stofnState();      // tests begin with stofnState() = {};

class frmStofn2 : public adapters::VbForm, public Samrunaform, public Hnitaform {
    Q_OBJECT
public:
    explicit frmStofn2(QWidget* parent = nullptr);
    static frmStofn2* instance();   // loaded on first use, and anew after an unload
    static frmStofn2* ifLoaded();

    // ---- public state
    bool Samruni = false;
    bool Halda = false;
    bool BuidAdVista = true;
    QString HeinumLodar;
    bool breytthnit = false;

    // ---- what the merge window writes
    void setHalda(bool halda) override { Halda = halda; }
    void setBuidAdVista(bool vistad) override { BuidAdVista = vistad; }
    void setSamruni(bool samruni) override { Samruni = samruni; }
    // ---- what the map writes back (mode 5)
    adapters::SpreadGrid* hnitaritill() override { return sprHnit; }
    void setBreytthnit(bool breytt) override { breytthnit = breytt; }
    void falaSamrunahnappa() override;
    void byrjaNyjaLandeign() override;
    bool optHa() const override;
    void setTxtFFlmal(double flatarmal) override;
    void setTxtSvfnb(const QString& svfnb) override;

    // ---- the openers
    void mnuNyLod();           // the main window's new-parcel command
    void nyLandeignAnUppruna();  // the parcel list's create button (after an unload)

    bool AthugaReiti(int tab, int takki);
    // the records of request 285 into the fields, and the lookups and fills after them
    void lesaLandeign(const QString& faersla);
    void lesaHeiti(const QString& faersla);
    void ljukaOpnun(const QString& landnr, int handhafi);
    QString landnr() const;    // the tag of intLandnr
    bool iFyllingu() const { return m_fylling; }
    void stadfongBreytt() { BuidAdVista = false; }
    core::RequestText lykillGatna() const;   // "mmmm;bb;" from txtSvfnb
    QString radnumer;          // the editor's serial number (field 11 of the parcel record)

    // ---- records built from the fields
    core::RequestText lodarfaersla() const;      // request 638, 27 fields
    core::RequestText heitisfaersla() const;     // requests 649/650, 15 fields
    // request 836, 12 fields; without the Roman numeral 11
    core::RequestText stadgreinisfaersla(bool romversk = true) const;

    // ---- handlers
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;
    void tabStofnhluti_Click(int PreviousTab);
    void butFyrri_Click();
    void butNext_Click();
    void butTilbaka_Click();
    void butLandnr_Click(int Index);
    // Land fields
    void txtSvfnb_Change();
    void txtSvfnb_KeyPress(int& KeyAscii);
    void cmdsveitarfelog_Click();
    void cmbHverfi_Click();
    void labSveitarfelag_Click();
    void intLandnr_Change();
    void butLNotk_Click();
    void txtINotk_Change();
    void txtINotk_LostFocus();
    void labNotkun_Click();
    // Addresses
    void cmdVista_Click();
    void cmdEyda_Click();
    void cmdnyttstadfang_Click();
    void cmdGotur_Click();
    void cboGotur_Click();
    void sprStadfong_ButtonClicked(int col, int row, int buttonDown);
    void sprStadfong_DblClick(int col, int row);
    void txtPAukaHnum_Change();
    // Coordinates
    void sprHnit_Change(int col, int row);
    void sprHnit_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void sprHnit_KeyDown(int& KeyCode, int Shift);
    void sprHnit_ButtonClicked(int col, int row, int buttonDown);
    // Owners
    void sprEigendur_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void sprEigendur_Advance(bool AdvanceNext);
    void sprEigendur_Change(int col, int row);
    void sprEigendur_KeyDown(int& KeyCode, int Shift);
    void butHenda_Click();
    // Parcels made from this one
    void cmdStofnaLodir_Click();
    void SaekjaAdurStofnadar(const QString& landnr);   // request 862 into the new-parcel window's grid
    void cmdAdurStofnad_Click();
    void cmdStofn_Click();
    void butEydaStofnhl_Click();
    // Merging
    void cmdSameina_Click();
    bool MerkjaSameinada(const QString& lykill, const QString& markmid);   // request 685
    void PrentaSamrunayfirlit();
    // The merge steps inside the store's transaction: into the new parcel (false) or the kept one (true).
    bool ljukaSamruna(bool haldid);

    // ---- controls, tab 0
    adapters::VbTab* tabStofnhluti = nullptr;
    adapters::FpMask* intLandnr = nullptr;
    adapters::FpMask* txtSvfnb = nullptr;
    adapters::VbLabel* labSveitarfelag = nullptr;
    adapters::VbButton* cmdsveitarfelog = nullptr;
    adapters::VbCombo* cmbHverfi = nullptr;
    adapters::FpText* txtLodnr = nullptr;
    adapters::FpLongInteger* txtINotk = nullptr;
    adapters::VbButton* butLNotk = nullptr;
    adapters::VbLabel* labNotkun = nullptr;
    adapters::FpText* txtHTexti = nullptr;
    adapters::VbCombo* cmbGerd = nullptr;
    adapters::FpDoubleSingle* txtFFlmal = nullptr;
    adapters::VbOption* optM2 = nullptr;
    adapters::VbOption* optHa_ = nullptr;   // "optHa" by name; optHa() is the merge window's question
    adapters::FpDoubleSingle* txtFLproc = nullptr;
    adapters::FpLongInteger* intNotandi = nullptr;
    adapters::VbLabel* labNotandi = nullptr;
    adapters::FpMask* datSdag = nullptr;
    adapters::FpLongInteger* intHeim = nullptr;
    adapters::FpText* txtBreytt = nullptr;
    adapters::FpLongInteger* intBreytt = nullptr;
    adapters::VbFrame* frGjaldtaka = nullptr;
    adapters::ControlArray<adapters::VbOption> opGjald;
    adapters::FpText* txtSkyring = nullptr;
    adapters::VbButton* cmdStofnaLodir = nullptr;
    adapters::VbButton* cmdSameina = nullptr;
    adapters::VbButton* cmdStofn = nullptr;
    adapters::VbButton* cmdAdurStofnad = nullptr;
    // tab 1
    adapters::VbTextBox* txtkerfisheiti = nullptr;
    adapters::VbTextBox* txtsveitarfelag = nullptr;
    adapters::VbTextBox* txtHverfi = nullptr;
    adapters::VbLabel* labsveit = nullptr;
    adapters::VbLabel* lblMalsnr = nullptr;
    adapters::VbLabel* txtMalsnr = nullptr;
    adapters::VbFrame* Frame1 = nullptr;
    adapters::FpLongInteger* txtIHeinum = nullptr;
    adapters::VbCombo* cboGotur = nullptr;
    adapters::VbCombo* cmbNumok = nullptr;
    adapters::FpMask* txtIHnum = nullptr;
    adapters::FpText* txtPAukaHnum = nullptr;
    adapters::FpMask* txtGrnr = nullptr;
    adapters::FpText* txtLysing = nullptr;
    adapters::VbTextBox* txtRomv = nullptr;
    adapters::VbTextBox* txtSerNf = nullptr;
    adapters::VbTextBox* txtSerTo = nullptr;
    adapters::VbTextBox* txtSerTa = nullptr;
    adapters::VbTextBox* txtSerEi = nullptr;
    adapters::FpText* txtHeita = nullptr;
    adapters::SpreadGrid* sprStadfong = nullptr;
    adapters::VbButton* cmdnyttstadfang = nullptr;
    adapters::VbButton* cmdVista = nullptr;
    adapters::VbButton* cmdEyda = nullptr;
    adapters::VbButton* cmdGotur = nullptr;
    adapters::VbFrame* frhnit = nullptr;
    adapters::SpreadGrid* sprHnit = nullptr;
    adapters::VbLabel* lbleyda = nullptr;
    // tab 2
    adapters::SpreadGrid* sprEigendur = nullptr;
    adapters::VbButton* butHenda = nullptr;
    adapters::VbCombo* cmbEigul = nullptr;
    adapters::VbCombo* cmbEigul2 = nullptr;
    adapters::VbCombo* cmbEiguj = nullptr;
    adapters::VbCombo* cmbEiguj2 = nullptr;
    adapters::VbLabel* labEigul = nullptr;
    adapters::VbLabel* labEigul2 = nullptr;
    adapters::VbLabel* labEiguj = nullptr;
    adapters::VbLabel* labEiguj2 = nullptr;
    // outside the tabs
    adapters::VbButton* butEydaStofnhl = nullptr;
    adapters::ControlArray<adapters::VbButton> butLandnr;
    adapters::VbButton* butFyrri = nullptr;
    adapters::VbButton* butTilbaka = nullptr;
    adapters::VbButton* butNext = nullptr;

private:
    void build();
    void wire();
    void synaTakka(int index, bool synilegur);
    void virkjaTakka(int index, bool virkur);
    bool landnrUthlutad() const;
    long heinum() const;
    bool breytingar() const;   // gBreytingarhamur not 0
    void eigendaHamur();
    void uthlutaLandnumeri(int takki);
    void vista(int takki);
    void fluttaEigendur(const QString& lykill);   // the listed parcel's owners to this one (request 451)
    void fyllaStadfong(const QString& velja);   // FyllaStadfangatoflu with the fill flag set
    bool geymaEiganda(int col, int row, int newRow, bool& cancel);
    void lodBreytt();          // a land field changed: gLodBreytt 1 and the edited mark
    bool m_fylling = false;
    bool m_breytt = false;     // a field was edited since the load or the last store
    bool m_eigandiVirkur = false;
    bool m_hakVirkt = false;
    int m_tabNu = 0;
};

// Fills the special-name fields of an address on a window that has the address controls (request 834).
void FyllaHeitisreiti(QWidget& gluggi, const QString& heinum);
// Fills the editor's sprStadfong with the parcel's addresses (request 648).
void FyllaStadfangatoflu(const QString& landnr, const QString& heinumLodar, const QString& velja);
// Stores one owner row (request 647); false on success, as the caller reads it.
bool SkraEigandalinu(const QString& landnr, const core::RequestText& faersla, int beidni);

void mnuNyLod_Click();     // the main window's new-parcel command
void mnuBreytaLod_Click();  // the main window's change command, on the parcel list's current row
// Opens a parcel of the work database in the editor, for change or, in view-only mode, to look at.
void BreytaLandeign(const QString& landnr, const QString& heiti);

}  // namespace parcels
