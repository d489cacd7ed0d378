/*
 * Shows a window that asks why new assessment units are formed and hands the answer to frmNyRein.
 * The constructor builds six options, a text field and two buttons. Staðfesta checks the choice
 * and the text in butSkyrr_Click, stores the pair in gSkyring of the loaded frmNyRein and unloads
 * the window; Til baka unloads it and stores nothing.
 */
#include "frmskyring.h"

#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmNyRein.h"
#include "messageservice.h"
#include "recordwindows.h"
#include "requesttext.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vbcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace registration {

using namespace adapters;

frmskyring* frmskyring::instance() { return globalForm<frmskyring>().get(); }
frmskyring* frmskyring::ifLoaded() { return globalForm<frmskyring>().ifLoaded(); }

frmskyring::frmskyring(QWidget* parent) : VbForm(QStringLiteral("frmskyring"), parent) {
    setCaption(QStringLiteral("mynda matseiningu"));
    fraStofna = named(new VbFrame(this), QStringLiteral("fraStofna"));
    fraStofna->setCaption(QStringLiteral("Ástæður fyrir myndun nýrra matseininga"));
    auto* options = new QVBoxLayout(fraStofna);
    const char* reasons[] = {"Nýbygging", "Viðbygging", "Ofanábygging", "Breytt skipting", "Flutt af annarri lóð",
                             "Annað"};
    // The loop index becomes the option's index and later the number sent as the reason, so the
    // order of the captions is part of the data. butSkyrr_Click also relies on 4 and 5 being the
    // two that need text.
    for (int i = 0; i < 6; ++i) {
        auto* o = named(new VbOption(QString::fromUtf8(reasons[i]), fraStofna), QStringLiteral("Option2"));
        Option2.add(o, i);
        options->addWidget(o);
    }
    Label8 = named(new VbLabel(QStringLiteral("Nánari skýring"), this), QStringLiteral("Label8"));
    txtMNanar = named(new FpText(this), QStringLiteral("txtMNanar"));
    txtMNanar->setMaxLength(28);
    txtMNanar->setToolTip(QStringLiteral("Nánari skýring s.s. frá hvað lóð matseining er flutt."));
    labNotkun = named(new VbLabel(this), QStringLiteral("labNotkun"));
    auto* back = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("butSkyrr"));
    back->setToolTip(QStringLiteral("Loka mynd"));
    auto* ok = named(new VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("butSkyrr"));
    ok->setToolTip(QStringLiteral("Staðfesta breytingar"));
    butSkyrr.add(back, 0);
    butSkyrr.add(ok, 1);
    // Both buttons carry the same name and are told apart by index alone: 0 goes back, 1 confirms.
    // The index is captured by value because the click comes long after this call has ended.
    butSkyrr.wire([this](VbButton* b, int index) {
        connect(b, &VbButton::Click, this, [this, index] { butSkyrr_Click(index); });
    });
    connect(txtMNanar, &EditBase::KeyPress, this, &frmskyring::txtMNanar_KeyPress);

    auto* v = new QVBoxLayout(this);
    v->addWidget(fraStofna);
    auto* text = new QHBoxLayout;
    text->addWidget(Label8);
    text->addWidget(txtMNanar, 1);
    v->addLayout(text);
    v->addWidget(labNotkun);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(back);
    v->addLayout(buttons);
}

void frmskyring::Form_Load() { core::MidjaForm(this); }
void frmskyring::Form_Activate() { core::SynaForm(this); }

void frmskyring::butSkyrr_Click(int Index) {
    if (Index == 0) {
        Unload();
        return;
    }
    const QString explanation = vb::Trim(txtMNanar->Text());
    const bool needsText = Option2(4)->Value() || Option2(5)->Value();
    if (needsText && explanation.isEmpty()) {
        messages().beep();
        core::BirtaBodBox(QStringLiteral("Vantar nánari skýringu"));
        return;
    }
    int chosen = -1;
    // Stays at -1 when no option is set, which the next test turns into a message.
    for (int i = 0; i <= 5; ++i)
        if (Option2(i)->Value()) chosen = i;
    if (chosen < 0) {
        core::BirtaBodBox(QStringLiteral("Vantar ástæðu"));
        return;
    }
    // the first four reasons are the options' own captions; the others are the typed explanation
    const core::Field reason = chosen <= 3 ? core::raw(vb::Trim(Option2(chosen)->Caption())) : core::typed(explanation);
    // Option 0 gives 0 and "Nýbygging", whatever was typed; option 5 gives 5 and the trimmed text.
    // With frmNyRein not loaded the answer goes nowhere and the window closes just the same.
    if (frmNyRein* f = frmNyRein::ifLoaded()) f->gSkyring = core::RequestText{core::number(chosen), reason};
    Unload();
}

void frmskyring::txtMNanar_KeyPress(int& KeyAscii) {
    // 13 is Enter; other keys pass through untouched.
    if (KeyAscii != 13) return;
    QWidget* back = butSkyrr(0);
    structures::gefaFokus(back->isEnabled() && back->isVisible() ? back : butSkyrr(1));
}

}  // namespace registration
