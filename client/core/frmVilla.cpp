#include "frmVilla.h"

#include "directprinter.h"
#include "formroutines.h"
#include "keyedlistview.h"
#include "prentalista.h"
#include "samanburdur.h"
#include "uppflettingar.h"
#include "vbcontrols.h"
#include "vinnugluggar.h"

#include <QHeaderView>
#include <QPointer>

namespace core {
namespace {

struct ButtonDesign {
    int index;
    const char* caption;
    int left;
    int width;
    int height;
    bool visible;
};
// The two confirm buttons lie over each other at the left; the opener shows the one it allows.
constexpr ButtonDesign kButtons[] = {
    {2, "&Staðfesta í vistrel", 90, 4080, 645, false},
    {5, "&Staðfesta til sýslumanns", 150, 4080, 645, false},
    {4, "Samanb.stofnhl..", 4260, 1440, 345, true},
    {1, "&Prenta", 6780, 1020, 345, true},
    {0, "Til &baka", 7815, 1020, 345, true},
};
constexpr int kButtonBottom = 5505;

bool usable(QWidget* w) { return w && adapters::Visible(w) && adapters::Enabled(w); }

// The first printer font whose name begins "Courier"; none leaves the font as it is.
void chooseCourier() {
    adapters::DirectPrinter& p = adapters::Printer();
    for (int i = 0; i < p.FontCount(); ++i)
        if (p.Fonts(i).startsWith(QLatin1String("Courier"))) {
            p.setFontName(p.Fonts(i));
            break;
        }
}

}  // namespace

StillaAfhendaMyndFn& StillaAfhendaMyndHook() {
    static StillaAfhendaMyndFn hook;
    return hook;
}

frmVilla* villulisti() { return adapters::globalForm<frmVilla>().get(); }
bool villulistiLoaded() { return adapters::globalForm<frmVilla>().isLoaded(); }

frmVilla::frmVilla(QWidget* parent) : adapters::VbForm(QStringLiteral("frmVilla"), parent) {
    setCaption(QStringLiteral("Villulisti"));
    setTag(QString::fromLatin1(kWorkWindowTag));
    lbLandnr = adapters::named(new adapters::VbLabel(this), QStringLiteral("lbLandnr"));
    adapters::Move(lbLandnr, 120, 120, 8700, 285);
    QFont bold = lbLandnr->font();
    bold.setBold(true);
    lbLandnr->setFont(bold);

    Frame1 = adapters::named(new adapters::VbFrame(QStringLiteral("Villur í villuleit"), this), QStringLiteral("Frame1"));
    adapters::Move(Frame1, 90, 480, 8745, 4260);
    Lstvilla = adapters::named(new adapters::KeyedListView(Frame1), QStringLiteral("Lstvilla"));
    adapters::Move(Lstvilla, 120, 270, 8505, 3870);
    // One column of whole lines: a long finding scrolls rather than being cut short.
    Lstvilla->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    for (const ButtonDesign& d : kButtons) {
        auto* b = adapters::named(new adapters::VbButton(QString::fromUtf8(d.caption), this), QStringLiteral("butBod"));
        adapters::Move(b, d.left, kButtonBottom - d.height, d.width, d.height);
        adapters::setVisible(b, d.visible);
        butBod.add(b, d.index);
    }
    butBod(0)->setCancel(true);
    butBod.wire([this](adapters::VbButton* b, int index) {
        connect(b, &adapters::VbButton::Click, this, [this, index] { butBod_Click(index); });
    });
    adapters::setWidth(this, 9030);
    adapters::setHeight(this, 6090);
}

void frmVilla::Form_Load() { MidjaForm(this); }

void frmVilla::Form_Activate() {
    SynaForm(this);
    if (usable(butBod(2))) butBod(2)->setFocus();
    else if (usable(butBod(0))) butBod(0)->setFocus();
}

void frmVilla::butBod_Click(int Index) {
    repaint();
    switch (Index) {
    case 0: Unload(); break;
    case 1:
        chooseCourier();
        PrentaLista(Lstvilla, QStringLiteral("Villur og athugasemdir"));
        break;
    case 2: confirm(3); break;
    case 4: BeraSamanEignir(lbLandnr->Tag()); break;
    case 5: confirm(1); break;
    default: break;
    }
}

void frmVilla::confirm(int hamur) {
    const QString key = lbLandnr->Tag();
    const QString heiti = FaHeitiSveitarfelags(key, QStringLiteral("L"));
    const QString lysing = SaekjaLysingu(key);
    // A confirmation in the register unloads this window while the delivery window is shown; its
    // modal loop then deletes it before the call returns.
    QPointer<frmVilla> self(this);
    if (StillaAfhendaMyndHook()) StillaAfhendaMyndHook()(key, lysing, heiti, hamur, Caption().left(7));
    if (self) Unload();
}

}  // namespace core
