/*
 * Edits one property, new or existing, in a dialog and saves it to the server inside a
 * transaction. FasteignBreyta decides the course: an existing property keeps the number in the Tag
 * of lbluppruni, while a new one is given a number and has its origins recorded before the
 * property itself. The opener's values are read in Form_Load and Form_Activate, so they must be
 * set before the window is shown. A typed class is checked when its box is left, with m_typed
 * telling typed text from text the program filled in. vista does the saving, and for a building
 * official it is started by the first activation of the window.
 */
#include "frmNyFasteign.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "fasteignir.h"
#include "formroutines.h"
#include "frmFasteignir.h"
#include "ist120.h"
#include "propertyhooks.h"
#include "recordwindows.h"
#include "session.h"
#include "textroutines.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "fpedit.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "velja.h"
#include "vinnsla.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace properties {

using namespace adapters;

namespace {

// Visual Basic colours have blue in the high byte and red in the low one, so 0xFF0000 is blue
// here, not red.
constexpr long kBlar = 0xFF0000;

// The code of a typed class text: four characters as they stand, or at least four with ":" fifth.
bool kodiSlegins(const QString& text, QString& kodi) {
    // "1110" and "1110:Text" pass, "111" and "11105" do not. Only the form is tested here; whether
    // the class exists is settled by the lookup in athugaFlokkun.
    if (text.size() == 4) {
        kodi = text;
        return true;
    }
    if (text.size() < 5 || text.at(4) != u':') return false;
    kodi = ist120Kodi(text);
    return true;
}

}  // namespace

// Takes both a bare code and the "code:name" form the class box shows: "1110:Text" and " 1110 "
// both give "1110".
QString ist120Kodi(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    return vb::Trim(colon < 0 ? text : text.left(colon));
}

frmNyFasteign* frmNyFasteign::instance() { return globalForm<frmNyFasteign>().get(); }
frmNyFasteign* frmNyFasteign::ifLoaded() { return globalForm<frmNyFasteign>().ifLoaded(); }

frmNyFasteign::frmNyFasteign(QWidget* parent) : VbForm(QStringLiteral("frmNyFasteign"), parent) {
    setCaption(QStringLiteral("Stofna fasteign"));
    build();
}

void frmNyFasteign::build() {
    Frame1 = named(new VbFrame(QString(), this), QStringLiteral("Frame1"));
    txtuppruni = named(new VbLabel(QStringLiteral("Uppruni:"), Frame1), QStringLiteral("txtuppruni"));
    lbluppruni = named(new VbLabel(QString(), Frame1), QStringLiteral("lbluppruni"));
    lblheiti = named(new VbLabel(QString(), Frame1), QStringLiteral("lblheiti"));
    lblheinum = named(new VbLabel(QString(), Frame1), QStringLiteral("lblheinum"));
    lblsveit = named(new VbLabel(QString(), Frame1), QStringLiteral("lblsveit"));
    cmdheiti = named(new VbButton(QStringLiteral("&Breyta heiti"), Frame1), QStringLiteral("cmdheiti"));
    setToolTipText(cmdheiti, QStringLiteral("Breyta heiti fasteignar"));
    txtmerking = named(new VbTextBox(Frame1), QStringLiteral("txtmerking"));
    Label6 = named(new VbLabel(QStringLiteral("Flokkun:"), Frame1), QStringLiteral("Label6"));
    txtist120 = named(new VbTextBox(Frame1), QStringLiteral("txtist120"));
    Label3 = named(new VbLabel(QStringLiteral("Flokkun texti:"), Frame1), QStringLiteral("Label3"));
    txtflokkun = named(new VbTextBox(Frame1), QStringLiteral("txtflokkun"));
    lblstada = named(new VbLabel(QStringLiteral("Staða:"), Frame1), QStringLiteral("lblstada"));
    cobstada = named(new VbCombo(Frame1, 2), QStringLiteral("cobstada"));
    // The order of the two entries counts: Form_Activate picks them by index, 0 for "Virk" and 1
    // for "Óvirk".
    cobstada->AddItem(QStringLiteral("Virk"));
    cobstada->AddItem(QStringLiteral("Óvirk"));
    lblskilabod = named(new VbLabel(QStringLiteral("Ath flokkun er stillt í íbúðarmatsforsendum fyrir íbúðir"), Frame1),
                        QStringLiteral("lblskilabod"));
    adapters::setVisible(lblskilabod, false);
    OKButton = named(new VbButton(QStringLiteral("&Stofna"), this), QStringLiteral("OKButton"));
    CancelButton = named(new VbButton(QStringLiteral("&Hætta við"), this), QStringLiteral("CancelButton"));
    CancelButton->setCancel(true);

    auto* g = new QGridLayout(Frame1);
    g->addWidget(txtuppruni, 0, 0);
    g->addWidget(lbluppruni, 0, 1);
    g->addWidget(lblsveit, 0, 2);
    g->addWidget(new VbLabel(QStringLiteral("Heiti:"), Frame1), 1, 0);
    g->addWidget(lblheiti, 1, 1);
    g->addWidget(lblheinum, 1, 2);
    g->addWidget(cmdheiti, 1, 3);
    g->addWidget(new VbLabel(QStringLiteral("Merking:"), Frame1), 2, 0);
    g->addWidget(txtmerking, 2, 1, 1, 3);
    g->addWidget(Label6, 3, 0);
    g->addWidget(txtist120, 3, 1, 1, 3);
    g->addWidget(Label3, 4, 0);
    g->addWidget(txtflokkun, 4, 1, 1, 3);
    g->addWidget(lblstada, 5, 0);
    g->addWidget(cobstada, 5, 1);
    g->addWidget(lblskilabod, 6, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Frame1);
    v->addLayout(buttons);
    resize(520, 300);

    connect(OKButton, &VbButton::Click, this, &frmNyFasteign::OKButton_Click);
    // the way out unloads the dialog without the class box's check
    CancelButton->setCausesValidation(false);
    connect(CancelButton, &VbButton::Click, this, &frmNyFasteign::CancelButton_Click);
    connect(cmdheiti, &VbButton::Click, this, &frmNyFasteign::cmdheiti_Click);
    connect(txtist120, &EditBase::KeyPress, this, &frmNyFasteign::txtist120_KeyPress);
    connect(txtist120, &EditBase::DblClick, this, &frmNyFasteign::txtist120_DblClick);
    connect(txtist120, &EditBase::Validate, this, &frmNyFasteign::txtist120_Validate);
    connect(lbluppruni, &VbLabel::Click, this, &frmNyFasteign::lbluppruni_Click);
    connect(lbluppruni, &VbLabel::MouseMove, this, &frmNyFasteign::lbluppruni_MouseMove);
    // Moving over the frame gives lbluppruni its normal colour back, which ends the highlight that
    // lbluppruni_MouseMove sets.
    connect(Frame1, &VbFrame::MouseMove, this, &frmNyFasteign::Form_MouseMove);
}

// The value is kept in m_heinum besides the caption because Form_Load writes the caption again
// from that field.
void frmNyFasteign::setFasteignHeinum(const QString& heinum) {
    m_heinum = heinum;
    lblheinum->setCaption(heinum);
}

// Shows the opener's class as "code:name" by looking the code up in the class table. Without a
// match the box keeps what it had. Empty entries in the table are skipped before their fields are
// read.
void frmNyFasteign::Form_Load() {
    const QString kodi = ist120Kodi(Fasteignist120);
    for (const core::Ist120Safn::Record& n : core::ist120State().gIst120.records()) {
        if (n && n->ist120 == kodi) {
            txtist120->setText(n->ist120 + u':' + n->Heiti);
            break;
        }
    }
    // The class just filled in counts as not typed, so leaving the box untouched does not set off
    // the check.
    m_typed = false;
    // For a building official the class and its description are hidden, but the boxes keep their
    // contents and faersla still sends them.
    if (core::session().gByggingarfulltrui)
        for (QWidget* w : {static_cast<QWidget*>(txtist120), static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label3),
                           static_cast<QWidget*>(txtflokkun)})
            adapters::setVisible(w, false);
    lblheinum->setCaption(m_heinum);
    if (FasteignBreyta) {
        txtuppruni->setCaption(QStringLiteral("Fasteign:"));
        // An existing property shows its own number in this place, so there is no list of origins
        // to open from the label.
        coUppruni.reset();
    }
}

// Runs at each activation, not just the first, so the notice is hidden before it is decided anew.
void frmNyFasteign::Form_Activate() {
    const core::Session& s = core::session();
    adapters::setVisible(lblskilabod, false);
    if (FasteignBreyta) {
        // The answer 9999 to request 802 brings up the notice that the class of apartments is set
        // elsewhere. A building official, who does not see the class at all, is not shown it.
        if (core::SendaBeidni(802, core::RequestText{core::raw(lbluppruni->Tag())}, 0) == 9999 && !s.gByggingarfulltrui)
            adapters::setVisible(lblskilabod, true);
        cobstada->setListIndex(FasteignStada == 2 ? 1 : 0);
    } else {
        adapters::setVisible(lblstada, false);
        adapters::setVisible(cobstada, false);
        txtmerking->SetFocus();
    }
    // The flag is lowered before the save starts, so an activation that comes during it, for
    // instance after a message box, does not save a second time.
    const bool first = m_firstActivation;
    m_firstActivation = false;
    // If this automatic save stops, for example because no heinum is chosen, the window stays open
    // and the user goes on with the buttons.
    if (!FasteignBreyta && s.gByggingarfulltrui && first) OKButton_Click();
}

// Here the names are those of FasteignLandnr, the property's own parcel, not the one in the
// session. A code above 0 means a choice was made, and the shared picker state is emptied
// afterwards so that it is not read twice.
void frmNyFasteign::cmdheiti_Click() {
    core::PickerState& p = core::pickers();
    p.gMarkreitur = lblheinum;
    core::callHook(core::propertyHooks().FyllaHeitiLandeignar, "FyllaHeitiLandeignar", FasteignLandnr);
    if (p.gValinnKodi > 0) {
        core::session().gHeinum = QString::number(p.gValinnKodi);
        p.gValinnKodi = 0;
        lblheiti->setCaption(p.gValinnTexti);
        p.gValinnTexti.clear();
        core::session().gFaerslaBreytt = -1;
    }
}

void frmNyFasteign::txtist120_KeyPress(int& KeyAscii) {
    if (KeyAscii == '?') {
        // Setting the key to 0 swallows the "?", so it opens the class picker without ending up in
        // the box.
        KeyAscii = 0;
        txtist120_DblClick();
        return;
    }
    m_typed = true;
}

// The picker is given the box as its target, and a choice is recognised by the text having
// changed. Equal text before and after means nothing was picked, and the box is left alone.
void frmNyFasteign::txtist120_DblClick() {
    m_typed = false;
    core::PickerState& p = core::pickers();
    p.gMarkreitur = txtist120;
    const QString adur = txtist120->Text();
    core::frmist120* picker = core::frmist120::instance();
    picker->setValidIst120(ist120Kodi(adur));
    picker->Show(1);
    const QString nyr = txtist120->Text();
    if (nyr == adur) return;
    vb::Steps steps(vb::report);
    steps.run([&] {
        // At this point the box holds the bare code, and the table's keys are "K" followed by it.
        // The name is added to the box only after the lookup; a run-time error in these steps goes
        // to vb::report.
        const core::Ist120Safn::Record n = core::ist120State().gIst120.Item(QStringLiteral("K") + nyr);
        txtist120->setText(nyr + u':' + p.gValinnTexti);
        txtflokkun->setText(n->birtheiti);
    });
}

// Returns true only for a class that is in the table and may be chosen. On success it also
// rewrites the box as "code:name", fills in the description and clears m_typed, so the same text
// is not checked again. On failure it changes nothing.
bool frmNyFasteign::athugaFlokkun() {
    QString kodi;
    if (!kodiSlegins(txtist120->Text(), kodi)) return false;
    const core::Ist120Safn::Record n = core::ist120State().gIst120.find(QStringLiteral("K") + kodi);
    if (!n) return false;
    bool ok = false;
    // With "3000" the first digit 3 equals 3000 / 1000 and the remainder is 0, so it is a group
    // and refused while leyfd is 0. "3100" leaves the remainder 100 and passes, and so does a code
    // that is not a number.
    const int tala = n->ist120.toInt(&ok);
    // A digit and "000" is a group code; only some groups may be chosen.
    if (ok && n->ist120.size() == 4 && n->ist120.at(0).digitValue() == tala / 1000 && tala % 1000 == 0 && n->leyfd == 0)
        return false;
    txtist120->setText(n->ist120 + u':' + n->Heiti);
    txtflokkun->setText(n->birtheiti);
    m_typed = false;
    return true;
}

// m_typed stays set after a refusal, and the emptied box fails the check again. The ways on are a
// valid class, the picker, which clears the flag, or the cancel button, which does not cause
// validation.
void frmNyFasteign::txtist120_Validate(bool& Cancel) {
    if (!m_typed) return;
    if (athugaFlokkun()) return;
    core::BirtaBodBox(QStringLiteral("Ólögleg flokkun"), 48);
    txtist120->setText(QString());
    // the emptied box cannot be left: the click that would leave it (Staðfesta saving no class) reaches nothing
    Cancel = true;
}

// Opens the list of origins, one to a line, only when there are at least two.
void frmNyFasteign::lbluppruni_Click() {
    if (!coUppruni || coUppruni->size() < 2) return;
    core::BirtaBodBox(coUppruni->join(QStringLiteral("\r\n")), 0, QStringLiteral("Uppruni"));
}

// The label turns blue only while a click on it would open something: it has to read "Sjá lista"
// and have several origins behind it.
void frmNyFasteign::lbluppruni_MouseMove() {
    if (lbluppruni->Caption() == u"Sjá lista" && coUppruni && coUppruni->size() > 1) setForeColor(lbluppruni, kBlar);
}

void frmNyFasteign::Form_MouseMove() { setForeColor(lbluppruni, vbcolor::ButtonText); }

// The class box shows "code:name", and only the code is sent; the description goes in its own
// field. For an existing property the first and the fourth field are the same, as vista takes the
// number from that Tag.
core::RequestText frmNyFasteign::faersla(const QString& fastnum) const {
    // the marking and the class are typed; the rest the program and the server fill
    return core::RequestText{core::raw(fastnum),
                             core::raw(FasteignLandnr),
                             core::raw(lblheinum->Caption()),
                             core::raw(lbluppruni->Tag()),
                             core::typed(txtmerking->Text()),
                             core::typed(ist120Kodi(txtist120->Text())),
                             core::typed(txtflokkun->Text()),
                             core::number(FasteignStada),
                             core::raw(QStringLiteral(" "))};
}

void frmNyFasteign::OKButton_Click() { vista(); }

// Finds the number, opens the transaction, records the origins of a new property, stores the
// property and commits. Each refusal by the server after the start rolls back before its message
// is shown, so no transaction stays open while the user reads it.
void frmNyFasteign::vista() {
    QString fastnum;
    if (FasteignBreyta) {
        fastnum = lbluppruni->Tag();
    } else {
        // A new property cannot be saved without a heinum. This is tested before a number is asked
        // for, so none is fetched for a save that cannot go through.
        if (lblheinum->Caption().isEmpty()) {
            core::BirtaBodBox(QStringLiteral("Það verður að velja staðgreini (heiti) á fasteignina"), 16);
            cmdheiti->setFocus();
            return;
        }
        fastnum = core::FaNyttFasteignanumer(FasteignLandnr);
    }
    // No number, or "0": nothing to save under.
    if (fastnum == u"0" || vb::Trim(fastnum).isEmpty()) return;
    if (!core::ByrjaVinnslu(1)) return;   // the window stays open: the user may try again
    // An empty marking is sent as three blanks; the box itself is changed, so they remain there if
    // the save fails.
    if (txtmerking->Text().isEmpty()) txtmerking->setText(QStringLiteral("   "));
    const core::Session& s = core::session();
    if (!FasteignBreyta) {
        QString uppruni;
        // The origins go in the same form as in skrifaUppruna, each key followed by "#"; with no
        // list the text is empty.
        for (const QString& n : coUppruni.value_or(QStringList())) uppruni += n + u'#';
        // A failure to write the origins rolls back and ends the program, unlike the refusals
        // below, which leave the window open for another try.
        if (!core::skrifalangan(core::RequestText::bare({core::raw(uppruni)}))) {
            core::AfturkallaVinnslu();
            core::endProgram();
        }
        // Request 842 ties the origins just written to the new number, so it has to come after
        // them and before the property is stored.
        if (core::SendaBeidni(842, nyfTexti(fastnum), 0) != 0) {
            // The code is copied before the rollback, so the message shows the refused request's
            // code whatever the rollback leaves in gSvarhaus.
            const QString kodi = s.gSvarhaus.Skilakodi;
            core::AfturkallaVinnslu();
            core::BirtaBodBox(QStringLiteral("Tókst ekki að skrá uppruna fasteignar, fasteign ekki stofnuð. ") + kodi, 0);
            return;
        }
    }
    // New and changed properties go through the same request; a refusal also undoes the origins
    // recorded above, as they belong to the same transaction.
    if (core::SendaBeidni(541, faersla(fastnum), 0) != 0) {
        const QString kodi = s.gSvarhaus.Skilakodi;
        core::AfturkallaVinnslu();
        core::BirtaBodBox(QStringLiteral("Tókst ekki að breyta/búa til fasteign ") + kodi, 0);
        return;
    }
    // a refused commit was rolled back and said so: the window keeps the user's edits
    if (core::LjukaVinnslu(1)) Unload();
}

void frmNyFasteign::CancelButton_Click() { Unload(); }

}  // namespace properties
