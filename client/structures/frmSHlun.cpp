#include "frmSHlun.h"

#include "beidni.h"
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
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace structures {

using namespace adapters;

frmSHlun* frmSHlun::instance() { return globalForm<frmSHlun>().get(); }
frmSHlun* frmSHlun::ifLoaded() { return globalForm<frmSHlun>().ifLoaded(); }

frmSHlun::frmSHlun(QWidget* parent) : VbForm(QStringLiteral("frmSHlun"), parent) {
    setCaption(QStringLiteral("Hlunnindi"));
    setKeyPreview(true);
    build();
}

void frmSHlun::build() {
    Frame3D1 = named(new VbFrame(this), QStringLiteral("Frame3D1"));
    Frame3D2 = named(new VbFrame(this), QStringLiteral("Frame3D2"));
    auto fpLong = [](const char* n, QWidget* on) {
        auto* f = named(new FpLongInteger(on), QString::fromUtf8(n));
        f->setMinValue(-2147483647);
        return f;
    };
    auto fpDouble = [](const char* n, const char* format, QWidget* on) {
        auto* f = named(new FpDoubleSingle(on), QString::fromUtf8(n));
        f->setMinValue(-9000000000.0);
        f->setMaxValue(9000000000.0);
        f->setDisplayFormat(QString::fromUtf8(format));
        return f;
    };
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
    txtFNettot = fpDouble("txtFNettot", "#######", Frame3D2);
    txtFAkrafa = fpDouble("txtFAkrafa", "#.####", Frame3D2);
    txtIHeimd = fpLong("txtIHeimd", Frame3D2);
    txtIMmadur = fpLong("txtIMmadur", Frame3D2);
    txtFGrunmat = fpDouble("txtFGrunmat", "#######", Frame3D2);
    for (FpEdit* key : std::initializer_list<FpEdit*>{txtPStadgr, datDags, txtPLandnr, txtPMhl}) {
        key->setControlType(1);
        adapters::setTabStop(key, false);
    }
    butSam = named(new VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("butSam"));
    butTilbaka = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("butTilbaka"));
    butTilbaka->setCancel(true);
    butEyda = named(new VbButton(QStringLiteral("&Eyða"), this), QStringLiteral("butEyda"));
    Command1 = named(new VbButton(QStringLiteral("&Matseining"), this), QStringLiteral("Command1"));

    m_order = {txtPLandnr, txtPMhl, cmbTegmat, txtFNettot, txtFAkrafa, txtIHeimd, txtIMmadur, txtFGrunmat,
               butSam, butTilbaka, butEyda, txtPLodNafn, fplFnum, Command1};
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
    for (int i = 0; i < rows.size(); ++i) {
        rec->addWidget(new VbLabel(rows[i].first, Frame3D2), i / 3, (i % 3) * 2);
        rec->addWidget(rows[i].second, i / 3, (i % 3) * 2 + 1);
    }
    auto* buttons = new QHBoxLayout;
    for (VbButton* b : {Command1, butEyda, butSam, butTilbaka}) buttons->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Frame3D1);
    v->addWidget(Frame3D2, 1);
    v->addLayout(buttons);
    resize(640, 260);

    connect(butSam, &VbButton::Click, this, &frmSHlun::butSam_Click);
    connect(butEyda, &VbButton::Click, this, &frmSHlun::butEyda_Click);
    connect(butTilbaka, &VbButton::Click, this, &frmSHlun::butTilbaka_Click);
    connect(Command1, &VbButton::Click, this, &frmSHlun::Command1_Click);
    auto changed = [] { core::session().gFaerslaBreytt = 1; };
    for (EditBase* e : std::initializer_list<EditBase*>{txtFAkrafa, txtFGrunmat, txtFNettot, txtIHeimd, txtIMmadur,
                                                        datDags})
        connect(e, &EditBase::Change, this, changed);
    connect(cmbTegmat, &VbCombo::Change, this, changed);
    connect(cmbTegmat, &VbCombo::Click, this, changed);
    // Leaving a field copies it into the record the save sends.
    Hlunnindafaersla* r = &records().hlunnindi;
    connect(txtPMhl, &EditBase::LostFocus, this, [this, r] { r->mhlnr = txtPMhl->Text(); });
    connect(cmbTegmat, &VbCombo::LostFocus, this, [this, r] { r->tegmat = vb::Left(cmbTegmat->Text(), 1); });
    connect(txtFNettot, &EditBase::LostFocus, this, [this, r] { r->nettot = txtFNettot->Text(); });
    connect(txtFAkrafa, &EditBase::LostFocus, this, [this, r] { r->akrafa = core::SetjaKommu(txtFAkrafa->ValueText()); });
    connect(txtFGrunmat, &EditBase::LostFocus, this, [this, r] {
        r->grunmat = txtFGrunmat->Text();
        r->mmadur = core::session().gNotandaNr;
    });
}

void frmSHlun::Form_Load() {
    const core::Session& s = core::session();
    const int vistun = records().gVistunHlunninda;
    core::MidjaForm(this);
    const bool nyr = vistun == 567;
    txtPMhl->setControlType(nyr ? 0 : 1);
    adapters::setTabStop(txtPMhl, nyr);
    if (vistun == -1) {
        adapters::setVisible(butEyda, false);
        adapters::setVisible(butSam, false);
        core::VirkjaStyringar(this, false);
    }
    // Without the right to change structures there is nothing to confirm or delete.
    adapters::setEnabled(butEyda, s.gRettarSvar != 0);
    adapters::setEnabled(butSam, s.gRettarSvar != 0);
    datDags->setUserDefinedFormat(QStringLiteral("dd") + s.gDagsSkil + QStringLiteral("mm") + s.gDagsSkil +
                                  QStringLiteral("yyyy"));
    core::session().gFaerslaBreytt = 0;
}

void frmSHlun::Form_Activate() {
    if (core::session().gRettarSvar != 0 && records().gVistunHlunninda != -1) {
        VirkjaHlunnindareiti(true);
    } else {
        VirkjaHlunnindareiti(false);
        gefaFokus(butTilbaka);
    }
    core::SynaForm(this);
}

void frmSHlun::VirkjaHlunnindareiti(bool virkt) {
    for (QWidget* c : std::initializer_list<QWidget*>{cmbTegmat, txtFNettot, txtFAkrafa, txtIHeimd, txtIMmadur,
                                                      txtFGrunmat})
        setjaBreytanlegt(c, virkt);
}

void frmSHlun::GeraHlunnindafaerslu(QString& texti) {
    const Hlunnindafaersla& r = records().hlunnindi;
    const QStringList fields = {r.landnr, r.mhlnr, r.tegmat, r.nettot, r.akrafa,
                                QString::number(core::session().gNotandaNr), QString::number(r.mmadur), r.grunmat};
    texti.clear();
    for (const QString& f : fields) texti += f + QLatin1Char(';');
}

void frmSHlun::butSam_Click() {
    QString texti;
    GeraHlunnindafaerslu(texti);
    core::IdleTimerPause pause;   // off until the result has been handled
    const int svar = sendaBeint(records().gVistunHlunninda, texti, false);
    if (svar == kTransportFailed) return;
    if (svar != 0) {
        core::SynaSkilabod(105);
        return;
    }
    core::SynaSkilabod(106);
    core::session().gFaerslaBreytt = 0;
    Unload();
}

void frmSHlun::butEyda_Click() {
    const int svar = core::SendaBeidni(
        566, vb::Trim(txtPLandnr->Tag()) + QLatin1Char(';') + vb::Trim(txtPMhl->Text()) + QLatin1Char(';'), 0);
    if (svar == 99) {
        core::BirtaBodBox(QStringLiteral("Ath það þarf að eyða matseiningum fyrst!"), 64);
        return;
    }
    core::SynaSkilabod(svar == 0 ? 111 : svar);
    if (svar != 0) adapters::messages().beep();
    butTilbaka_Click();
}

void frmSHlun::butTilbaka_Click() {
    if (geymaBreyttaFaerslu()) butSam_Click();
    else Unload();
}

void frmSHlun::Command1_Click() {
    opnaMatseiningu(fplFnum->Text(), txtPLandnr->Tag(), txtPMhl->Text(), QStringLiteral("Hlun"), [this] {
        return nyMatseining(txtPMhl->Text(), txtPLandnr->Text(), txtPLandnr->Tag(), txtPLandnr->Tag(),
                            QStringLiteral("Hlun"));
    });
}

void frmSHlun::FlettaHlunnindum(int skref) {
    flettaMatshlutalista(skref, QStringLiteral("O"), true, [](const QString& landnr, const QString& mhlnr) {
        // A found record is saved with 568; the slot holds 567 only while a new one is offered.
        const int vistun = records().gVistunHlunninda == 567 ? 568 : records().gVistunHlunninda;
        callHook(structureHooks().FaHlunnindi, "FaHlunnindi", landnr, mhlnr, vistun);
    });
}

void frmSHlun::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == vbkey::PageDown || KeyCode == vbkey::PageUp) {
        FlettaHlunnindum(KeyCode == vbkey::PageDown ? 1 : -1);
        KeyCode = 0;
    } else if (KeyCode == vbkey::Return && enterKey()) {
        KeyCode = 0;
    }
}

bool frmSHlun::enterKey() {
    QWidget* active = nullptr;
    for (QWidget* c : m_order)
        if (hefurFokus(c)) active = c;
    if (!active) return false;
    const int pos = m_order.indexOf(active);
    const int target = (pos == m_order.size() - 1 || active == txtFGrunmat) ? 1 : pos + 1;
    if (QWidget* found = fyrstiNothaefi(m_order, target)) gefaFokus(found);
    return true;
}

}  // namespace structures
