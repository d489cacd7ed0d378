/*
 * Builds and runs the window in which a valuation unit is registered or changed. synaNyja fills it
 * for a new unit, and OkCMD_Click asks erNyskraning whether to fetch a number and create the unit
 * or to change the one shown; both send the record from matseiningarfaersla. The session's
 * gFaerslaBreytt is cleared on load and set by the changes, and on unload it decides whether
 * reloadOpener refreshes the list named by the window's Tag. Choices from the name and usage lists
 * come back through the shared core::pickers().
 */
#include "FastMynd.h"

#include "TNGISTEF.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmNotk.h"
#include "matseiningar.h"
#include "propertyhooks.h"
#include "recordwindows.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "uppflettingar.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "velja.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace properties {

using namespace adapters;
using structures::callHook;

namespace {

const QString kMynda = QStringLiteral("Mynda matseiningu");
// Together with the caption kMynda this number marks a unit not yet registered. erNyskraning
// compares both texts exactly, so a caller of synaNyja must pass "0000000" unchanged for a new
// unit.
const QString kOnumerud = QStringLiteral("0000000");

FpDoubleSingle* hlutfall(QWidget* on, const char* name, const QString& tip = {}) {
    auto* f = named(new FpDoubleSingle(on), QString::fromUtf8(name));
    f->setMinValue(0);
    // The box takes shares up to 999, so it does not itself hold them to 100.
    f->setMaxValue(999);
    if (!tip.isEmpty()) setToolTipText(f, tip);
    return f;
}

FpMask* maskField(QWidget* on, const char* name, const QString& mask, const QString& tip) {
    auto* f = named(new FpMask(on, mask), QString::fromUtf8(name));
    setToolTipText(f, tip);
    return f;
}

}  // namespace

FastMynd* FastMynd::instance() { return globalForm<FastMynd>().get(); }
FastMynd* FastMynd::ifLoaded() { return globalForm<FastMynd>().ifLoaded(); }

FastMynd::FastMynd(QWidget* parent) : VbForm(QStringLiteral("FastMynd"), parent) {
    setTag(QString());
    setCaption(kMynda);
    setKeyPreview(true);
    build();
}

// Makes the controls first, then lays them out, sets the tab order and connects the handlers. The
// connections come last so that the values set here run no handler while other controls are still
// missing.
void FastMynd::build() {
    auto label = [this](const QString& caption, const QString& tip = {}) {
        auto* l = new VbLabel(caption, this);
        if (!tip.isEmpty()) setToolTipText(l, tip);
        return l;
    };
    FnrTexti = named(new VbLabel(kOnumerud, this), QStringLiteral("FnrTexti"));
    setToolTipText(FnrTexti, QStringLiteral("Númer matseiningar"));
    // The label carries two values: the caption is the parcel number as shown, the Tag is the key
    // that goes into requests and hooks.
    Landnr = named(new VbLabel(QString(), this), QStringLiteral("Landnr"));
    setToolTipText(Landnr, QStringLiteral("Landeignanúmer lóðar."));
    sveit = named(new VbLabel(QString(), this), QStringLiteral("sveit"));
    HeTexti = named(new VbLabel(QString(), this), QStringLiteral("HeTexti"));
    setToolTipText(HeTexti, QStringLiteral("Skráð heiti matseiningar"));
    labHeinum = named(new VbLabel(QString(), this), QStringLiteral("labHeinum"));
    setToolTipText(labHeinum, QStringLiteral("Númer götuheitis"));
    fpMMhl = maskField(this, "fpMMhl", QStringLiteral("##"), QStringLiteral("Númer matshluta sem matseiningin er í"));
    fpMHaed = maskField(this, "fpMHaed", QStringLiteral("##"), QStringLiteral("Hæðarnúer"));
    fpMEin = maskField(this, "fpMEin", QStringLiteral("###"), QStringLiteral("Einingarnúmer innan hæðar"));
    txtPEpilog = named(new FpText(this), QStringLiteral("txtPEpilog"));
    txtPEpilog->setMaxLength(6);
    setToolTipText(txtPEpilog, QStringLiteral("Aukaheiti matseiningar, yfirleitt matshluti, hæð og eining"));
    txtPFepilog = named(new FpText(this), QStringLiteral("txtPFepilog"));
    txtPFepilog->setMaxLength(6);
    setToolTipText(txtPFepilog, QStringLiteral("Aukaheiti aðaleiningar, sama og epilog ef matseining er aðaleign"));
    NotKodi = named(new FpLongInteger(this), QStringLiteral("NotKodi"));
    NotKodi->setMinValue(0);
    NotKodi->setMaxValue(999);
    setToolTipText(NotKodi, QStringLiteral("Númer notkunar"));
    NotTexti = named(new VbTextBox(this), QStringLiteral("NotTexti"));
    setToolTipText(NotTexti, QStringLiteral("Notkunartexti matseiningar"));

    SkattFlRammi = named(new VbFrame(QStringLiteral("Skattflokkur"), this), QStringLiteral("SkattFlRammi"));
    const QList<QPair<QString, QString>> flokkar = {
        {QStringLiteral("A"), QStringLiteral("Matseining í íbúðarskattflokki")},
        {QStringLiteral("B"), QStringLiteral("Matseining í atvinnu-skattflokki")},
        {QStringLiteral("C"), QString()},
        {QStringLiteral("0"), QStringLiteral("Matseining undanþegin skatti")}};
    auto* skatt = new QHBoxLayout(SkattFlRammi);
    for (int i = 0; i < flokkar.size(); ++i) {
        auto* o = named(new VbOption(flokkar[i].first, SkattFlRammi), QStringLiteral("SkattFl"));
        if (!flokkar[i].second.isEmpty()) setToolTipText(o, flokkar[i].second);
        // The index ties each button to its class: 0 is A, 1 is B, 2 is C and 3 is "0".
        // skattflokkur and veljaSkattflokk rely on this order, so a class added or moved here must
        // be changed there too.
        SkattFl.add(o, i);
        skatt->addWidget(o);
    }
    fpSkattpr = named(new FpDoubleSingle(SkattFlRammi), QStringLiteral("fpSkattpr"));
    fpSkattpr->setDisplayFormat(QStringLiteral("0,0000"));
    setToolTipText(fpSkattpr, QStringLiteral("Hlutfall í C"));
    skatt->addWidget(fpSkattpr);

    GerdRammi = named(new VbFrame(QStringLiteral("Gerð"), this), QStringLiteral("GerdRammi"));
    setToolTipText(GerdRammi, QStringLiteral("Notkunargerð matseiningar"));
    GjaldFl = named(new FpLongInteger(GerdRammi), QStringLiteral("GjaldFl"));
    GjaldFl->setMinValue(0);
    GjaldFl->setMaxValue(9);
    labGerd = named(new VbLabel(QString(), GerdRammi), QStringLiteral("labGerð"));
    auto* gerd = new QHBoxLayout(GerdRammi);
    gerd->addWidget(GjaldFl);
    gerd->addWidget(labGerd, 1);

    SkjalNr = named(new VbTextBox(this), QStringLiteral("SkjalNr"));
    setToolTipText(SkjalNr, QStringLiteral("Skjalanúmer skiptasamnings"));
    LodPros = hlutfall(this, "LodPros", QStringLiteral("Eignarhlutur í lóð"));
    MhlPros = hlutfall(this, "MhlPros", QStringLiteral("Eignarhlutur í matshluta"));
    HusPros = hlutfall(this, "HusPros");
    fastpros = hlutfall(this, "fastpros");
    Label13 = named(new VbLabel(QStringLiteral("Reiknað"), this), QStringLiteral("Label13"));
    rLodPros = hlutfall(this, "rLodPros");
    rMhlPros = hlutfall(this, "rMhlPros");
    rfastpros = hlutfall(this, "rfastpros");
    // These three show calculated shares. They are no tab stops and are missing from m_order, so
    // neither Tab nor Enter stops at them.
    for (FpEdit* r : {rLodPros, rMhlPros, rfastpros}) {
        r->setControlType(1);
        setTabStop(r, false);
    }
    DagsTexti = named(new FpDateTime(this), QStringLiteral("DagsTexti"));
    DagsTexti->setUserDefinedFormat(QStringLiteral("dd.mm.yyyy"));
    setToolTipText(DagsTexti, QStringLiteral("Dagsetning skoðunar"));
    HeimTexti = named(new FpLongInteger(this), QStringLiteral("HeimTexti"));
    HeimTexti->setMinValue(0);
    HeimTexti->setMaxValue(999);
    setToolTipText(HeimTexti, QStringLiteral("Númer skoðunarmanns"));

    BrTengi = named(new VbFrame(QStringLiteral("Tengieiningar"), this), QStringLiteral("BrTengi"));
    EinSpread = named(new SpreadGrid(BrTengi), QStringLiteral("EinSpread"));
    EinSpread->setMaxCols(3);
    EinSpread->setMaxRows(8);
    // Column 1 holds the unit's text, which cmdTengja_Click and Command1_Click cut up by character
    // position. A change to how it is written must be carried into both.
    core::SnidaReit(EinSpread, QStringLiteral("Mhl. - ein"), 1, 12);
    core::SnidaReit(EinSpread, QStringLiteral("Texti"), 2, 30);
    core::SnidaReit(EinSpread, QStringLiteral("Typa"), 3, 6);
    cmdTengja = named(new VbButton(QStringLiteral("&Tengja"), BrTengi), QStringLiteral("cmdTengja"));
    setToolTipText(cmdTengja, QStringLiteral("Skrá nýja tengieiningu"));
    Command1 = named(new VbButton(QStringLiteral("&Eyða"), BrTengi), QStringLiteral("Command1"));
    setToolTipText(Command1, QStringLiteral("Eyða valinni tengieiningu"));
    auto* tengi = new QGridLayout(BrTengi);
    tengi->addWidget(EinSpread, 0, 0, 1, 2);
    tengi->addWidget(cmdTengja, 1, 0);
    tengi->addWidget(Command1, 1, 1);

    OkCMD = named(new VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("OkCMD"));
    setToolTipText(OkCMD, QStringLiteral("Staðfesta breytingar"));
    HaettaCMD = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("HaettaCMD"));
    setToolTipText(HaettaCMD, QStringLiteral("Loka glugga"));
    HaettaCMD->setCancel(true);
    DelFasteCMD = named(new VbButton(QStringLiteral("Eyða &matseiningu"), this), QStringLiteral("DelFasteCMD"));
    EheitiCMD = named(new VbButton(QStringLiteral("Breyta heiti matseiningar"), this), QStringLiteral("EheitiCMD"));
    // Both buttons start hidden. Form_Activate settles cmdTengja again each time the window
    // becomes active.
    adapters::setVisible(cmdTengja, false);
    adapters::setVisible(DelFasteCMD, false);

    auto* g = new QGridLayout;
    int row = 0;
    // Puts a caption and its control side by side in the current row, in columns col and col + 1.
    // The lambda holds row by reference, so each ++row below moves the pairs that follow; two
    // pairs share a row by using columns 0 and 2.
    auto pair = [&](const QString& caption, QWidget* w, int col, const QString& tip = {}) {
        g->addWidget(label(caption, tip), row, col);
        g->addWidget(w, row, col + 1);
    };
    pair(QStringLiteral("Matsnúmer"), FnrTexti, 0);
    pair(QStringLiteral("Landeignanúmer"), Landnr, 2);
    ++row;
    pair(QStringLiteral("Sveitarfélag"), sveit, 0);
    pair(QStringLiteral("Númer götuheitis"), labHeinum, 2);
    ++row;
    pair(QStringLiteral("Heiti"), HeTexti, 0);
    g->addWidget(EheitiCMD, row, 2, 1, 2);
    ++row;
    auto* mhe = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(fpMMhl), static_cast<QWidget*>(fpMHaed), static_cast<QWidget*>(fpMEin)})
        mhe->addWidget(w);
    g->addWidget(label(QStringLiteral("Mhl-hæð-ein.")), row, 0);
    g->addLayout(mhe, row, 1);
    pair(QStringLiteral("Epilog"), txtPEpilog, 2);
    ++row;
    pair(QStringLiteral("Fepilog"), txtPFepilog, 2);
    pair(QStringLiteral("Notkun"), NotKodi, 0);
    ++row;
    g->addWidget(NotTexti, row, 0, 1, 4);
    ++row;
    g->addWidget(SkattFlRammi, row, 0, 1, 4);
    ++row;
    g->addWidget(GerdRammi, row, 0, 1, 2);
    pair(QStringLiteral("Skjal númer"), SkjalNr, 2);
    ++row;
    pair(QStringLiteral("Lóða%"), LodPros, 0);
    pair(QStringLiteral("Mhl%"), MhlPros, 2);
    ++row;
    pair(QStringLiteral("Heildarhús%"), HusPros, 0);
    pair(QStringLiteral("Fasteign%"), fastpros, 2);
    ++row;
    auto* reiknad = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(rLodPros), static_cast<QWidget*>(rMhlPros), static_cast<QWidget*>(rfastpros)})
        reiknad->addWidget(w);
    g->addWidget(Label13, row, 0);
    g->addLayout(reiknad, row, 1, 1, 3);
    ++row;
    pair(QStringLiteral("Skoð-dags"), DagsTexti, 0);
    pair(QStringLiteral("Heimild"), HeimTexti, 2);
    auto* buttons = new QHBoxLayout;
    for (VbButton* b : {OkCMD, DelFasteCMD, HaettaCMD}) buttons->addWidget(b);
    auto* v = new QVBoxLayout(this);
    // g is made without a parent and passes to v here. The controls in it already have the window
    // or one of its frames as parent, so the layouts only place them.
    v->addLayout(g);
    v->addWidget(BrTengi, 1);
    v->addLayout(buttons);
    resize(620, 640);

    // The Enter cycle runs through the first 17 places; the fee class ends it.
    m_order = {fpMMhl, fpMHaed, fpMEin, txtPEpilog, NotKodi, NotTexti, SkattFl(0), SkattFl(1), SkattFl(2),
               SkattFl(3), fpSkattpr, SkjalNr, LodPros, MhlPros, DagsTexti, HeimTexti, GjaldFl,
               HusPros, txtPFepilog, fastpros, OkCMD, DelFasteCMD, EheitiCMD, cmdTengja, Command1, HaettaCMD};
    // Tab and Enter share this list: Tab goes by the index given here, and Form_KeyPress looks up
    // the focused control's place in it. A control moved in the list moves in both.
    for (int i = 0; i < m_order.size(); ++i) setTabIndex(m_order[i], i);

    connect(OkCMD, &VbButton::Click, this, &FastMynd::OkCMD_Click);
    connect(HaettaCMD, &VbButton::Click, this, &FastMynd::HaettaCMD_Click);
    connect(DelFasteCMD, &VbButton::Click, this, &FastMynd::DelFasteCMD_Click);
    connect(EheitiCMD, &VbButton::Click, this, &FastMynd::EheitiCMD_Click);
    connect(cmdTengja, &VbButton::Click, this, &FastMynd::cmdTengja_Click);
    connect(Command1, &VbButton::Click, this, &FastMynd::Command1_Click);
    connect(NotKodi, &EditBase::Change, this, &FastMynd::NotKodi_Change);
    connect(NotKodi, &EditBase::KeyPress, this, &FastMynd::NotKodi_KeyPress);
    connect(NotKodi, &EditBase::LostFocus, this, &FastMynd::NotKodi_LostFocus);
    connect(GjaldFl, &EditBase::Change, this, &FastMynd::GjaldFl_Change);
}

void FastMynd::Form_Load() {
    core::MidjaForm(this);
    core::SnidaListatoflu(*EinSpread);
    EinSpread->setRow(1);
    // Starts the window with no change noted, so closing it untouched does not reload the opener.
    core::session().gFaerslaBreytt = 0;
}

void FastMynd::Form_Activate() {
    const core::Session& s = core::session();
    // Tying a further unit is offered only when MhlAdferd is 0 and the session has the right. It
    // is checked on activation, so a value of MhlAdferd set after loading still counts.
    adapters::setVisible(cmdTengja, MhlAdferd == 0 && s.gRettStadfestaMannvirki);
    core::SynaForm(this);
}

// Fills the shared window from p and shows it last, once everything is in place. The frame for
// tied units is hidden here, and tax class A is chosen to begin with.
void FastMynd::synaNyja(const structures::NyMatseining& p) {
    FastMynd* f = instance();
    f->FnrTexti->setCaption(p.FnrTexti);
    // The label has no change handler connected, so the method is called by hand after each new
    // caption. Here it gives the confirm button its text for a new unit.
    f->FnrTexti_Change();
    f->Landnr->setCaption(p.LandnrCaption);
    f->Landnr->setTag(p.LandnrTag);
    f->sveit->setCaption(p.sveit);
    f->fpMMhl->setText(p.fpMMhl);
    f->fpMHaed->setText(p.fpMHaed);
    f->fpMEin->setText(p.fpMEin);
    f->txtPEpilog->setText(p.txtPEpilog);
    f->txtPFepilog->setText(p.txtPFepilog);
    f->labHeinum->setCaption(p.labHeinum);
    f->HeTexti->setCaption(p.HeTexti);
    // NotKodi goes before NotTexti, and GjaldFl before labGerd, because the change handler of the
    // first in each pair writes the second. In this order the text passed in p is written after
    // the code it belongs to.
    f->NotKodi->setText(p.NotKodi);
    f->NotTexti->setText(p.NotTexti);
    f->DagsTexti->setText(p.DagsTexti);
    f->HeimTexti->setText(p.HeimTexti);
    f->GjaldFl->setText(vb::Trim(p.GjaldFl));
    f->labGerd->setCaption(p.labGerd);
    adapters::setVisible(f->BrTengi, false);
    f->SkattFl(0)->setValue(true);
    if (p.hideShareControls) {
        for (QWidget* w : {static_cast<QWidget*>(f->Label13), static_cast<QWidget*>(f->rLodPros),
                           static_cast<QWidget*>(f->rMhlPros)})
            adapters::setVisible(w, false);
    }
    // The Tag names the list that opened the window, and reloadOpener picks what to refresh by it.
    f->setTag(p.tag);
    // OkCMD_Click asks for the new number with the session's gHeinum, while the record takes the
    // label's caption. The two must hold the same name number, as they do in EheitiCMD_Click.
    core::session().gHeinum = p.labHeinum;
    f->Show();
}

bool FastMynd::erNyskraning() const { return Caption() == kMynda && FnrTexti->Caption() == kOnumerud; }

// With none of the first three buttons chosen the result is "0", the same as for the fourth.
QString FastMynd::skattflokkur() const {
    if (SkattFl(0)->Value()) return QStringLiteral("A");
    if (SkattFl(1)->Value()) return QStringLiteral("B");
    if (SkattFl(2)->Value()) return QStringLiteral("C");
    return QStringLiteral("0");
}

void FastMynd::veljaSkattflokk(const QString& flokkur) {
    // The reverse of skattflokkur. A text other than A, B or C, the empty one included, chooses
    // the button for "0".
    const int i = flokkur == u"A" ? 0 : flokkur == u"B" ? 1 : flokkur == u"C" ? 2 : 3;
    SkattFl(i)->setValue(true);
}

// One record serves both creating and changing a unit, so the order of its fields must suit both
// requests. It reads the controls as they stand, which means a new number must be in FnrTexti
// before the call. txtPFepilog, fastpros and the calculated shares are not part of it.
core::RequestText FastMynd::matseiningarfaersla() const {
    // the digit masks, number boxes, labels and the class list cannot hold a ';'; three texts are typed
    return core::RequestText{core::raw(vb::Trim(FnrTexti->Caption())),
                             core::raw(Landnr->Tag()),
                             core::raw(vb::Left(fpMMhl->Text(), 2)),
                             core::raw(vb::Left(fpMHaed->Text(), 2)),
                             core::raw(vb::Left(fpMEin->Text(), 2)),
                             core::typed(txtPEpilog->Text()),
                             core::raw(labHeinum->Caption()),
                             core::raw(NotKodi->Text()),
                             core::typed(NotTexti->Text()),
                             core::raw(skattflokkur()),
                             core::raw(GjaldFl->Text()),
                             core::typed(SkjalNr->Text()),
                             core::raw(LodPros->Text()),
                             core::raw(MhlPros->Text()),
                             core::raw(DagsTexti->Text()),
                             core::raw(HeimTexti->Text()),
                             core::raw(fpSkattpr->Text()),
                             core::raw(HusPros->Text())};
}

void FastMynd::OkCMD_Click() {
    core::Session& s = core::session();
    const QString kodi = vb::Trim(NotKodi->Text());
    // An unknown usage code has no text in the register. The check comes before a number is
    // fetched, so a mistyped code uses none up, and the window stays open for a correction.
    if (core::FaHeitiKoda(kodi, 3).isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Notkunarkódi ") + kodi + QStringLiteral(" ekki til"), 16);
        return;
    }
    if (erNyskraning()) {
        const QString numer = FaNyttMatsnumer(s.gHeinum, core::RequestText::bare({core::typed(txtPEpilog->Text())}));
        // Without a number the server would be asked to store a unit with an empty key.
        if (vb::Trim(numer).isEmpty()) return;
        // matseiningarfaersla takes the number from this caption, so it is set before the record
        // is built. From here on erNyskraning is false, since the caption is no longer "0000000".
        FnrTexti->setCaption(numer);
        FnrTexti_Change();
        core::SetjaStodu(QStringLiteral("Nýtt matseiningarnúmer ") + numer);
        // The details of the new unit are handed to StillaEydaFast only when the server has stored
        // it.
        if (StofnaMatseiningu(matseiningarfaersla()))
            StillaEydaFast(numer, Landnr->Tag(), txtPEpilog->Text(), HeTexti->Caption(), sveit->Caption(),
                           NotTexti->Text(), QStringLiteral("S"), Landnr->Caption());
        s.gFaerslaBreytt = -1;
    } else {
        BreytaMatseiningu(matseiningarfaersla());
        s.gFaerslaBreytt = -1;
    }
    // The change is noted before this call because Form_Unload reads the flag to decide on the
    // reload.
    Unload();
}

void FastMynd::HaettaCMD_Click() { Unload(); }

void FastMynd::DelFasteCMD_Click() {
    // Any answer but 6 leaves the unit alone.
    if (core::BirtaBodBox(QStringLiteral("Eyða matseiningu"), 36, QString(), QStringLiteral("&Já"),
                          QStringLiteral("&Nei")) != 6)
        return;
    // The deletion window is opened with modal false, so its outcome is not awaited here. The flag
    // is set beforehand, and closing this window reloads the opener whether or not the deletion
    // was carried through.
    core::session().gFaerslaBreytt = -1;
    core::EydaFastUppsetning u;
    u.txtPFnum = vb::Trim(FnrTexti->Caption());
    u.txtPEpilog = vb::Trim(txtPEpilog->Text());
    u.txtPHeiti = vb::Trim(HeTexti->Caption());
    u.txtMNotTexti = vb::Trim(NotTexti->Text());
    u.txtMLandnr = vb::Trim(Landnr->Caption());
    u.txtMLandnrTag = Landnr->Tag();
    u.txtMSveitarf = vb::Trim(sveit->Caption());
    u.modal = false;
    callHook(core::propertyHooks().frmEydaFast, "frmEydaFast", u);
}

void FastMynd::EheitiCMD_Click() {
    core::PickerState& p = core::pickers();
    // Names the control the choice is meant for before the list is opened.
    p.gMarkreitur = labHeinum;
    callHook(core::propertyHooks().FyllaHeitiLandeignar, "FyllaHeitiLandeignar", Landnr->Tag());
    // The choice is read as soon as the hook returns, and 0 means that nothing was chosen. It is
    // set back to 0 afterwards because NotKodi_LostFocus reads the same field and would otherwise
    // take the name number for a usage code.
    if (p.gValinnKodi > 0) {
        core::Session& s = core::session();
        s.gHeinum = QString::number(p.gValinnKodi);
        labHeinum->setCaption(s.gHeinum);
        p.gValinnKodi = 0;
        HeTexti->setCaption(p.gValinnTexti);
        p.gValinnTexti.clear();
        s.gFaerslaBreytt = -1;
    }
}

void FastMynd::cmdTengja_Click() {
    EinSpread->setActiveCell(1, 1);
    const core::Session& s = core::session();
    // The first two characters of the first row's text, the structure part, tell the hook which
    // structure the new tie belongs to.
    callHook(core::propertyHooks().AddTengi, "AddTengi", s.gBirtLandnr, s.gLandnr, vb::Left(EinSpread->GetText(1, 1), 2));
}

void FastMynd::Command1_Click() {
    const int row = EinSpread->ActiveRow();
    EinSpread->setActiveCell(1, row);
    // Text() and ForeColor() name no cell themselves and read the one set here. Row and column
    // must therefore be set before both the empty check and the colour check.
    EinSpread->setRow(row);
    EinSpread->setCol(1);
    const QString cell = EinSpread->Text();
    if (row < 1 || cell.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Veldu tengi-einingu fyrst"), 64);
        return;
    }
    // The main unit is told from the tied ones by its text colour alone, so the code that fills
    // the grid must keep giving it kAdaleiningLitur; otherwise it could be removed here.
    if (EinSpread->ForeColor() == kAdaleiningLitur) {
        core::BirtaBodBox(QStringLiteral("Það má ekki eyða aðaleiningu"), 64);
        return;
    }
    if (core::BirtaBodBox(QStringLiteral("Viltu eyða tengi-einingu ") + cell, 36, QString(), QStringLiteral("&Já"),
                          QStringLiteral("&Nei")) != 6)
        return;
    // The parts are cut out by position, counted from 1: characters 1-2, 5-6 and 8-10. In
    // "01xx02x003" they are "01", "02" and "003", and the characters at x are skipped.
    FjarlaegjaTengieiningu(core::session().gLandnr, vb::Mid(cell, 1, 2), vb::Mid(cell, 5, 2), vb::Mid(cell, 8, 3),
                           vb::Trim(FnrTexti->Caption()));
}

// The code's text, the usage list and the structure type's name are the register's: each a command of
// the window.
void FastMynd::NotKodi_Change() {
    adapters::raiseAsCommand(NotKodi, [this] {
        // The text is cut to 21 characters. A code the register does not know gives an empty text
        // and so clears the old one.
        NotTexti->setText(vb::Left(core::FaHeitiKoda(vb::Trim(NotKodi->Text()), 3), 21));
    });
}

void FastMynd::NotKodi_KeyPress(int& KeyAscii) {
    if (KeyAscii != '?') return;
    // The "?" only opens the list and is swallowed so that it does not reach the number box.
    KeyAscii = 0;
    adapters::raiseAsCommand(NotKodi, [this] {
        // The list starts at the code already in the box, or at 100 when the box is empty, and
        // runs to 999, the box's own maximum. With 250 entered it covers 250 to 999.
        const int fyrsti = NotKodi->HasValue() ? int(NotKodi->Value()) : 100;
        core::pickers().gMarkreitur = NotKodi;
        core::FaNotkunarlista(*core::frmNotk::instance()->lstNotk, fyrsti, 999, 0);
    });
}

void FastMynd::NotKodi_LostFocus() {
    core::PickerState& p = core::pickers();
    // A code chosen from the list is put into the box when the box loses focus. With 0 nothing was
    // chosen and the typed code stays; after use the choice is cleared so that it is not taken
    // twice.
    if (p.gValinnKodi == 0) return;
    NotKodi->setText(QString::number(p.gValinnKodi));
    p.gValinnKodi = 0;
    p.gValinnTexti.clear();
}

void FastMynd::GjaldFl_Change() {
    // The box is limited to 0-9 in build, so the value fits the qint16.
    adapters::raiseAsCommand(GjaldFl, [this] { labGerd->setCaption(FaHeitiMhlGerdar(qint16(GjaldFl->Value()))); });
}

void FastMynd::FnrTexti_Change() {
    if (FnrTexti->Caption() == kOnumerud) OkCMD->setCaption(QStringLiteral("Nýtt matsnr"));
}

void FastMynd::Form_KeyPress(int& KeyAscii) {
    // Moves the focus on when Enter is pressed. Other keys, and Enter while the focus is on a
    // control outside m_order, pass through unchanged.
    if (KeyAscii != 13) return;
    const int n = int(m_order.size());
    int pos = -1;
    for (int i = 0; i < n; ++i)
        if (structures::hefurFokus(m_order[i])) pos = i;
    if (pos < 0) return;
    KeyAscii = 0;
    // GjaldFl, at index 16, and the last control both lead back to index 0, fpMMhl. A control in
    // between leads to the next place: from NotKodi at 4 to NotTexti at 5.
    int next = (pos == n - 1 || m_order[pos] == GjaldFl) ? 0 : pos + 1;
    for (int tried = 0; tried < n; ++tried, ++next) {
        if (next == kEnterCycleEnd || next >= n) next = 0;
        // A null result means the control cannot take the focus now, and the next place is tried.
        // The count in tried ends the search after one round, so a window with no usable control
        // does not loop forever.
        if (QWidget* c = structures::fyrstiNothaefi({m_order[next]}, 0)) {
            structures::gefaFokus(c);
            return;
        }
    }
}

void FastMynd::Form_Unload(int&) {
    // Runs however the window is closed, so HaettaCMD also refreshes the opener if a name was
    // chosen or a deletion started before it.
    if (core::session().gFaerslaBreytt != 0) reloadOpener();
}

void FastMynd::reloadOpener() {
    const QString landnr = core::session().gLandnr;
    // The structure number is the one in the field at closing, so a list shown by structure is
    // reloaded for the number as last entered. With the Tag "Plan" and "01" in the field, FaFlot
    // gets the parcel's key, "01" and 583.
    const QString mhl = fpMMhl->Text();
    structures::StructureHooks& h = structures::structureHooks();
    // The Tag must match one of these texts exactly. With another one, or the empty Tag set by the
    // constructor, nothing is reloaded.
    const QString t = Tag();
    if (t == u"Yfirlit") callHook(core::propertyHooks().fasteYfirlit, "fasteYfirlit", landnr);
    else if (t == u"Matshlutar") callHook(h.FaMatshlutalista, "FaMatshlutalista", landnr, core::session().gGrunnur);
    else if (t == u"Plan") callHook(h.FaFlot, "FaFlot", landnr, mhl, 583);
    else if (t == u"LandRett") callHook(h.FaLandrettindi, "FaLandrettindi", landnr, mhl, 756);
    else if (t == u"Hlun") callHook(h.FaHlunnindi, "FaHlunnindi", landnr, mhl, 568);
}

}  // namespace properties
