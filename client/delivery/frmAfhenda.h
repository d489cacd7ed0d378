#pragma once
// The delivery window: where a parcel's work leaves the user's work database. StillaAfhendaMynd fills
// it for one parcel in one of four modes and shows it modally; its action buttons deliver the work to
// the agency or to the district commissioner, confirm it in the register or reject it to its origin.
#include "afhendingarkrokar.h"
#include "clsListi.h"
#include "controlarray.h"
#include "vbform.h"

namespace adapters {
class FpLongInteger;
class FpMask;
class FpText;
class SpreadGrid;
class VbButton;
class VbLabel;
class VbTextBox;
}  // namespace adapters

namespace delivery {

// The modes of the window.
enum Afhendingarhamur {
    kTilSyslumanns = 1,
    kTilStofnunar = 2,
    kStadfestaIVistrel = 3,
    kFravisa = 4,
};

class frmAfhenda : public adapters::VbForm, public core::Afhendingargluggi {
    Q_OBJECT
public:
    explicit frmAfhenda(QWidget* parent = nullptr);
    static frmAfhenda* instance();      // the global window, loaded on first use
    static frmAfhenda* ifLoaded();

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;   // the close box inside a transaction asks
    // The action buttons: 0 back, 1 to the agency, 2 to the district commissioner, 3 confirm, 4 reject.
    void Command1_Click(int Index);
    void Command2_Click();              // the class tree
    // The fee check before a delivery to the agency: True when no fee entry blocks it.
    bool AthugaAfhendingarfaerslur(const QString& lykill);

    adapters::FpText* txtPLandnr = nullptr;     // tag: the parcel key every request carries
    adapters::FpText* txtPHeiti = nullptr;
    adapters::VbLabel* labSveit = nullptr;
    adapters::FpLongInteger* txtINotId = nullptr;
    adapters::FpText* txtPNafnNot = nullptr;
    adapters::SpreadGrid* sprVinnugr = nullptr;
    adapters::VbLabel* Label2 = nullptr;
    adapters::FpText* fpFlokkur = nullptr;
    adapters::VbButton* Command2 = nullptr;
    adapters::VbLabel* Label1 = nullptr;
    adapters::VbTextBox* fpAth = nullptr;
    adapters::VbLabel* labSkyring = nullptr;
    adapters::ControlArray<adapters::VbButton> Command1;
    adapters::VbTextBox* txtvalid = nullptr;    // the queue-status picker writes here

    // ---- what the receipt list reads
    adapters::SpreadGrid& sprVinnugrGrid() override { return *sprVinnugr; }
    QString fpAthText() const override;
    QString txtPLandnrText() const override;
    QString txtPHeitiText() const override;
    QString labSveitCaption() const override;

private:
    void tilBaka();
    bool sleppaVinnslu();               // inside a transaction: asked, Yes rolls back; false: the window stays
    void fravisa();
    void afhenda(int index);
    void stadfesta();
    // The end of a completed single delivery: receipt question, register database, structure list.
    void eftirAfhendingu(int beidni, const QString& spurning);
    QString flokkskodi() const;         // the class code before the ":"; one blank when none

    QString m_skyring;                  // the cleaned, trimmed explanation of the click
    QString m_stadfest;                 // the parcel key this window confirmed in the register
};

// Prepares the window for the parcel in the mode and shows it modally; returns when it has closed.
void StillaAfhendaMynd(const QString& lykill, const QString& heiti, const QString& sveitarfelag, int hamur,
                       const QString& birtLandnr);

// The structure list's forward (mode 0) and deliver buttons: the forwarding window filled and shown
// modeless, or the delivery window to the agency.
void StillaSendaMynd(const QString& svfn, const QString& hluti, const QString& lykill, const QString& heiti, int hamur,
                     const QString& birtLandnr);

// Rolls back the server transaction when one is open.
void afturkallaOpna();

// The window's explanation as its requests take it: a long one goes ahead as a long text and becomes
// "LANGUR"; false when the long text was refused.
bool langurTexti(QString& skyring);
// Request 733, the parcel's action record; the deliveries add the case number.
bool skraAdgerdarfaerslu(const QString& lykill, int beidni, const QString& kodi, const QString& skyring, bool medMali);

}  // namespace delivery
