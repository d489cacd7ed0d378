#pragma once
// Moving structures of one parcel (the source) to another (the target), renumbering a structure within
// its parcel, or merging two structures of one parcel. Each change is staged as a marked row of the
// target list: green a move, grey a merge, black once undone or carried out. Nothing of the structures
// changes on the server until the staged rows are carried out (a confirmed merge is carried out at
// once); only the fee decision of a move is stored while staging.
#include "requesttext.h"
#include "vbform.h"
#include "vinnugluggar.h"

namespace adapters {
class FpMask;
class KeyedListView;
class ListItem;
class VbButton;
class VbCheck;
class VbCombo;
class VbFrame;
class VbLabel;
class VbOption;
class VbPanel;
class VbTextBox;
}  // namespace adapters

namespace structurelist {

// The row marks of the two lists.
inline constexpr long kGraennFlutningur = 65280;        // a staged move
inline constexpr long kGrarSameining = 0x80000011L;     // a staged merge
inline constexpr long kSvartur = 0;                     // undone or carried out

class frmfluttmats : public adapters::VbForm, public core::Vinnugluggi {
    Q_OBJECT
public:
    explicit frmfluttmats(QWidget* parent = nullptr);

    QString Landnr;                 // the source parcel, set by the opener before the window loads
    bool Breytt() const override { return m_breytt; }
    void setBreytt(bool breytt) override { m_breytt = breytt; }
    adapters::EditBase* tilLandnr() override;
    adapters::KeyedListView* lstvTIL() override { return m_lstvTIL; }
    adapters::VbButton* cmdAdur() override { return m_cmdAdur; }

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    // ---- handlers
    void tilLandnr_Change();
    void tilLandnr_LostFocus();     // the target load
    // the parts of the two above that ask the register, each run as a command of the window
    void checkTypedTarget(const QString& lykill);
    void readTarget();
    void cmdFinnaLandnr_Click();
    void chkSameina_Click();
    void chkfasteign_Click();
    void cmdAdur_Click();
    void Command4_Click();
    void lstvFRA_Click();
    void lstvTIL_Click();
    void lstvTIL_BeforeLabelEdit(int& Cancel);
    void lstvTIL_AfterLabelEdit(int& Cancel, QString& NewString);
    void cmdBaetaVid_Click();
    void cmdStadfesta_Click(int Index);
    void Command2_Click();
    void cmdTakaAf_Click();
    void cmdFramkvaema_Click();

    // ---- controls
    adapters::VbPanel* pnlFlutningur = nullptr;
    adapters::VbPanel* pnlFlytja = nullptr;
    adapters::VbPanel* pnlListi = nullptr;
    adapters::VbLabel* Label1[2] = {};
    adapters::FpMask* intLandnr = nullptr;
    adapters::FpMask* tilLandnrBox = nullptr;   // tilLandnr
    adapters::VbButton* cmdFinnaLandnr = nullptr;
    adapters::VbLabel* Label_FraHeiti = nullptr;
    adapters::VbLabel* Label_FraSvfn = nullptr;
    adapters::VbLabel* Label_Heiti = nullptr;
    adapters::VbLabel* Label_Svfn = nullptr;
    adapters::KeyedListView* lstvFRA = nullptr;
    adapters::KeyedListView* m_lstvTIL = nullptr;
    adapters::VbButton* cmdBaetaVid = nullptr;
    adapters::VbButton* cmdTakaAf = nullptr;
    adapters::VbCheck* chkfasteign = nullptr;
    adapters::VbCheck* chkHeiti = nullptr;
    adapters::VbCheck* chkSameina = nullptr;
    adapters::VbLabel* lblInfo = nullptr;
    adapters::VbLabel* Label2 = nullptr;
    adapters::VbButton* m_cmdAdur = nullptr;
    adapters::VbButton* cmdFramkvaema = nullptr;
    adapters::VbButton* Command4 = nullptr;
    // the confirmation panel
    adapters::VbLabel* lblMhlfra = nullptr;
    adapters::VbLabel* lblmhltil = nullptr;
    adapters::VbTextBox* txtMhl = nullptr;
    adapters::VbFrame* frGjaldtaka = nullptr;
    adapters::VbLabel* Label19 = nullptr;
    adapters::VbOption* opGjald[2] = {};
    adapters::VbLabel* lblgjald = nullptr;
    adapters::VbCheck* chkRod = nullptr;
    adapters::VbLabel* lbinfo = nullptr;
    adapters::VbLabel* lblAth = nullptr;
    adapters::VbButton* cmdStadfesta[2] = {};
    adapters::VbButton* Command2 = nullptr;
    // the merge preview
    adapters::KeyedListView* lstvEiningar = nullptr;
    adapters::VbLabel* lblSameinad = nullptr;
    // outside the visible area
    adapters::VbCombo* cobSkjol = nullptr;
    adapters::VbTextBox* txtAthugasemd = nullptr;

private:
    void build();
    void FyllaMhlLista(adapters::KeyedListView& listi, int grunnur, const QString& landnr);
    void SamaSveitarfelag(const QString& fra, const QString& til, bool& sama);
    void AthugaMedflutning(const QString& landnr, const QString& mhlnr, bool& stopp);
    void AthugaFyrstaFlutning();
    bool ErLykillILista(const QString& lykill, adapters::KeyedListView& listi);
    void SynaGjaldtokuFlutnings(const core::RequestText& lykill);
    void SaekjaSameiningarbreytingar(const QString& landnr, const QString& fra, const QString& til, int rod);

    void lesaHeiti(const QString& landnr, adapters::VbLabel* heiti, adapters::VbLabel* svfn, bool tomtEfVilla);
    void sameiningarhamur();        // captions, tool tips, header and info of merge mode
    void flutningshamur();          // the same of move mode
    void aftur();                   // the target back to the source
    void skiptaSpjoldum();          // the confirmation panel over the staging panel
    void lokaStadfestingu();        // back to the staging panel
    QString skjalanumer(bool flutningur) const;
    QString athugasemd();
    bool takaInnTil();              // the target into the user's work database; false to stop
    adapters::ListItem* fra() const;
    adapters::ListItem* til() const;

    bool m_breytt = false;
    bool Sameining = false;
    bool IHledslu = false;
    QString GerdLandeignar;
    QString SidastaTil;
    QString m_fraKey, m_tilKey;     // the rows being confirmed
};

// A new window for the source parcel, loaded but not shown.
frmfluttmats* nyrFlutningsgluggi(const QString& landnr);

}  // namespace structurelist
