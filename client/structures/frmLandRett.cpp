/*
 * Shows the land-rights record held in records().landrettindi and turns the user's edits into save
 * and delete requests. build() makes the fields and wires the buttons, Form_Load fills the unit
 * list, and Form_Activate decides what can be used from the session's rights and NyFaersla. A save
 * mixes values from the fields with values from the loaded record, so the two must belong to the
 * same entry. Assessment units and the property list are opened through structureHooks().
 */
#include "frmLandRett.h"

#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "mathead.h"
#include "recordwindows.h"
#include "session.h"
#include "skilabod.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"

#include <QDate>
#include <QGridLayout>

namespace structures {

using namespace adapters;

frmLandRett* frmLandRett::instance() { return globalForm<frmLandRett>().get(); }
frmLandRett* frmLandRett::ifLoaded() { return globalForm<frmLandRett>().ifLoaded(); }

frmLandRett::frmLandRett(QWidget* parent) : RecordWindow(QStringLiteral("frmLandRett"), parent) {
    setMdiChild(true);
    setTag(QStringLiteral("vg"));
    setCaption(QStringLiteral("Landréttindi"));
    build();
}

void frmLandRett::build() {
    txtPLodNafn = named(new VbLabel(Frame3D1), QStringLiteral("txtPLodNafn"));
    datSdags = named(new FpDateTime(Frame3D1), QStringLiteral("datSdags"));
    txtIHeimild = named(new FpText(Frame3D1), QStringLiteral("txtIHeimild"));
    txtPLandnr = named(new FpMask(Frame3D2), QStringLiteral("txtPLandnr"));
    txtPLandnr->setMask(QStringLiteral("?999999"));
    fpBreytt = named(new FpText(Frame3D2), QStringLiteral("fpBreytt"));
    txtPMhl = named(new FpMask(Frame3D2), QStringLiteral("txtPMhl"));
    txtPMhl->setMask(QStringLiteral("99"));
    txtIMmadur = named(new FpText(Frame3D2), QStringLiteral("txtIMmadur"));
    // the record's units to choose from: the user changes only the area, its unit and the unit price
    lstfnum = named(new VbCombo(Frame3D2, 2), QStringLiteral("lstfnum"));
    txtFFlm = talnareitur(Frame3D2, "txtFFlm", "######.#");
    cmbEining = named(new VbCombo(Frame3D2, 2), QStringLiteral("cmbEining"));
    txtFEiningaverd = talnareitur(Frame3D2, "txtFEiningaverd");
    // The display fields name the loaded record: the save and the delete read its key from them.
    for (FpEdit* d : std::initializer_list<FpEdit*>{datSdags, txtIHeimild, fpBreytt, txtIMmadur, txtPLandnr, txtPMhl}) {
        d->setControlType(1);
        // Tab passes the display fields by and stops at the controls the user works with.
        adapters::setTabStop(d, false);
    }
    makeButtons();
    butNy = named(new VbButton(QStringLiteral("&Ný matseining"), this), QStringLiteral("butNy"));
    setToolTipText(butNy, QStringLiteral("Bæta við matseiningum"));
    // Hidden until Form_Activate has seen whether a unit number is listed; cmdFasteignir likewise
    // waits there for a record that is already saved.
    adapters::setVisible(butNy, false);
    cmdFasteignir = named(new VbButton(QStringLiteral("Fasteignir"), this), QStringLiteral("cmdFasteignir"));
    setToolTipText(cmdFasteignir, QStringLiteral("Stofna /skoða fasteignanúmer"));
    adapters::setVisible(cmdFasteignir, false);

    auto* top = new QGridLayout(Frame3D1);
    top->addWidget(new VbLabel(QStringLiteral("Heiti"), Frame3D1), 0, 0);
    top->addWidget(txtPLodNafn, 0, 1);
    top->addWidget(new VbLabel(QStringLiteral("Skráð"), Frame3D1), 0, 2);
    top->addWidget(datSdags, 0, 3);
    top->addWidget(new VbLabel(QStringLiteral("Heimild"), Frame3D1), 0, 4);
    top->addWidget(txtIHeimild, 0, 5);
    auto* rec = new QGridLayout(Frame3D2);
    const QList<QPair<QString, QWidget*>> rows = {
        {QStringLiteral("Landeignanúmer"), txtPLandnr}, {QStringLiteral("Síðast breytt"), fpBreytt},
        {QStringLiteral("Matshlutanúmer"), txtPMhl},    {QStringLiteral("Breytt af"), txtIMmadur},
        {QStringLiteral("Matseiningarnúmer"), lstfnum}, {QStringLiteral("Stærð"), txtFFlm},
        {QString(), cmbEining},                         {QStringLiteral("Einingaverð"), txtFEiningaverd}};
    // Two caption-and-field pairs share a grid row: i = 5 gives row 2, with the caption in column
    // 2 and txtFFlm in column 3.
    for (int i = 0; i < rows.size(); ++i) {
        rec->addWidget(new VbLabel(rows[i].first, Frame3D2), i / 2, (i % 2) * 2);
        rec->addWidget(rows[i].second, i / 2, (i % 2) * 2 + 1);
    }
    layOut({cmdFasteignir, butNy}, 280);

    connect(butNy, &VbButton::Click, this, &frmLandRett::butNy_Click);
    connect(cmdFasteignir, &VbButton::Click, this, &frmLandRett::cmdFasteignir_Click);
    // lstfnum is left out: it picks the unit that Command1 opens and is not among the values a
    // save sends.
    markChanges({txtFFlm, txtFEiningaverd, txtIHeimild, txtIMmadur, datSdags}, {cmbEining}, false);
}

void frmLandRett::Form_Load() {
    const core::Session& s = core::session();
    core::MidjaForm(this);
    // Each entry is two characters long, "% " by its trailing space, which matches the Left(...,
    // 2) taken when the record is sent.
    for (const char* e : {"m2", "ha", "% "}) cmbEining->AddItem(QString::fromUtf8(e));
    allowChanges(s.gGrunnur != 0 && s.gRettarSvar != 0);
    setjaDagsnid(datSdags);
    core::SynaForm(this);
}

void frmLandRett::Form_Activate() {
    const core::Session& s = core::session();
    activateFields(s.gGrunnur != 0 && s.gRettarSvar != 0, [this](bool virkt) { VirkjaLandrettindareiti(virkt); });
    // A new record has to be saved before units can be opened for it; butSam_Click then sets
    // NyFaersla to 0. This comes after activateFields because VirkjaLandrettindareiti sets
    // Command1 too.
    if (NyFaersla == 1) {
        adapters::setEnabled(Command1, false);
    } else {
        adapters::setEnabled(Command1, true);
        adapters::setVisible(cmdFasteignir, true);
    }
    if (lstfnum->ListCount() > 0) lstfnum->setListIndex(0);
    // Selecting the first entry beforehand gives Val a text to read: "12" shows butNy, while "0",
    // a negative number or an empty list hides it.
    adapters::setVisible(butNy, vb::Val(lstfnum->Text()) > 0);
}

void frmLandRett::VirkjaLandrettindareiti(bool virkt) {
    setjaBreytanlegt(txtFFlm, virkt);
    adapters::setEnabled(cmbEining, virkt);
    cmbEining->setLocked(!virkt);
    adapters::setEnabled(Command1, virkt);
}

// The order of the list is the order of the request. The user's number goes into one of two
// places: for a new record (755) it replaces heimild and mmadur is sent as loaded, otherwise
// heimild is sent as loaded and the number replaces mmadur.
void frmLandRett::GeraLandrettindafaerslu(core::RequestText& texti) {
    const Landrettindafaersla& r = records().landrettindi;
    const QString notandi = QString::number(core::session().gNotandaNr);
    const bool nyr = records().gVistunLandrettinda == 755;
    const QStringList fields = {r.landnr, vb::Left(txtPMhl->Text(), 2), nyr ? notandi : r.heimild,
                                nyr ? r.mmadur : notandi, txtFFlm->Text(), vb::Left(cmbEining->Text(), 2),
                                txtFEiningaverd->Text()};
    // keys, the record's own fields, number boxes and lists: none can hold a ';'
    texti = {};
    for (const QString& f : fields) texti << core::raw(f);
}

void frmLandRett::butSam_Click() {
    core::RequestText texti;
    GeraLandrettindafaerslu(texti);
    // When saved() gives false nothing below runs, so a new record still counts as new and can be
    // saved again.
    if (!saved(sendaBeint(records().gVistunLandrettinda, texti))) return;
    NyFaersla = 0;
    adapters::setEnabled(Command1, true);
    adapters::setVisible(cmdFasteignir, true);
    if (records().gVistunLandrettinda == 755) {
        const Landrettindafaersla& r = records().landrettindi;
        // A record just created is fetched again with 756, the request for an existing one, in
        // place of 755.
        callHook(structureHooks().FaLandrettindi, "FaLandrettindi", r.landnr, r.mhlnr, 756);
    }
}

void frmLandRett::butEyda_Click() {
    const int svar = sendaBeint(754, core::RequestText::bare({core::raw(vb::Trim(txtPLandnr->Tag())), core::raw(vb::Trim(txtPMhl->Text()))}));
    if (svar != kTransportFailed) {
        core::SynaSkilabod(svar == 0 ? 111 : 105);
        // Cleared before the window goes back, so the deleted record no longer counts as changed.
        if (svar == 0) core::session().gFaerslaBreytt = 0;
    }
    butTilbaka_Click();
}

void frmLandRett::Command1_Click() {
    const QString fnum = lstfnum->Text();
    // The comparison is between texts, not numbers: "12" sorts after "0" and opens that unit, "-5"
    // sorts before it because "-" precedes the digits and is reported as an error, and "0" itself
    // leads to a new unit.
    if (fnum > QLatin1String("0")) {
        callHook(structureHooks().SaekjaMatseiningu, "SaekjaMatseiningu", records().landrettindi.landnr,
                 txtPMhl->Text(), QString(), QString(), 0, true, fnum, QStringLiteral("LandRett"));
    } else if (fnum < QLatin1String("0")) {
        core::BirtaBodBox(QStringLiteral("Villa ") + fnum + QStringLiteral(" kom upp við að sækja matseiningar"), 48);
    } else {
        butNy_Click();
    }
    core::FelaStundaglas();
}

void frmLandRett::butNy_Click() {
    const QString landnr = records().landrettindi.landnr;
    int notkun = 0;
    // Must run before p is completed: it loads records().matshluti, from which both notkun and
    // NotTexti are taken.
    FaNotkunMatshluta(txtPMhl->Text(), landnr, notkun);
    NyMatseining p = nyMatseining(txtPMhl->Text(), txtPLandnr->Text(), landnr, landnr, QStringLiteral("LandRett"));
    p.NotKodi = QString::number(notkun);
    p.NotTexti = records().matshluti.texti;
    const QString breytt = vb::Trim(fpBreytt->Text());
    // "05/03/2020 10:15" is cut to "05/03/2020" and read as "05.03.2020". With no change date the
    // registration date is used, and a text that is no date is passed on as it stands.
    QDate d = QDate::fromString(vb::Left(breytt, 10).replace(QLatin1Char('/'), QLatin1Char('.')), QStringLiteral("dd.MM.yyyy"));
    p.DagsTexti = breytt.isEmpty() ? datSdags->Text()
                  : d.isValid()    ? vb::Format(d, QStringLiteral("DD.MM.YYYY"), QStringLiteral("."))
                                   : breytt;
    callHook(structureHooks().FastMynd, "FastMynd", p);
}

void frmLandRett::FaNotkunMatshluta(const QString& mhlnr, const QString& landnr, int& notkun) {
    callHook(structureHooks().FaMatshluta, "FaMatshluta", landnr, mhlnr, false);
    // Cleared after the hook, so that a mark left by this lookup does not remain.
    core::session().gFaerslaBreytt = 0;
    notkun = records().matshluti.notk;
}

void frmLandRett::cmdFasteignir_Click() {
    // The Tag carries the land key and Text the number as shown; the hook gets both.
    const FasteignirArgs args{txtPLandnr->Tag(), txtPLandnr->Text(), txtPMhl->Text(),
                              core::FaHeitiSveitarfelags(records().landrettindi.landnr, QStringLiteral("L"))};
    callHook(structureHooks().frmFasteignir, "frmFasteignir", args);
}

}  // namespace structures
