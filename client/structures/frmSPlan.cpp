/*
 * Lets the user edit one area structure held in records().flotur, and save it, delete it or step
 * to a neighbouring one. FaFlot and SynaFlot fill the record first and then these controls; saving
 * goes the other way, from the controls and the record into one request. The record and the
 * controls are both needed at that point, since the assessor number lives only in the record until
 * the request is built. The request number in records().gVistunFlatar must be set before
 * butSam_Click runs, because it decides whether the save creates or updates.
 */
#include "frmSPlan.h"

#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "kodalistar.h"
#include "mathead.h"
#include "messageservice.h"
#include "recordwindows.h"
#include "session.h"
#include "skilabod.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"

#include <QGridLayout>

namespace structures {

using namespace adapters;

frmSPlan* frmSPlan::instance() { return globalForm<frmSPlan>().get(); }
// Can be null, unlike what instance() is used for: FaFlot asks here when it wants to lock the form
// only if it is already open.
frmSPlan* frmSPlan::ifLoaded() { return globalForm<frmSPlan>().ifLoaded(); }

frmSPlan::frmSPlan(QWidget* parent) : RecordWindow(QStringLiteral("frmSPlan"), parent) {
    setCaption(QStringLiteral("Flötur/ræktun"));
    // The form must see keys before the focused field does, or PageUp, PageDown and Return would
    // never reach Form_KeyDown from inside an edit box.
    setKeyPreview(true);
    build();
}

void frmSPlan::build() {
    txtPStadgr = named(new FpMask(Frame3D1), QStringLiteral("txtPStadgr"));
    txtPStadgr->setMask(QStringLiteral("&&&&-&& &&&&&&&&"));
    txtPLodNafn = named(new FpText(Frame3D1), QStringLiteral("txtPLodNafn"));
    datSdags = named(new FpDateTime(Frame3D1), QStringLiteral("datSdags"));
    txtPLandnr = named(new FpMask(Frame3D2), QStringLiteral("txtPLandnr"));
    txtPLandnr->setMask(QStringLiteral("?999999"));
    txtPMhl = named(new FpMask(Frame3D2), QStringLiteral("txtPMhl"));
    txtPMhl->setMask(QStringLiteral("&&"));
    fplFnum = named(new FpLongInteger(Frame3D2), QStringLiteral("fplFnum"));
    txtFFlm = talnareitur(Frame3D2, "txtFFlm", "######.#");
    cmbEining = named(new VbCombo(Frame3D2, 2), QStringLiteral("cmbEining"));
    cmbTegmat = named(new VbCombo(Frame3D2, 2), QStringLiteral("cmbTegmat"));
    txtIAfsk = heiltolureitur(Frame3D2, "txtIAfsk");
    txtFGrunnmat = talnareitur(Frame3D2, "txtFGrunnmat", "#######");
    txtFEst = talnareitur(Frame3D2, "txtFEst");
    txtFAest = talnareitur(Frame3D2, "txtFAest");
    txtIHeimild = heiltolureitur(Frame3D2, "txtIHeimild");
    txtIMmadur = heiltolureitur(Frame3D2, "txtIMmadur");
    // The key and the place are the loaded structure's: shown, never edited.
    for (FpEdit* key : std::initializer_list<FpEdit*>{txtPStadgr, txtPLodNafn, datSdags, txtPLandnr, txtPMhl,
                                                      txtIHeimild, txtIMmadur}) {
        key->setControlType(1);
        adapters::setTabStop(key, false);
    }
    Label8 = named(new VbLabel(QStringLiteral("EST"), Frame3D2), QStringLiteral("Label8"));
    Label7 = named(new VbLabel(QStringLiteral("AEST"), Frame3D2), QStringLiteral("Label7"));
    makeButtons();

    // The place in this list becomes the tab index, so a control put in the middle renumbers those
    // after it. The three fields of the top frame are left out.
    m_order = {txtPLandnr, txtPMhl, fplFnum, txtFFlm, cmbEining, cmbTegmat, txtIAfsk, txtFGrunnmat,
               txtFEst, txtFAest, txtIHeimild, txtIMmadur, butSam, butTilbaka, butEyda, Command1};
    for (int i = 0; i < m_order.size(); ++i) setTabIndex(m_order[i], i);

    auto* top = new QGridLayout(Frame3D1);
    top->addWidget(new VbLabel(QStringLiteral("Greinitala"), Frame3D1), 0, 0);
    top->addWidget(txtPStadgr, 0, 1);
    top->addWidget(new VbLabel(QStringLiteral("Heiti lóðar"), Frame3D1), 0, 2);
    top->addWidget(txtPLodNafn, 0, 3);
    top->addWidget(new VbLabel(QStringLiteral("Skráð"), Frame3D1), 0, 4);
    top->addWidget(datSdags, 0, 5);
    auto* rec = new QGridLayout(Frame3D2);
    auto row = [&](int r, int c, const QString& caption, QWidget* w, VbLabel* label = nullptr) {
        rec->addWidget(label ? label : new VbLabel(caption, Frame3D2), r, c);
        rec->addWidget(w, r, c + 1);
    };
    row(0, 0, QStringLiteral("Landeignanúmer"), txtPLandnr);
    row(0, 2, QStringLiteral("Matshlutanúmer"), txtPMhl);
    row(0, 4, QStringLiteral("Matseiningarnúmer"), fplFnum);
    row(1, 0, QStringLiteral("Flatarmál"), txtFFlm);
    rec->addWidget(cmbEining, 1, 2);
    row(1, 4, QStringLiteral("Tegmat"), cmbTegmat);
    row(2, 0, QStringLiteral("Afsk"), txtIAfsk);
    row(2, 2, QStringLiteral("Grunnmat"), txtFGrunnmat);
    // Label8 and Label7 are passed in ready made, because showEst must reach them later to hide
    // them with their fields. The other rows get a label that nobody keeps a pointer to.
    row(3, 0, QString(), txtFEst, Label8);
    row(3, 2, QString(), txtFAest, Label7);
    row(4, 0, QStringLiteral("Heimild"), txtIHeimild);
    row(4, 2, QStringLiteral("Matsmaður"), txtIMmadur);
    layOut({}, 300);

    connect(cmbTegmat, &VbCombo::LostFocus, this, &frmSPlan::cmbTegmat_LostFocus);
    markChanges({txtFFlm, txtIAfsk, txtFEst, txtFAest, txtIHeimild, txtIMmadur, datSdags}, {cmbEining, cmbTegmat}, true);
    // The show routine fills the field too: only a value other than the record's makes the user its assessor.
    connect(txtFGrunnmat, &EditBase::Change, this, [this] {
        // Filling the form sets this flag as well, which is why FaFlot puts it back to 0 after
        // showing a found record.
        core::session().gFaerslaBreytt = 1;
        if (txtFGrunnmat->Text() != records().flotur.grunnmat) records().flotur.mmadur = core::session().gNotandaNr;
    });
}

void frmSPlan::Form_Load() {
    const core::Session& s = core::session();
    core::MidjaForm(this);
    cmbEining->AddItem(QStringLiteral("m2"));
    cmbEining->AddItem(QStringLiteral("ha"));
    core::FyllaMatsadferdalista(*cmbTegmat, QStringLiteral("G"));
    allowChanges(s.gGrunnur != 0 && s.gRettarSvar != 0);
    setjaDagsnid(datSdags);
    core::SynaForm(this);
}

void frmSPlan::Form_Activate() {
    const core::Session& s = core::session();
    // The same two conditions as in Form_Load, plus a save request that is not -1: a record opened
    // with -1 stays closed to changes even for a user with rights.
    activateFields(s.gRettarSvar != 0 && records().gVistunFlatar != -1 && s.gGrunnur != 0,
                   [this](bool virkt) { VirkjaFlatarreiti(virkt); });
}

// Switches the fields a user may change, together with Command1. The key fields that build()
// locked are not in the list, so enabling here never opens them.
void frmSPlan::VirkjaFlatarreiti(bool virkt) {
    for (QWidget* c : std::initializer_list<QWidget*>{txtFFlm, cmbEining, cmbTegmat, txtIAfsk, txtFGrunnmat,
                                                      txtFEst, txtFAest})
        setjaBreytanlegt(c, virkt);
    adapters::setEnabled(Command1, virkt);
}

void frmSPlan::showEst(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{txtFEst, txtFAest, Label8, Label7}) adapters::setVisible(w, shown);
}

// The kind is the first letter of the combo's text. This runs when the focus leaves the list, so
// SynaFlot calls showEst itself after filling the form.
void frmSPlan::cmbTegmat_LostFocus() { showEst(vb::Left(cmbTegmat->Text(), 1) != QLatin1String("G")); }

// The order of the list is the order of the fields in the request, so it can't be rearranged
// freely. The parcel number comes from the tag, as the text holds the number shown to the user.
// The current user's number is sent, not what txtIHeimild shows, and the assessor comes from the
// record, not from txtIMmadur.
void frmSPlan::GeraFlatarfaerslu(core::RequestText& texti) {
    const QStringList fields = {
        txtPLandnr->Tag(),
        vb::Left(txtPMhl->Text(), 2),
        vb::Left(cmbEining->Text(), 2),
        txtFFlm->Text(),
        vb::Left(cmbTegmat->Text(), 1),
        txtIAfsk->Text(),
        QString::number(core::session().gNotandaNr),
        QString::number(records().flotur.mmadur),
        txtFEst->Text(),
        txtFAest->Text(),
        txtFGrunnmat->Text(),
    };
    // keys, the record's own fields, number boxes and lists: none can hold a ';'
    texti = {};
    for (const QString& f : fields) texti << core::raw(f);
}

void frmSPlan::butSam_Click() {
    Flatarfaersla& r = records().flotur;
    // Must come before GeraFlatarfaerslu, which reads mmadur from the record. Changing any of the
    // three amounts makes the user the assessor; the comparison is between texts, not numbers.
    if (txtFGrunnmat->Text() != r.grunnmat || txtFEst->Text() != r.est || txtFAest->Text() != r.aest)
        r.mmadur = core::session().gNotandaNr;
    core::RequestText texti;
    GeraFlatarfaerslu(texti);
    // The form closes only when saved() accepts the reply; otherwise it stays open with what the
    // user typed.
    if (saved(sendaBeint(records().gVistunFlatar, texti))) Unload();
}

void frmSPlan::butEyda_Click() {
    const int svar = sendaBeint(581, core::RequestText::bare({core::raw(vb::Trim(txtPLandnr->Tag())), core::typed(vb::Trim(txtPMhl->Text()))}),
                                false);
    // With 99 the form stays open, so the user can go on to remove the assessment units and then
    // try again.
    if (svar == 99) {
        core::BirtaBodBox(QStringLiteral("Ath það þarf að eyða matseiningum fyrst!"), 64);
        return;
    }
    // Reply 0 gives message 111 and other server replies 105; a transport failure gets neither of
    // them here.
    if (svar != kTransportFailed) core::SynaSkilabod(svar == 0 ? 111 : 105);
    butTilbaka_Click();
}

void frmSPlan::Command1_Click() {
    opnaMatseiningu(fplFnum->Text(), txtPLandnr->Tag(), txtPMhl->Text(), QStringLiteral("Plan"), [this] {
        return nyMatseining(txtPMhl->Text(), txtPLandnr->Text(), txtPLandnr->Tag(), txtPLandnr->Text(),
                            QStringLiteral("Plan"));
    });
}

void frmSPlan::FlettaFlotum(int skref) {
    flettaMatshlutalista(skref, QStringLiteral("P"), false, [](const QString& landnr, const QString& mhlnr) {
        // gVistunFlatar is read when the callback runs, not when the step starts.
        callHook(structureHooks().FaFlot, "FaFlot", landnr, mhlnr, records().gVistunFlatar);
    });
}

void frmSPlan::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == vbkey::PageDown || KeyCode == vbkey::PageUp) {
        FlettaFlotum(KeyCode == vbkey::PageDown ? 1 : -1);
        // A zero key code marks the key as used, so the focused field does not act on it too.
        KeyCode = 0;
        return;
    }
    // Past the last field shown (EST and AEST are hidden for kind "G") back to the first.
    if (KeyCode == vbkey::Return && enterKey(adapters::Visible(txtFAest) ? static_cast<QWidget*>(txtFAest) : txtFGrunnmat)) {
        KeyCode = 0;
        return;
    }
    // Any key not used above clears the status line, including a Return that enterKey did not
    // take.
    core::SetjaStodu(QString());
}

}  // namespace structures
