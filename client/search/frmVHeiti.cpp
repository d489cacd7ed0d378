/*
 * Lists the address names that match a typed street and leads from a chosen name to its parcels.
 * One set of controls and handlers serves two windows, and m_picker decides where they differ: at
 * closing and at choosing. A search empties the grid and fills it from the typed text,
 * Command2_Click asks for more from a key made out of the last listed name, and VeljaCMD_Click
 * takes the number in the grid's fifth column to fill a parcel list.
 */
#include "frmVHeiti.h"
#include "requesttext.h"

#include "toflur.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmLeit.h"
#include "frmVLand.h"
#include "frmVLand2.h"
#include "landeignalisti.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vinnugluggar.h"

namespace search {
namespace {

constexpr int kEnter = 13;
constexpr int kF5 = 116;
constexpr int kNafnaleit = 646;

}  // namespace

// Splits at the first blank, so "Aðalgata 12" gives "Aðalgata " and 12 and comes back as
// "Aðalgata", two blanks and 13. The second blank comes from gata keeping its own. With "Stóra
// gata 5" the rest is "gata 5", which is no number and returns unchanged behind the two blanks.
QString naestaUpphafslykil(const QString& heiti) {
    const qsizetype p = heiti.indexOf(u' ');
    if (p < 0) return heiti;
    const QString gata = heiti.left(p + 1);
    QString numer = heiti.mid(p).trimmed();
    bool ok = false;
    const qint32 n = numer.toInt(&ok);
    // a number too large for a whole number is sent without the increment
    if (ok && n < std::numeric_limits<qint32>::max()) numer = QString::number(n + 1);
    return gata + u' ' + numer;
}

frmVHeiti* frmVHeiti::instance() { return adapters::globalForm<frmVHeiti>().get(); }
frmVHeiti2* frmVHeiti2::instance() { return adapters::globalForm<frmVHeiti2>().get(); }

// Only the plain list becomes an MDI child; the picker's constructor leaves that out because it is
// shown modally.
frmVHeiti::frmVHeiti(QWidget* parent) : frmVHeiti(QStringLiteral("frmVHeiti"), false, parent) { setMdiChild(true); }
frmVHeiti2::frmVHeiti2(QWidget* parent) : frmVHeiti(QStringLiteral("frmVHeiti2"), true, parent) {}

frmVHeiti::frmVHeiti(const QString& name, bool picker, QWidget* parent)
    : adapters::VbForm(name, parent), m_picker(picker) {
    build();
}

void frmVHeiti::build() {
    setCaption(QStringLiteral("Heiti fasteigna"));
    setTag(QStringLiteral("g"));
    setKeyPreview(true);
    Frame1 = adapters::named(new adapters::VbFrame(this), QStringLiteral("Frame1"));
    Frame1->setTitle(QStringLiteral("Leita eftir"));
    txtHeiti = adapters::named(new adapters::FpText(Frame1), QStringLiteral("txtHeiti"));
    butNyttVal = adapters::named(new adapters::VbButton(QStringLiteral("Nýtt val"), Frame1), QStringLiteral("butNyttVal"));
    Command2 = adapters::named(new adapters::VbButton(QStringLiteral("&Sækja meira"), this), QStringLiteral("Command2"));
    VeljaCMD = adapters::named(new adapters::VbButton(QStringLiteral("&Velja"), this), QStringLiteral("VeljaCMD"));
    TilBakaCMD = adapters::named(new adapters::VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("TilBakaCMD"));
    sprHeiti = adapters::named(new adapters::SpreadGrid(this), QStringLiteral("sprHeiti"));
    adapters::SpreadGrid& g = *sprHeiti;
    g.setMaxCols(5);
    g.setMaxRows(0);
    const char* heads[] = {"Heiti", "Sveitarfélag", "Landeignanr.", "Heinum", ""};
    // The fifth column has no heading and width 0: it carries the name's number out of sight for
    // VeljaCMD_Click, so it must stay the fifth.
    const double widths[] = {27, 24, 9, 9, 0};
    for (int c = 1; c <= 5; ++c) {
        g.SetText(c, 0, QString::fromUtf8(heads[c - 1]));
        g.setColWidth(c, widths[c - 1]);
    }
    adapters::Move(Frame1, 120, 60, 7800, 700);
    adapters::Move(txtHeiti, 120, 280, 5000, 315);
    adapters::Move(butNyttVal, 5300, 250, 1200, 375);
    adapters::Move(sprHeiti, 120, 840, 9000, 4200);
    adapters::Move(Command2, 5100, 5160, 1335, 375);
    adapters::Move(VeljaCMD, 6500, 5160, 1215, 375);
    adapters::Move(TilBakaCMD, 7800, 5160, 1215, 375);
    adapters::setWidth(this, 9360);
    adapters::setHeight(this, 6000);
    // The clicked cell is ignored; VeljaCMD_Click works from the grid's active row.
    g.onDblClick = [this](int, int) { VeljaCMD_Click(); };
    connect(butNyttVal, &adapters::VbButton::Click, this, &frmVHeiti::butNyttVal_Click);
    connect(Command2, &adapters::VbButton::Click, this, &frmVHeiti::Command2_Click);
    connect(VeljaCMD, &adapters::VbButton::Click, this, &frmVHeiti::VeljaCMD_Click);
    connect(TilBakaCMD, &adapters::VbButton::Click, this, &frmVHeiti::TilBakaCMD_Click);
}

void frmVHeiti::Form_Load() {
    core::MidjaForm(this);
    core::SnidaListatoflu(*sprHeiti);
}

void frmVHeiti::Form_Activate() {
    core::SynaForm(this);
    core::LokaVinnugluggum(*this);
}

void frmVHeiti::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == kF5) {
        // KeyCode is a reference, and setting it to 0 tells the caller, as in Visual Basic, that
        // the key has been used up.
        KeyCode = 0;
        fokusASveitarlista();
        return;
    }
    // Enter anywhere, on a grid row too, searches again
    if (KeyCode != kEnter) return;
    KeyCode = 0;
    adapters::runCommand(butNyttVal, [this] { butNyttVal_Click(); });
}

void frmVHeiti::Form_Unload(int&) {
    // Closing the plain list brings the search window back. The picker leaves this out, since it
    // also unloads itself after a choice.
    if (!m_picker) frmLeit::instance()->Show();
}

void frmVHeiti::butNyttVal_Click() {
    // Emptied before the text is tested, so a blank search leaves an empty list and not the
    // previous hits.
    setFjoldiHeita(*sprHeiti, 0);
    const QString texti = txtHeiti->Text();
    if (texti.trimmed().isEmpty()) return;
    // For a first page the search text is also the start key; Command2_Click differs only in the
    // second of the two.
    FyllaHeitatoflu(*this, core::typed(texti), core::typed(texti));
}

void frmVHeiti::Command2_Click() {
    vb::Steps steps(vb::passOver);
    steps.run([&] {
        const int last = sprHeiti->MaxRows();
        if (last < 1) return;
        sprHeiti->setActiveCell(1, last);
        const QString heiti = sprHeiti->GetText(1, last);
        if (heiti.trimmed().isEmpty()) return;
        // the next start key is made from the last name the server listed
        FyllaHeitatoflu(*this, core::typed(txtHeiti->Text()), core::raw(naestaUpphafslykil(heiti)));
    });
}

// A row without a name is ignored. Otherwise both paths empty the target grid, fill it by the
// name's number and then show the window, so it opens with its rows in place.
void frmVHeiti::VeljaCMD_Click() {
    const int r = sprHeiti->ActiveRow();
    if (r < 1 || sprHeiti->GetText(1, r).trimmed().isEmpty()) return;
    const QString numer = sprHeiti->GetText(5, r);   // the listed name's number, as the server sent it
    if (!m_picker) {
        frmVLand* list = frmVLand::instance();
        setFjoldiLandeigna(*list->sprLand, 0);
        // The parcel list reads this mode when it builds its right-click menu, where 3 opens
        // choices that other modes lack.
        list->ListaHamur = 3;
        FyllaLandeignatoflu(*list->sprLand, core::raw(numer), nullptr, kNafnaleit);
        // Needed because frmVLand switches this button off whenever the window itself loses focus.
        adapters::setEnabled(list->butMeira, true);
        list->Show();
        return;
    }
    frmVLand2* picker = frmVLand2::instance();
    setFjoldiLandeigna(*picker->sprLand, 0);
    FyllaLandeignatoflu(*picker->sprLand, core::raw(numer), nullptr, kNafnaleit);
    adapters::setEnabled(picker->butMeira, true);
    picker->Show(1);
    // Show(1) is modal and returns when the picker is closed, so this window stays loaded beneath
    // it until then.
    Unload();
}

void frmVHeiti::TilBakaCMD_Click() { Unload(); }

}  // namespace search
