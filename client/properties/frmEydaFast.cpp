/*
 * Collects a reason from the user and sends it with a request that either deletes assessment units
 * or records why new ones were formed. stilla puts the dialog into one of its modes by showing and
 * hiding three frames, and butSkyrr_Click later reads the mode back from which frames are visible.
 * Both paths build their reason through reasonPart, which reports what is missing and returns an
 * empty request text to stop them. The parcel key travels in the Tag of the land number field,
 * while the field itself shows the readable number.
 */
#include "frmEydaFast.h"

#include "FastMynd.h"
#include "afhendingarkrokar.h"
#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "krokar.h"
#include "messageservice.h"
#include "propertyhooks.h"
#include "requesttext.h"
#include "session.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "vbcompat.h"
#include "vbcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace properties {

using namespace adapters;

namespace {

constexpr int kDelete = 592;
constexpr int kNewReason = 595;
// The reply to a deletion when the unit is a main unit that still has sub-units. It gets its own
// message, and other failures share message 105.
constexpr long kHasSubUnits = 99;
// Shared by both reason lists, the building of the option buttons and the search for the chosen
// one. A list of another length needs more than this number changed.
constexpr int kReasons = 6;

// The index is the code sent to the server. Codes 0 to 2 explain themselves by their caption, and
// from 3 on (merged, moved, other) eyda demands a typed detail.
const char* const kDeleteReasons[kReasons] = {"Rifin", "Eyðilögð í bruna", "Eyðilögð í náttúruhamförum",
                                              "Sameinuð annarri eign", "Flutt á aðra lóð", "Annað"};
// Here the detail is demanded from code 4 on, so a changed division (code 3) still goes out with
// its caption alone.
const char* const kNewReasons[kReasons] = {"Nýbygging", "Viðbygging", "Ofanábygging", "Breytt skipting",
                                           "Flutt af annarri lóð", "Annað"};

// Begins with a blank because it is joined straight onto the word for the unit or onto the unit's
// number.
const QString kSubUnitsTail =
    QStringLiteral(" er aðaleining með undireignum. Aftengið eða eyðið undireignum fyrst!");

FpMask* maskField(QWidget* on, const char* name, const QString& mask, const QString& tip) {
    auto* f = named(new FpMask(on, mask), QString::fromUtf8(name));
    setToolTipText(f, tip);
    return f;
}

FpText* textField(QWidget* on, const char* name, const QString& tip) {
    auto* f = named(new FpText(on), QString::fromUtf8(name));
    setToolTipText(f, tip);
    return f;
}

// Six option buttons in a column of the frame, the detail field under them.
void reasonFrame(VbFrame* frame, ControlArray<VbOption>& options, const char* name, const char* const* captions,
                 FpEdit* detail) {
    auto* v = new QVBoxLayout(frame);
    for (int i = 0; i < kReasons; ++i) {
        auto* o = named(new VbOption(QString::fromUtf8(captions[i]), frame), QString::fromUtf8(name));
        // The array index equals the reason code, and chosen and reasonPart rely on that. The
        // buttons share one name and differ only by this index.
        options.add(o, i);
        v->addWidget(o);
    }
    v->addWidget(new VbLabel(QStringLiteral("Nánari skýring"), frame));
    // The detail field is created by the caller, with this frame as its parent. Here it is only
    // placed under the buttons.
    v->addWidget(detail);
}

// The index of the first option that is set, or -1 when none is. Indexes not in the array are
// passed over.
int chosen(const ControlArray<VbOption>& options) {
    for (int i = 0; i < kReasons; ++i)
        if (options.exists(i) && options(i)->Value()) return i;
    return -1;
}

// The fields code and text of the chosen reason: the caption below `detailFrom`, the typed detail from it
// on. Empty after telling the user what is missing.
core::RequestText reasonPart(const ControlArray<VbOption>& options, int detailFrom, const FpEdit* detailField) {
    const int code = chosen(options);
    // cleaned, then trimmed: a ';' at either end leaves no blank behind
    const core::Field detail = core::typed(vb::Trim(core::typed(detailField->Text()).text()));
    // With nothing chosen the code is -1, which is below either limit, so the user is told about
    // the missing reason and not about a missing detail.
    if (code >= detailFrom && detail.text().isEmpty()) {
        adapters::messages().beep();
        core::BirtaBodBox(QStringLiteral("Vantar nánari skýringu"), 0);
        return {};
    }
    if (code < 0) {
        core::BirtaBodBox(QStringLiteral("Vantar ástæðu"), 0);
        return {};
    }
    // For a deletion with option 1 this gives 1 and that option's caption, and with option 4 it
    // gives 4 and the typed detail. A detail typed under a code below the limit is not sent.
    return {core::number(code), code < detailFrom ? core::raw(vb::Trim(options(code)->Caption())) : detail};
}

// The unit's key: the parcel its opener set, and the masked number's digits alone (the server keys the
// unit without the hyphen).
core::RequestText unitKey(const FpMask* parcel, const FpMask* number) {
    // The Tag and not the text of the parcel field, since the text is the number as shown to the
    // user. stilla must have set the Tag before a request is built.
    return {core::raw(vb::Trim(tagOf(parcel))), core::raw(vb::Trim(number->Value()))};
}

}  // namespace

frmEydaFast* frmEydaFast::instance() { return globalForm<frmEydaFast>().get(); }
frmEydaFast* frmEydaFast::ifLoaded() { return globalForm<frmEydaFast>().ifLoaded(); }

frmEydaFast::frmEydaFast(QWidget* parent) : VbForm(QStringLiteral("frmEydaFast"), parent) {
    setCaption(QStringLiteral("Eyða matseiningu"));

    Frame2 = named(new VbFrame(QStringLiteral("Fasteign"), this), QStringLiteral("Frame2"));
    // a shown land number may begin with a digit as well as a letter
    txtMLandnr = maskField(Frame2, "txtMLandnr", QStringLiteral("&999999"), QStringLiteral("Landnúmer lóðar"));
    txtMSveitarf = textField(Frame2, "txtMSveitarf", QStringLiteral("Sveitarfélag sem matseining er í "));
    txtMNotTexti = textField(Frame2, "txtMNotTexti", QStringLiteral("Notkunartexti matseiningar"));
    txtPEpilog = maskField(Frame2, "txtPEpilog", QStringLiteral("&& &&-&&"), QStringLiteral("Aukaheiti matseiningar"));
    txtPHeiti = textField(Frame2, "txtPHeiti", QStringLiteral("Heiti matseiningar"));
    txtPFnum = maskField(Frame2, "txtPFnum", QStringLiteral("999-9999"), QStringLiteral("Númer matseiningar"));
    auto* g = new QGridLayout(Frame2);
    const QList<QPair<const char*, FpEdit*>> fields = {
        {"Landeign :", txtMLandnr}, {"Sveitarf :", txtMSveitarf}, {"Notkun :", txtMNotTexti},
        {"Heiti :", txtPHeiti},     {"Epilog :", txtPEpilog},     {"Matsnr :", txtPFnum}};
    for (int i = 0; i < fields.size(); ++i) {
        g->addWidget(new VbLabel(QString::fromUtf8(fields[i].first), Frame2), i / 2, (i % 2) * 2);
        g->addWidget(fields[i].second, i / 2, (i % 2) * 2 + 1);
    }

    fraEyda = named(new VbFrame(QStringLiteral("Ástæða fyrir eyðingu"), this), QStringLiteral("fraEyda"));
    txtPAnnad = textField(fraEyda, "txtPAnnad",
                          QStringLiteral("Nánari skýring á eyðingu matseiningar.  Þarf að gefa skýringu við, "
                                         "sameiningu eignar þ.e. sameinuð hvaða eign, flutningi eignar þ.e. flutt "
                                         "hvert, og annað."));
    reasonFrame(fraEyda, Option1, "Option1", kDeleteReasons, txtPAnnad);

    fraStofna = named(new VbFrame(QStringLiteral("Ástæður fyrir myndun nýrra fasteignar"), this),
                      QStringLiteral("fraStofna"));
    txtMNanar = textField(fraStofna, "txtMNanar",
                          QStringLiteral("Nánari skýring s.s. frá hvað lóð matseining er flutt."));
    reasonFrame(fraStofna, Option2, "Option2", kNewReasons, txtMNanar);

    fraeydamatseiningum = named(new VbFrame(QStringLiteral("Eyða matseiningum"), this),
                                QStringLiteral("fraeydamatseiningum"));
    Eydaspredd = named(new SpreadGrid(fraeydamatseiningum), QStringLiteral("Eydaspredd"));
    Eydaspredd->setMaxCols(3);
    Eydaspredd->setMaxRows(1);
    core::SnidaReit(Eydaspredd, QStringLiteral("Matseiningnr."), 1, 12);
    core::SnidaReit(Eydaspredd, QStringLiteral("Staðsetning"), 2, 24);
    core::SnidaReit(Eydaspredd, QStringLiteral("Notkun"), 3, 20);
    (new QVBoxLayout(fraeydamatseiningum))->addWidget(Eydaspredd);

    butSkyrr = named(new VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("butSkyrr"));
    setToolTipText(butSkyrr, QStringLiteral("Staðfesta breytingar"));

    auto* reasons = new QHBoxLayout;
    reasons->addWidget(fraEyda);
    reasons->addWidget(fraStofna);
    reasons->addWidget(fraeydamatseiningum, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Frame2);
    v->addLayout(reasons, 1);
    v->addWidget(butSkyrr, 0, Qt::AlignRight);
    // A new dialog starts out ready to delete a single unit. The Obreytt mode of stilla changes no
    // frames, so on a fresh window it leaves this state standing.
    adapters::setVisible(fraStofna, false);
    adapters::setVisible(fraeydamatseiningum, false);
    resize(640, 420);

    connect(butSkyrr, &VbButton::Click, this, &frmEydaFast::butSkyrr_Click);
    connect(txtPAnnad, &EditBase::KeyPress, this, &frmEydaFast::txtPAnnad_KeyPress);
    connect(txtMNanar, &EditBase::KeyPress, this, &frmEydaFast::txtMNanar_KeyPress);
}

void frmEydaFast::Form_Load() { core::MidjaForm(this); }
void frmEydaFast::Form_Activate() { core::SynaForm(this); }

// Enter moves on to the confirm button without pressing it. Setting the key to 0 swallows it, so
// the edit field does not handle it as well.
void frmEydaFast::txtPAnnad_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    butSkyrr->setFocus();
}

void frmEydaFast::txtMNanar_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    butSkyrr->setFocus();
}

// The window is a shared instance and may still be in the mode of an earlier opener, so each mode
// that changes the frames sets all three of them. The fields are filled the same way in every
// mode.
void frmEydaFast::stilla(const core::EydaFastUppsetning& u) {
    using Hamur = core::EydaFastUppsetning::Hamur;
    txtPFnum->setText(u.txtPFnum);
    txtPEpilog->setText(u.txtPEpilog);
    txtPHeiti->setText(u.txtPHeiti);
    txtMNotTexti->setText(u.txtMNotTexti);
    txtMSveitarf->setText(u.txtMSveitarf);
    txtMLandnr->setText(u.txtMLandnr);
    // The key that unitKey sends and that stofna hands to the validation run.
    setTagOf(txtMLandnr, u.txtMLandnrTag);
    const QString caption = core::eydaFastCaption(u.hamur);
    // A mode without a caption of its own keeps the one the window has.
    if (!caption.isEmpty()) setCaption(caption);
    switch (u.hamur) {
    case Hamur::Obreytt: break;
    case Hamur::Eyda:
        adapters::setVisible(fraEyda, true);
        adapters::setVisible(fraStofna, false);
        adapters::setVisible(fraeydamatseiningum, false);
        // Preselects the first reason, so confirming at once is valid and sends code 0. When
        // several units are to be deleted nothing is preselected here.
        Option1(0)->setValue(true);
        Option1(0)->setFocus();
        break;
    case Hamur::Stofna:
        adapters::setVisible(fraStofna, true);
        adapters::setVisible(fraEyda, false);
        adapters::setVisible(fraeydamatseiningum, false);
        Option2(0)->setValue(true);
        break;
    case Hamur::EydaMorgum: {
        adapters::setVisible(fraEyda, true);
        adapters::setVisible(fraeydamatseiningum, true);
        // Brings the list of units in front of its sibling controls.
        fraeydamatseiningum->ZOrder(0);
        adapters::setVisible(fraStofna, false);
        core::HreinsaToflu(Eydaspredd);
        // One row more than there are units, so the last row stays blank. The loop in eyda depends
        // on this and stops before the last row: three units give four rows, of which rows 1 to 3
        // are sent.
        Eydaspredd->setMaxRows(static_cast<int>(u.linur.size()) + 1);
        int row = 1;
        for (const core::EydaFastUppsetning::Lina& l : u.linur) {
            Eydaspredd->SetText(1, row, l.fnum);
            Eydaspredd->SetText(2, row, l.stadsetning);
            Eydaspredd->SetText(3, row, l.notkun);
            ++row;
        }
        break;
    }
    }
}

// The frame for deletion is visible in both deletion modes, so its visibility alone decides
// between deleting and recording new units.
void frmEydaFast::butSkyrr_Click() {
    if (adapters::Visible(fraEyda)) eyda();
    else stofna();
}

// The reason is taken once and used for each unit sent. Without a valid one nothing is deleted and
// the dialog stays open.
void frmEydaFast::eyda() {
    const core::RequestText reason = reasonPart(Option1, 3, txtPAnnad);
    if (reason.isEmpty()) return;
    // Without the list of units the dialog deletes the one unit described by its fields.
    if (!adapters::Visible(fraeydamatseiningum)) {
        const core::RequestText text = unitKey(txtMLandnr, txtPFnum).add(reason);
        const int svar = core::SendaBeidni(kDelete, text, 0);
        if (svar == 0) {
            core::SetjaStodu(QStringLiteral("Fasteign var eytt"));
            // The property card, if one is open, is closed together with the dialog once the
            // deletion has gone through. On a refusal both stay open.
            if (FastMynd* card = FastMynd::ifLoaded()) card->Unload();
            Unload();
        } else if (svar == kHasSubUnits) {
            core::BirtaBodBox(QStringLiteral("Matseining") + kSubUnitsTail, 0);
        } else {
            core::SynaSkilabod(105);
        }
        return;
    }
    // In this mode the parcel comes from the session and not from the Tag of the land number
    // field.
    const QString landnr = core::session().gLandeignarlykill;
    for (int row = 1; row < Eydaspredd->MaxRows(); ++row) {
        const QString unit = vb::Trim(Eydaspredd->GetText(1, row));
        // the units listed are the server's
        const int svar = core::SendaBeidni(kDelete, core::RequestText{core::raw(landnr), core::raw(unit)}.add(reason), 0);
        // Each unit is a request of its own, and the first refusal ends the loop. With three units
        // and the second refused, the first is deleted and the third is not sent. The dialog
        // closes in either case.
        if (svar == 0) {
            core::SetjaStodu(QStringLiteral("Matseiningu var eytt"));
            continue;
        }
        if (svar == kHasSubUnits) core::BirtaBodBox(QStringLiteral("Matseining ") + unit + kSubUnitsTail, 0);
        else core::SynaSkilabod(105);
        break;
    }
    Unload();
}

// The counterpart of eyda for newly formed units. A refusal shows message 105 and keeps the dialog
// open with the reason still in it.
void frmEydaFast::stofna() {
    const core::RequestText reason = reasonPart(Option2, 4, txtMNanar);
    if (reason.isEmpty()) return;
    // The "N" stands between the unit's key and the reason, so the fields run: parcel, unit
    // number, "N", reason code, reason text.
    const core::RequestText text = unitKey(txtMLandnr, txtPFnum) << core::raw(QStringLiteral("N"));
    if (core::SendaBeidni(kNewReason, core::RequestText(text).add(reason), 0) != 0) {
        core::SynaSkilabod(105);
        return;
    }
    // the new units' parcel goes through the validation run before the dialog goes
    core::callHook(core::deliveryHooks().Villuleit, "Villuleit", tagOf(txtMLandnr), txtMLandnr->Text());
    Unload();
}

void synaEydaFast(const core::EydaFastUppsetning& u) {
    frmEydaFast* f = frmEydaFast::instance();
    // Set up before it is shown, so that the window appears in the mode asked for. With a modal
    // Show a call placed after it would come too late.
    f->stilla(u);
    f->Show(u.modal ? 1 : 0);
}

}  // namespace properties
