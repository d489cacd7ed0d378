#pragma once
// The structure base record editor ("Matshluti - stofn"). SynaMatshluta fills it from
// records().matshluti and shows it; the save sends the window's own fields with the request the loader
// left in gVistunMatshluta (558 new, 559 found), turning a kind "M" structure into land rights first
// when the user changes its kind so, and registers the structure's fee decision. Page Up and Page Down
// step through the structure list from any field.
#include "controlarray.h"
#include "requesttext.h"
#include "vbform.h"

#include <QString>

namespace adapters {
class FpDateTime;
class FpLongInteger;
class FpMask;
class FpText;
class VbButton;
class VbCombo;
class VbFrame;
class VbLabel;
class VbOption;
}  // namespace adapters

namespace structures {

class frmSMhl : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmSMhl(QWidget* parent = nullptr);
    static frmSMhl* instance();     // loaded on first use
    static frmSMhl* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

    void butNyskra_Click();
    void butEyda_Click();
    void butTilbaka_Click();
    void butLgerd_Click();
    void butLheiti_Click();

    // Usage field in the type field's place when `typa` begins with "1", else the type field.
    void SkiptaNotkunOgGerd(const QString& typa);
    // The structure number is typed only for a record the server does not hold yet (slot 558).
    void SetjaLykilreit();

    adapters::FpMask* txtPStadgr = nullptr;
    adapters::FpMask* txtPLodNafn = nullptr;
    adapters::FpMask* txtPLandnr = nullptr;
    adapters::FpMask* txtPMhl = nullptr;
    adapters::FpLongInteger* txtPHeinum = nullptr;
    adapters::FpMask* txtHeiti = nullptr;
    adapters::VbCombo* cmbTegund = nullptr;
    adapters::VbCombo* cmbTypa = nullptr;
    adapters::VbLabel* Label9 = nullptr;
    adapters::FpMask* txtIGerd = nullptr;
    adapters::VbLabel* Label8 = nullptr;
    adapters::FpMask* txtPNotk = nullptr;
    adapters::VbButton* butLgerd = nullptr;
    adapters::VbButton* butLheiti = nullptr;
    adapters::FpText* txtTexti = nullptr;
    adapters::VbCombo* cmbAdferd = nullptr;
    adapters::FpLongInteger* txtPSkjal = nullptr;
    adapters::FpLongInteger* txtIEfjold = nullptr;
    adapters::VbCombo* cmbUpphaf = nullptr;
    adapters::FpMask* intMannvhl = nullptr;
    adapters::FpLongInteger* txtPHeim = nullptr;
    adapters::FpDateTime* datDags = nullptr;
    adapters::FpMask* txtPBreytt = nullptr;
    adapters::VbFrame* frGjaldtaka = nullptr;
    adapters::ControlArray<adapters::VbOption> opGjald;
    adapters::FpText* txtSkyring = nullptr;
    adapters::VbButton* butNyskra = nullptr;
    adapters::VbButton* butEyda = nullptr;
    adapters::VbButton* butTilbaka = nullptr;

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    void build();
    void wireHandlers();
    void FlettaMatshluta(int skref);
    core::RequestText GeraMatshlutafaerslu() const;
    bool gjaldtakaOsvarad() const;
    // The pickers: the type list of code table "MHLGERD", the usage codes of a range, the parcel's names.
    void veljaGerd();
    void veljaNotkun(int fra, int til);
    void veljaHeiti();
    // The usage range of butLgerd and of "?" in the usage field by the structure's kind; false: no picker.
    bool notkunarbil(bool fraReit, int& fra, int& til) const;
    void notaValGerdar();       // a type picked: its text into txtTexti
    void notaValNotkunar();     // a usage picked: its code into the field, its text into txtTexti
    void notaValHeitis();       // a name picked and written into the name field
    void flettaGerd();          // the type typed: its text into txtTexti
    void enter(QWidget* naest);
};

}  // namespace structures
