#pragma once
// What the record windows share: the hooks into windows of other parts of the program, the direct save
// and delete through the connector, stepping through the structure list, and the preset of a new
// assessment unit.
#include "vbform.h"

#include <QList>
#include "krokar.h"
#include "requesttext.h"

#include <QString>

#include <functional>
#include <utility>

class QWidget;

namespace adapters {
class VbForm;
class EditBase;
class FpDateTime;
class FpDoubleSingle;
class FpLongInteger;
class SpreadGrid;
class VbButton;
class VbCombo;
class VbFrame;
}  // namespace adapters

namespace structures {

// The preset of the assessment-unit window for a new unit of a structure.
struct NyMatseining {
    QString NotKodi, NotTexti, DagsTexti;
    QString txtPEpilog, txtPFepilog, fpMMhl, fpMHaed, fpMEin;
    QString labHeinum, HeTexti, LandnrCaption, LandnrTag, sveit, HeimTexti;
    QString FnrTexti = QStringLiteral("0000000");
    QString GjaldFl = QStringLiteral(" ");
    QString labGerd = QStringLiteral(" ");
    bool hideShareControls = false;     // cmdsamth, Label13, rLodPros, rMhlPros as well as BrTengi
    QString tag;                        // the opener the window reloads when it closes
};

// The members of the property list that its opener sets before showing it modally.
struct FasteignirArgs {
    QString Landnr, BirtLandnr, cmhl, Label_FraSvfn;
};

// The header of the floors and units editor as the structure valuation editor passes it on.
struct BReinHaus {
    QString txtPStadgr, txtHeiti, caption;
};

// The members of the structure delete window that its opener sets before showing it modally.
struct EydaMhlArgs {
    QString Landnr, BirtLandnr, Mhlnr, Heiti;
};

// Windows of other parts of the program; each is set by its owner. An unset hook writes
// "ekki tengt: <name>" to the debug log.
struct StructureHooks {
    std::function<void(const QString& landnr, const QString& mhlnr, int vistun)> FaByggingarmatshluta;
    std::function<void(const QString& landnr, const QString& mhlnr, int vistun)> FaFlot;
    std::function<void(const QString& landnr, const QString& mhlnr, int vistun)> FaHlunnindi;
    std::function<void(const QString& landnr, const QString& mhlnr, int vistun)> FaLandrettindi;
    // Loads the structure base record into records().matshluti; show false shows and asks nothing.
    std::function<void(const QString& landnr, const QString& mhlnr, bool show)> FaMatshluta;
    std::function<adapters::SpreadGrid*()> sprVMhl;     // the structure list's grid, null when not open
    std::function<QString()> frmVMhl_txtPStadgr;       // the list's location identifier, "" when not open
    std::function<adapters::VbForm*()> frmVMhl;         // the list as a pointer target; loaded when not open
    std::function<void(const QString& landnr, int grunnur)> FaMatshlutalista;
    std::function<void(const BReinHaus& haus, const QString& landnr, const QString& mhlnr)> FaBReinHaedir;
    std::function<void(const QString& lykill, const QString& mhlnr, const QString& haed, const QString& ein,
                       int skoda, bool fasteign, const QString& numer, const QString& opnari)> SaekjaMatseiningu;
    std::function<void(const NyMatseining& preset)> FastMynd;
    std::function<void(const FasteignirArgs& args)> frmFasteignir;
    // Opens a parcel the user holds for change in the parcel editor: parcel key, a name it does not read.
    std::function<void(const QString& landnr, const QString& heiti)> BreytaLandeign;
    // Lists a structure's assessment units and deletes the structure when the user confirms; modal.
    std::function<void(const EydaMhlArgs& args)> frmEydaMhl;
};
StructureHooks& structureHooks();

using core::callHook;

// Sends a save or delete straight through the connector (flag 0 unless given). With pauseTimer the idle timer is
// off around the call only; a caller that keeps it off longer holds its own pause. A transport failure
// fetches the connector's status text, beeps and shows it in the box of that style (the stop icon unless
// told); the result is then kTransportFailed, otherwise the reply's return code.
inline constexpr int kTransportFailed = -1;
int sendaBeint(int nr, const core::RequestText& texti, bool pauseTimer = true, int stillingVillu = 16, int flagg = 0);

// Steps the structure list's active row to the next row of record kind `tegund` (any kind when empty) and opens it with
// `opna` (parcel key from column 7, structure number from column 1). Past either end, or at a row
// without a parcel key, status message 107; with backOnEnd the row before that one becomes active first.
void flettaMatshlutalista(int step, const QString& tegund, bool backOnEnd,
                          const std::function<void(const QString& landnr, const QString& mhlnr)>& opna);

// The new-unit preset the land-rights, area and benefits windows share.
NyMatseining nyMatseining(const QString& mhl, const QString& birtLandnr, const QString& landnr,
                          const QString& sveitLykill, const QString& opnari);

// Leaving a changed record in change mode asks "Færslu breytt, geyma breytingar ?": true when the user
// chose to store it first.
bool geymaBreyttaFaerslu();

// The assessment-unit button of the land-rights, area and benefits windows: a unit number opens that
// unit; otherwise a new unit is preset by `nyr` (which asks the server, so only then) and shown, its
// share controls hidden.
void opnaMatseiningu(const QString& fnum, const QString& landnr, const QString& mhl, const QString& opnari,
                     const std::function<NyMatseining()>& nyr);

// An input control made editable, or read-only: fp fields by their control type, the others by Enabled;
// either way its tab stop follows.
void setjaBreytanlegt(QWidget* control, bool editable);

// Enter as next field: from position `target` in the window's tab order, the first control that is a
// tab stop, shown (its frames too), enabled when `needEnabled`, and not an option button left unchosen;
// the search wraps at the end. Null when there is none.
QWidget* fyrstiNothaefi(const QList<QWidget*>& order, int target, bool needEnabled = true);
// Gives the focus to a control, to the inner editor of an edit field.
void gefaFokus(QWidget* control);
// The focus is on the control or inside it; a tab counts only its own tabs, never a control of its pages.
bool hefurFokus(const QWidget* control);

// "<first 4 of gSvaedisnr>-<characters 5-6> <gStadarnumer>", the location code of a parcel's record windows.
QString stadgreinir();

// The date fields of the record windows: "dd" + gDagsSkil + "mm" + gDagsSkil + "yyyy".
void setjaDagsnid(adapters::FpDateTime* d);
// The number fields of the record windows with their value ranges.
adapters::FpLongInteger* heiltolureitur(QWidget* on, const char* name);
adapters::FpDoubleSingle* talnareitur(QWidget* on, const char* name, const char* format = nullptr);

// What the land-rights, area and benefits windows share: the place above the record, the record's
// frame, the four buttons under them, Back, the outcome of a save, and Enter as next field.
class RecordWindow : public adapters::VbForm {
    Q_OBJECT
public:
    virtual void butSam_Click() = 0;
    virtual void butEyda_Click() = 0;
    virtual void Command1_Click() = 0;
    // A changed record is stored first when the user says so (geymaBreyttaFaerslu); otherwise the window closes.
    void butTilbaka_Click();

    adapters::VbFrame *Frame3D1 = nullptr, *Frame3D2 = nullptr;
    adapters::VbButton *butSam = nullptr, *butTilbaka = nullptr, *butEyda = nullptr, *Command1 = nullptr;

protected:
    RecordWindow(const QString& name, QWidget* parent);
    // The four buttons, made after the fields so that they follow them in the focus chain.
    void makeButtons();
    // The frames above each other, the buttons in a row under them (`first` in front), the window's size.
    void layOut(const QList<adapters::VbButton*>& first, int height);
    // A change in any of them marks the record changed; the combos by a click, and by a change with comboChange.
    void markChanges(const QList<adapters::EditBase*>& edits, const QList<adapters::VbCombo*>& combos,
                     bool comboChange);
    // Confirm and delete only for a user who may change the record.
    void allowChanges(bool allowed);
    // On activation: the fields editable, or read-only with the focus on Back.
    void activateFields(bool editable, const std::function<void(bool)>& virkja);
    // The outcome of a save: a refusal shows 105; success 106, and the record counts as unchanged (true).
    bool saved(int svar);
    // Enter as next field over m_order: from its last control, or from `last`, back to position 1.
    bool enterKey(QWidget* last);

    QList<QWidget*> m_order;   // the window's tab order
};

}  // namespace structures
