#pragma once
// The work window in which assessment units are linked to the properties of one parcel: the parcel's
// properties (upper right), the units of the chosen property (lower right) and the units of a source
// parcel (left). Links are prepared in the lists and executed in the work database on cmdFramkvaema.
// The parcel overview creates it anew in gVinnugluggi for each opening (opnaTengjaFasteign).
//
// The form's handlers and loaders live in frmTengjaFasteign.cpp and frmTengjaFasteign_lesa.cpp; the
// commands in frmTengjaFasteign_tengja.cpp (pending links, linking many), frmTengjaFasteign_stofna.cpp
// (new properties and origins) and frmTengjaFasteign_breyta.cpp (merging, deactivating, changing).
#include "vbform.h"
#include "requesttext.h"
#include "vinnugluggar.h"

#include "controlarray.h"
#include "fpedit.h"

#include <array>

namespace adapters {
class ColumnHeader;
class KeyedListView;
class ListItem;
class VbButton;
class VbCheck;
class VbCombo;
class VbFrame;
class VbLabel;
class VbMenu;
class VbPanel;
class VbTextBox;
}  // namespace adapters

namespace properties {

class frmTengjaFasteign : public adapters::VbForm, public core::Vinnugluggi, public core::Uthlutunargluggi {
    Q_OBJECT
public:
    explicit frmTengjaFasteign(QWidget* parent = nullptr);
    ~frmTengjaFasteign() override;

    // Set by the opener before the window is shown.
    QString Landnr;       // the parcel whose properties are shown
    QString BirtLandnr;   // that parcel as shown
    QString matseining;   // on entry the key the user stood on ("0" none); then the chosen property's key
    QString Heinum;       // the name number the user stood on

    // The changed flag the group history sets after an undo.
    bool Breytt() const override { return m_breytt; }
    void setBreytt(bool breytt) override { m_breytt = breytt; }

    // The window's own state, kept while it is open.
    QString ValinFasteign;            // number (first column) of the chosen property row
    QString UpphafsMatseining;        // matseining as the opener gave it
    bool FyrstaVirkjun = false;       // from the load until the first activation: tilLandnr's Change waits
    QString GerdLandeignar;           // parcel type of Landnr; "J" an estate
    bool TengjaMargaHamur = false;    // link-many mode
    int FjoldiValdraFasteigna = 0;    // rows chosen in lstvFasteignir at its last click
    int FjoldiValdraEininga = 0;      // rows chosen in lstvFRA at its last click
    int FjoldiOframkvaemdra = 0;      // links added and not executed yet
    QString SidastaLandnr;            // the tilLandnr text the source side was last loaded for

    // ---- the form's events
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void tilLandnr_Change();
    void tilLandnr_LostFocus();
    void cmdFinnaLandnr_Click();
    void cmbheiti_Click();
    void lstvFasteignir_Click();
    void lstvFasteignir_ColumnClick(adapters::ColumnHeader* ColumnHeader);
    void lstvFasteignir_MouseDown(int Button, int Shift, int X, int Y);
    void lstvFRA_Click();
    void lstvFRA_MouseDown(int Button, int Shift, int X, int Y);
    void lstvTIL_Click();
    void lstvTIL_MouseDown(int Button, int Shift, int X, int Y);
    void lstv_KeyDown(adapters::KeyedListView* lista, int& KeyCode);   // the three lists
    void chkSynaOvirkar_Click();
    // the parts of the handlers above that ask the register, each run as a command of the window
    void checkTypedParcel(const QString& lykill);
    void readSourceParcel();
    void showChangePopup(adapters::ListItem* valin);
    void showCreatePopup(adapters::ListItem* valin);

    // ---- loaders (frmTengjaFasteign_lesa.cpp)
    void SaekjaFasteignir();                       // 537 into lstvFasteignir; chooses the property
    void FyllaTilLista();                          // 538 for matseining into lstvTIL
    bool HefurMatseiningar(const QString& lykill); // 538: the property has a unit
    void SaekjaEiningarHeitis(adapters::KeyedListView* lista, const QString& heinum, bool& tokst);   // 726
    void HeitiUpplLand(adapters::KeyedListView* lista, const QString& landnr);                      // 729
    void SaekjaHeiti(const QString& landnr);       // 730 into cmbheiti
    bool AthugaSomuByggd(const QString& landnr, const QString& annad);                             // 882
    void BirtaValdaFasteign();
    // Request 706: name and municipality of a parcel, as the labels show them; false when it failed.
    bool Landeignarhaus(const QString& landnr, QString& heiti, QString& sveitarfelag);

    // ---- pending links and linking many (frmTengjaFasteign_tengja.cpp)
    void cmdBaetaVid_Click();
    void cmdTakaAf_Click();
    void cmdFramkvaema_Click();
    void cmdhaetta_Click();
    void cmdAdur_Click();
    void cmdTengjaMarga_Click();
    bool ErILista(const QString& lykill, adapters::KeyedListView* lista);
    // Request 199 after the long text that names the property to merge; the lists follow on success.
    bool FramkvaemaSameiningu(const core::RequestText& texti);
    void EndurnyjaEftirSameiningu();           // the refresh after a merge
    // Takes the source parcel and the linked parcels that come with it into the work database (107).
    bool takaInnUpprunalod(const QString& landnr);
    void endurreikna();                        // after 727: the lists again, then the valuation (728)
    void opnaHopHnapp();                       // cmdAdur enabled when the parcel is in a group job
    // The Visible of the buttons link-many mode hides: cmdAdur, cmdFramkvaema, cmdBreyta, cmdvottord,
    // cmdNyFasteign, cmdNyAnUppruna, cmdSameina, cmdFinnaLandnr.
    std::array<bool, 8> SynileikiHnappa{};

    // ---- new properties and their origins (frmTengjaFasteign_stofna.cpp)
    void cmdNyAnUppruna_Click();
    void cmdNyFasteign_Click();
    void mnuStofnaFast_Click();
    void mnuuppruni_Click();
    void mnuskodauppruna_Click();
    void mnuskodaskannad_Click();
    void cmdvottord_Click();

    // ---- merging, deactivating and changing properties (frmTengjaFasteign_breyta.cpp)
    void mnuSameina_Click();
    void cmdSameina_Click();
    void cmdSameinaJ_Click();
    void mnuovirkja_Click();
    void mnuBreytaFast_Click();
    void cmdBreyta_Click();
    void mnuBreyaIadal_Click();

    // ---- controls. tilLandnr, lstvTIL and cmdAdur are reached through the work-window view below.
    adapters::FpMask* tilLandnr() override { return m_tilLandnr; }
    adapters::KeyedListView* lstvTIL() override { return m_lstvTIL; }
    adapters::VbButton* cmdAdur() override { return m_cmdAdur; }

    adapters::VbPanel* pnlFlutningur = nullptr;
    adapters::VbTextBox* txtSameign = nullptr;
    adapters::VbFrame* Frame1 = nullptr;
    adapters::VbFrame* Frame2 = nullptr;
    adapters::VbButton* cmdFinnaLandnr = nullptr;
    adapters::VbCombo* cmbheiti = nullptr;
    adapters::ControlArray<adapters::VbLabel> Label1;   // elements 0 and 3
    adapters::VbLabel* Label2 = nullptr;
    adapters::VbLabel* Label3 = nullptr;
    adapters::VbLabel* Label4 = nullptr;
    adapters::VbLabel* Label5 = nullptr;
    adapters::VbLabel* Label_Heiti = nullptr;
    adapters::VbLabel* Label_Svfn = nullptr;
    adapters::KeyedListView* lstvFRA = nullptr;
    adapters::KeyedListView* lstvFasteignir = nullptr;
    adapters::VbLabel* intLandnr = nullptr;
    adapters::VbLabel* Label_FraHeiti = nullptr;
    adapters::VbLabel* Label_FraSvfn = nullptr;
    adapters::VbLabel* lbmatseining = nullptr;
    adapters::VbCheck* chkSynaOvirkar = nullptr;
    adapters::VbButton* cmdNyFasteign = nullptr;
    adapters::VbButton* cmdNyAnUppruna = nullptr;
    adapters::VbButton* cmdBreyta = nullptr;
    adapters::VbButton* cmdSameina = nullptr;
    adapters::VbButton* cmdSameinaJ = nullptr;
    adapters::VbButton* cmdBaetaVid = nullptr;
    adapters::VbButton* cmdTakaAf = nullptr;
    adapters::VbButton* cmdTengjaMarga = nullptr;
    adapters::VbButton* cmdFramkvaema = nullptr;
    adapters::VbButton* cmdvottord = nullptr;
    adapters::VbButton* cmdhaetta = nullptr;
    adapters::VbLabel* lblvaldarfasteignir = nullptr;
    adapters::VbLabel* lbvaldarmatseiningar = nullptr;
    adapters::VbLabel* lblInfo = nullptr;

    // The popups and their items.
    adapters::VbMenu* mnuBreyta = nullptr;
    adapters::VbMenu* mnuBreytaFast = nullptr;
    adapters::VbMenu* mnuSameina = nullptr;
    adapters::VbMenu* mnuovirkja = nullptr;
    adapters::VbMenu* mnuuppruni = nullptr;
    adapters::VbMenu* mnuskodaskannad = nullptr;
    adapters::VbMenu* mnuskodauppruna = nullptr;
    adapters::VbMenu* mnuStofna = nullptr;
    adapters::VbMenu* mnuStofnaFast = nullptr;
    adapters::VbMenu* mnuadaleign = nullptr;
    adapters::VbMenu* mnuBreyaIadal = nullptr;

    // What the printout of assigned numbers reads.
    QString parcelKey() const override { return Landnr; }
    QString parcelShown() const override { return BirtLandnr; }
    QString municipality() const override;
    std::optional<QString> structure() const override { return std::nullopt; }
    adapters::KeyedListView* propertyList() override { return lstvFasteignir; }

    // The list columns after the first, by the number SubItems reads them with.
    enum FasteignDalkur { kfMerking = 1, kfStadfang, kfBirtLandnr, kfIst120, kfFlokkun, kfHeinum, kfStada, kfLandnr };
    enum EiningDalkur { keStadsetning = 1, keStadfang, keNotkun, keLandnr, keRadnr, keFastnum };   // lstvTIL
    enum FraDalkur { kuStadsetning = 1, kuStadfang, kuNotkun, kuLandnr, kuHeinum };                 // lstvFRA

    // The smallest size of the window, twips.
    static constexpr int kMinnstaBreidd = 15315, kMinnstaHaed = 8715;

private:
    adapters::FpMask* m_tilLandnr = nullptr;
    adapters::KeyedListView* m_lstvTIL = nullptr;
    adapters::VbButton* m_cmdAdur = nullptr;
    bool m_breytt = false;
    bool m_iStaerd = false;   // the resize sets the size itself
};

// Chooses the row as the list's Selected does: alone in a one-row list, beside the others otherwise.
void veljaLinu(adapters::KeyedListView* lista, adapters::ListItem* lina);

// The status texts of the property list's column "Staða".
QString stoduTextiFasteignar(const QString& kodi);

// Creates the window in gVinnugluggi with the opener's values, shows it modally and empties gVinnugluggi
// when it closes.
void opnaTengjaFasteign(const QString& landnr, const QString& birtLandnr, const QString& matseining,
                        const QString& heinum);

}  // namespace properties
