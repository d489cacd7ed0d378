/*
 * Shows and edits one record, records().hlunnindi, which the rest of the program also reaches
 * through the shared records. Leaving a field copies its value into that record, and saving builds
 * the request from the record, not from the controls. The code in records().gVistunHlunninda
 * steers the window: 567 offers a new record, -1 only shows one, and the save sends whatever code
 * is there as its request number. Form_Load sets up the window for that code, and Form_Activate
 * then opens or locks the value fields. PageUp and PageDown fetch the neighbouring record through
 * a hook.
 */
#include "frmSHlun.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "messageservice.h"
#include "fpedit.h"
#include "mathead.h"
#include "recordwindows.h"
#include "session.h"
#include "shellhooks.h"
#include "skilabod.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"

#include <QGridLayout>

namespace structures {

using namespace adapters;

frmSHlun* frmSHlun::instance() { return globalForm<frmSHlun>().get(); }
frmSHlun* frmSHlun::ifLoaded() { return globalForm<frmSHlun>().ifLoaded(); }

frmSHlun::frmSHlun(QWidget* parent) : RecordWindow(QStringLiteral("frmSHlun"), parent) {
    setCaption(QStringLiteral("Hlunnindi"));
    setKeyPreview(true);
    build();
}

// Creates the controls first, because the tab order, the layout and the signal connections further
// down all use their pointers.
void frmSHlun::build() {
    txtPStadgr = named(new FpMask(Frame3D1), QStringLiteral("txtPStadgr"));
    txtPStadgr->setMask(QStringLiteral("9999-99 99999999"));
    txtPLodNafn = named(new FpText(Frame3D1), QStringLiteral("txtPLodNafn"));
    datDags = named(new FpDateTime(Frame3D1), QStringLiteral("datDags"));
    txtPLandnr = named(new FpMask(Frame3D2), QStringLiteral("txtPLandnr"));
    txtPLandnr->setMask(QStringLiteral("?999999"));
    txtPMhl = named(new FpMask(Frame3D2), QStringLiteral("txtPMhl"));
    txtPMhl->setMask(QStringLiteral("&&"));
    fplFnum = named(new FpLongInteger(Frame3D2), QStringLiteral("fplFnum"));
    cmbTegmat = named(new VbCombo(Frame3D2, 2), QStringLiteral("cmbTegmat"));
    txtFNettot = talnareitur(Frame3D2, "txtFNettot", "#######");
    txtFAkrafa = talnareitur(Frame3D2, "txtFAkrafa", "#.####");
    txtIHeimd = heiltolureitur(Frame3D2, "txtIHeimd");
    txtIMmadur = heiltolureitur(Frame3D2, "txtIMmadur");
    txtFGrunmat = talnareitur(Frame3D2, "txtFGrunmat", "#######");
    // The identifying fields start with control type 1 and outside the tab order; Form_Load opens
    // txtPMhl again for a new record.
    for (FpEdit* key : std::initializer_list<FpEdit*>{txtPStadgr, datDags, txtPLandnr, txtPMhl}) {
        key->setControlType(1);
        adapters::setTabStop(key, false);
    }
    makeButtons();

    m_order = {txtPLandnr, txtPMhl, cmbTegmat, txtFNettot, txtFAkrafa, txtIHeimd, txtIMmadur, txtFGrunmat,
               butSam, butTilbaka, butEyda, txtPLodNafn, fplFnum, Command1};
    // The position in the list becomes the tab index: txtPLandnr gets 0, txtFGrunmat 7 and butSam
    // 8, so the buttons follow the value fields.
    for (int i = 0; i < m_order.size(); ++i) setTabIndex(m_order[i], i);

    auto* top = new QGridLayout(Frame3D1);
    top->addWidget(new VbLabel(QStringLiteral("Númer"), Frame3D1), 0, 0);
    top->addWidget(txtPStadgr, 0, 1);
    top->addWidget(new VbLabel(QStringLiteral("Heiti"), Frame3D1), 0, 2);
    top->addWidget(txtPLodNafn, 0, 3);
    top->addWidget(new VbLabel(QStringLiteral("Skráð"), Frame3D1), 0, 4);
    top->addWidget(datDags, 0, 5);
    auto* rec = new QGridLayout(Frame3D2);
    const QList<QPair<QString, QWidget*>> rows = {
        {QStringLiteral("Landnúmer"), txtPLandnr},        {QStringLiteral("Matshlutanúmer"), txtPMhl},
        {QStringLiteral("Matseininganúmer"), fplFnum},    {QStringLiteral("Matsaðferð"), cmbTegmat},
        {QStringLiteral("Nettó tekjur"), txtFNettot},     {QStringLiteral("Ávöxtunarkrafa"), txtFAkrafa},
        {QStringLiteral("Heimild"), txtIHeimd},           {QStringLiteral("Matsmaður"), txtIMmadur},
        {QStringLiteral("Grunnmat"), txtFGrunmat}};
    // Three label and field pairs per row: item 4, the net income, goes to row 1 with its label in
    // column 2 and its field in column 3.
    for (int i = 0; i < rows.size(); ++i) {
        rec->addWidget(new VbLabel(rows[i].first, Frame3D2), i / 3, (i % 3) * 2);
        rec->addWidget(rows[i].second, i / 3, (i % 3) * 2 + 1);
    }
    layOut({}, 260);

    markChanges({txtFAkrafa, txtFGrunmat, txtFNettot, txtIHeimd, txtIMmadur, datDags}, {cmbTegmat}, true);
    // Leaving a field copies it into the record the save sends.
    Hlunnindafaersla* r = &records().hlunnindi;
    // The handlers keep the pointer r for as long as the window lives, so the record must stay at
    // the same address.
    connect(txtPMhl, &EditBase::LostFocus, this, [this, r] { r->mhlnr = txtPMhl->Text(); });
    // Only the first character of the chosen line is stored, so a line starting with "2" is kept
    // as "2"; an empty box stores an empty string.
    connect(cmbTegmat, &VbCombo::LostFocus, this, [this, r] { r->tegmat = vb::Left(cmbTegmat->Text(), 1); });
    connect(txtFNettot, &EditBase::LostFocus, this, [this, r] { r->nettot = txtFNettot->Text(); });
    connect(txtFAkrafa, &EditBase::LostFocus, this, [this, r] { r->akrafa = core::SetjaKommu(txtFAkrafa->ValueText()); });
    // Leaving this field, even with its amount unchanged, also puts the session's user number in
    // the record's mmadur.
    connect(txtFGrunmat, &EditBase::LostFocus, this, [this, r] {
        r->grunmat = txtFGrunmat->Text();
        r->mmadur = core::session().gNotandaNr;
    });
}

void frmSHlun::Form_Load() {
    const core::Session& s = core::session();
    const int vistun = records().gVistunHlunninda;
    core::MidjaForm(this);
    // The structure number can be typed only while a new record is offered; otherwise it is part
    // of the key of an existing one.
    const bool nyr = vistun == 567;
    txtPMhl->setControlType(nyr ? 0 : 1);
    adapters::setTabStop(txtPMhl, nyr);
    // Show only: saving and deleting are hidden and the controls are switched off.
    if (vistun == -1) {
        adapters::setVisible(butEyda, false);
        adapters::setVisible(butSam, false);
        core::VirkjaStyringar(this, false);
    }
    // Without the right to change structures there is nothing to confirm or delete.
    allowChanges(s.gRettarSvar != 0);
    setjaDagsnid(datDags);
    // Cleared last, so that a change flagged while the window was being set up does not count as
    // the user's.
    core::session().gFaerslaBreytt = 0;
}

// The value fields open only when the user has the right to change and the window is not in
// show-only mode; both conditions are read again at each activation.
void frmSHlun::Form_Activate() {
    activateFields(core::session().gRettarSvar != 0 && records().gVistunHlunninda != -1,
                   [this](bool virkt) { VirkjaHlunnindareiti(virkt); });
    core::SynaForm(this);
}

// Covers the six value fields only; the key fields are governed by Form_Load.
void frmSHlun::VirkjaHlunnindareiti(bool virkt) {
    for (QWidget* c : std::initializer_list<QWidget*>{cmbTegmat, txtFNettot, txtFAkrafa, txtIHeimd, txtIMmadur,
                                                      txtFGrunmat})
        setjaBreytanlegt(c, virkt);
}

// Adds eight fields whose meaning lies in their order, so a new or moved one must match what the
// receiver expects. The session's user number goes sixth, just before the record's own mmadur. The
// text is emptied first, so a reused one carries nothing over.
void frmSHlun::GeraHlunnindafaerslu(core::RequestText& texti) {
    const Hlunnindafaersla& r = records().hlunnindi;
    const QStringList fields = {r.landnr, r.mhlnr, r.tegmat, r.nettot, r.akrafa,
                                QString::number(core::session().gNotandaNr), QString::number(r.mmadur), r.grunmat};
    // keys, the record's own fields, number boxes and lists: none can hold a ';'
    texti = {};
    for (const QString& f : fields) texti << core::raw(f);
}

void frmSHlun::butSam_Click() {
    core::RequestText texti;
    GeraHlunnindafaerslu(texti);
    core::IdleTimerPause pause;   // off until the result has been handled
    // The window closes only when saved() accepts the answer; otherwise it stays open with the
    // entries in place.
    if (saved(sendaBeint(records().gVistunHlunninda, texti, false))) Unload();
}

// Deletes by the land number held in the field's Tag, not its displayed text, together with the
// structure number.
void frmSHlun::butEyda_Click() {
    // the structure's mask takes any character
    const int svar = core::SendaBeidni(
        566, core::RequestText{core::raw(vb::Trim(txtPLandnr->Tag())), core::typed(vb::Trim(txtPMhl->Text()))}, 0);
    // Answer 99 means that units still hang on the record, so the window stays open for the user
    // to delete those first.
    if (svar == 99) {
        core::BirtaBodBox(QStringLiteral("Ath það þarf að eyða matseiningum fyrst!"), 64);
        return;
    }
    // Answer 0 shows message 111, while another answer is itself the message number and adds a
    // beep. Both then go on to butTilbaka_Click.
    core::SynaSkilabod(svar == 0 ? 111 : svar);
    if (svar != 0) adapters::messages().beep();
    butTilbaka_Click();
}

// Passes the unit number and the record's key, along with a callback that builds a new unit from
// the same fields when opnaMatseiningu calls for one.
void frmSHlun::Command1_Click() {
    opnaMatseiningu(fplFnum->Text(), txtPLandnr->Tag(), txtPMhl->Text(), QStringLiteral("Hlun"), [this] {
        return nyMatseining(txtPMhl->Text(), txtPLandnr->Text(), txtPLandnr->Tag(), txtPLandnr->Tag(),
                            QStringLiteral("Hlun"));
    });
}

// A step of 1 goes forward and -1 back. Code 567 becomes 568 for the fetched record, while others
// pass through, so -1 keeps the next record show-only.
void frmSHlun::FlettaHlunnindum(int skref) {
    flettaMatshlutalista(skref, QStringLiteral("O"), true, [](const QString& landnr, const QString& mhlnr) {
        // A found record is saved with 568; the slot holds 567 only while a new one is offered.
        const int vistun = records().gVistunHlunninda == 567 ? 568 : records().gVistunHlunninda;
        callHook(structureHooks().FaHlunnindi, "FaHlunnindi", landnr, mhlnr, vistun);
    });
}

// Setting KeyCode to 0 marks the key as used, so the focused control does not act on it too.
// Return is swallowed only when enterKey reports that it handled it.
void frmSHlun::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == vbkey::PageDown || KeyCode == vbkey::PageUp) {
        FlettaHlunnindum(KeyCode == vbkey::PageDown ? 1 : -1);
        KeyCode = 0;
    } else if (KeyCode == vbkey::Return && enterKey(txtFGrunmat)) {
        KeyCode = 0;
    }
}

}  // namespace structures
