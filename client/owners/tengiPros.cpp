/*
 * Takes two percentages for the link between a unit and a property and stores them on the server.
 * The link itself is named by the session's key fields, which have to be set before the dialog is
 * used. BreytaCMD_Click hands the typed texts to SkraTengiprosentur, which sends them as one
 * fixed-width text and reports the outcome. Only after a success are the figures copied to the
 * LodUppgjor grid, if that window is loaded, and the dialog closed.
 */
#include "tengiPros.h"

#include "LodUppgjor.h"
#include "formroutines.h"
#include "openedwindow.h"
#include "fpedit.h"
#include "recordwindows.h"
#include "session.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "twips.h"
#include "vbcompat.h"
#include "vbcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace owners {

using namespace adapters;

namespace {

constexpr int kStorePercentages = 578;
constexpr int kPercentWidth = 8;

// Both fields accept 0 to 100 and start at 0, shown with four decimals after a comma.
FpDoubleSingle* prosenta(QWidget* on, const char* name) {
    auto* f = named(new FpDoubleSingle(on), QString::fromUtf8(name));
    f->setMinValue(0);
    f->setMaxValue(100);
    f->setDisplayFormat(QStringLiteral("0,0000"));
    f->setValue(0);
    return f;
}

}  // namespace

tengiPros* tengiPros::instance() { return globalForm<tengiPros>().get(); }
tengiPros* tengiPros::ifLoaded() { return globalForm<tengiPros>().ifLoaded(); }

tengiPros::tengiPros(QWidget* parent) : VbForm(QStringLiteral("tengiPros"), parent) {
    setCaption(QStringLiteral("Breyta prósentum"));
    MhlLabel = named(new VbLabel(QStringLiteral("Mhl."), this), QStringLiteral("MhlLabel"));
    Label4 = named(new VbLabel(QStringLiteral("Matsnr."), this), QStringLiteral("Label4"));
    mheinText = named(new VbLabel(this), QStringLiteral("mheinText"));
    fnumText = named(new VbLabel(this), QStringLiteral("fnumText"));
    Label1 = named(new VbLabel(QStringLiteral("Matsprósenta"), this), QStringLiteral("Label1"));
    Label2 = named(new VbLabel(QStringLiteral("Flatarmálsprósenta"), this), QStringLiteral("Label2"));
    Mapros = prosenta(this, "Mapros");
    FlPros = prosenta(this, "FlPros");
    BreytaCMD = named(new VbButton(QStringLiteral("B&reyta"), this), QStringLiteral("BreytaCMD"));
    HaettaCMD = named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("HaettaCMD"));
    HaettaCMD->setCancel(true);

    auto* g = new QGridLayout(this);
    g->addWidget(MhlLabel, 0, 0);
    g->addWidget(mheinText, 0, 1);
    g->addWidget(Label4, 0, 2);
    g->addWidget(fnumText, 0, 3);
    g->addWidget(Label1, 1, 0, 1, 2);
    g->addWidget(Mapros, 1, 2, 1, 2);
    g->addWidget(Label2, 2, 0, 1, 2);
    g->addWidget(FlPros, 2, 2, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BreytaCMD);
    buttons->addWidget(HaettaCMD);
    g->addLayout(buttons, 3, 0, 1, 4);
    resize(twipsToPixels(4200, this), twipsToPixels(2200, this));
    setTabIndex(Mapros, 0);
    setTabIndex(FlPros, 1);
    setTabIndex(BreytaCMD, 2);
    setTabIndex(HaettaCMD, 3);

    connect(BreytaCMD, &VbButton::Click, this, &tengiPros::BreytaCMD_Click);
    connect(HaettaCMD, &VbButton::Click, this, &tengiPros::HaettaCMD_Click);
    connect(Mapros, &EditBase::GotFocus, this, &tengiPros::Mapros_GotFocus);
    connect(Mapros, &EditBase::KeyPress, this, &tengiPros::Mapros_KeyPress);
    connect(FlPros, &EditBase::KeyPress, this, &tengiPros::FlPros_KeyPress);
}

void tengiPros::Form_Load() { core::MidjaForm(this); }
void tengiPros::Form_Activate() { core::SynaForm(this); }

// Losing the activation closes the dialog, except while BreytaCMD_Click is storing: the message
// shown then may take the activation.
void tengiPros::Form_Deactivate() {
    if (m_opened == 0) Unload();
}

// Selects the whole text, so that typing replaces the old figure.
void tengiPros::Mapros_GotFocus() {
    Mapros->setSelStart(0);
    Mapros->setSelLength(static_cast<int>(Mapros->Text().size()));
}

// Enter moves on to the next field, and from FlPros to the button. Setting KeyAscii to 0 swallows
// the key.
void tengiPros::Mapros_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    FlPros->setFocus();
}

void tengiPros::FlPros_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    BreytaCMD->setFocus();
}

void tengiPros::BreytaCMD_Click() {
    bool stored = false;
    {
        OpenedWindow opened(m_opened);
        stored = SkraTengiprosentur(Mapros->Text(), FlPros->Text());
    }
    if (!stored) return;
    if (LodUppgjor* uppgjor = LodUppgjor::ifLoaded()) {
        SpreadGrid* g = uppgjor->LodSpread;
        // The figures go to the grid's current row, so that row has to be the link the session's
        // keys name; nothing here compares them.
        const int row = g->Row();
        g->SetText(3, row, core::SetjaKommu(Mapros->Text()));
        g->SetText(4, row, QStringLiteral("  H"));
        g->SetText(5, row, core::SetjaKommu(FlPros->Text()));
    }
    Unload();
}

void tengiPros::HaettaCMD_Click() { Unload(); }

// The key fields are joined as they stand, only the parcel number is trimmed, and each percentage
// is padded on the left to 8 characters: "12,5" becomes four blanks and "12,5". A longer text is
// not cut and would push what follows out of place.
QString tengiprosentutexti(const QString& matspros, const QString& flatarmalspros) {
    const core::Session& s = core::session();
    return vb::Trim(s.gLandnr) + s.gMatshlutanr + s.gHaedarnr + s.gEiningarnr + s.gEignarlykill +
           matspros.rightJustified(kPercentWidth, u' ') + flatarmalspros.rightJustified(kPercentWidth, u' ');
}

bool SkraTengiprosentur(const QString& matspros, const QString& flatarmalspros) {
    const QString texti = tengiprosentutexti(matspros, flatarmalspros);
    // the connector takes the trimmed length, so blanks at the end never go out
    const int svar = structures::sendaBeint(
        kStorePercentages, core::RequestText::bare({core::raw(texti.left(vb::Trim(texti).size()))}), true, 64);
    // A failed transport returns without a message from here; an error answer from the server
    // shows message 105.
    if (svar == structures::kTransportFailed) return false;
    if (svar != 0) {
        core::SynaSkilabod(105);
        return false;
    }
    core::SynaSkilabod(106);
    return true;
}

}  // namespace owners
