/*
 * Lets the user choose a printer and two fonts, and puts the three values in the session. Loading
 * lists the printers, points the shared Printer object at the session's printer if it is among
 * them, and fills both font lists from that object. A click in the list changes the shared object
 * at once, while the session changes only when the choice is confirmed. Confirming needs a printer
 * name, and writes the settings too if the box is ticked.
 */
#include "frmPrt.h"

#include "controlfactory.h"
#include "directprinter.h"
#include "formroutines.h"
#include "fpedit.h"
#include "messageservice.h"
#include "session.h"
#include "twips.h"
#include "usersettings.h"
#include "vbcombo.h"
#include "vbcontrol.h"
#include "vbcontrols.h"

#include <QLineEdit>

namespace reports {
namespace {

const QString kNoPrinter = QStringLiteral("unknown");

}  // namespace

frmPrt::frmPrt(QWidget* parent) : adapters::VbForm(QStringLiteral("frmPrt"), parent) {
    using adapters::Move;
    using adapters::named;
    setCaption(QStringLiteral("Stilla á prentara"));
    // The window frees itself when it closes, so nobody may keep a pointer to it; synaPrentaraval
    // never deletes it for the same reason.
    setAttribute(Qt::WA_DeleteOnClose);
    List1 = named(new adapters::VbList(this), QStringLiteral("List1"));
    Move(List1, 120, 120, 4215, 1815);
    Text1 = named(new adapters::VbTextBox(this), QStringLiteral("Text1"));
    Move(Text1, 120, 2040, 4215, 315);
    Label1 = named(new adapters::VbLabel(QStringLiteral("Prop. fontur"), this), QStringLiteral("Label1"));
    Move(Label1, 120, 2520, 1335, 255);
    cmbPropFont = named(new adapters::VbCombo(this, 2), QStringLiteral("cmbPropFont"));
    Move(cmbPropFont, 1560, 2460, 2775, 315);
    Label2 = named(new adapters::VbLabel(QStringLiteral("Fix. fontur"), this), QStringLiteral("Label2"));
    Move(Label2, 120, 2940, 1335, 255);
    cmbFixFont = named(new adapters::VbCombo(this, 2), QStringLiteral("cmbFixFont"));
    Move(cmbFixFont, 1560, 2880, 2775, 315);
    chkDefault = named(new adapters::VbCheck(QStringLiteral("Festa val"), this), QStringLiteral("chkDefault"));
    Move(chkDefault, 120, 3420, 1575, 255);
    Command1 = named(new adapters::VbButton(QStringLiteral("Staðfesta"), this), QStringLiteral("Command1"));
    Move(Command1, 3120, 3360, 1215, 375);
    resize(adapters::twipsToPixels(4575, this), adapters::twipsToPixels(3975, this));
    connect(List1, &adapters::VbList::Click, this, &frmPrt::List1_Click);
    connect(Command1, &adapters::VbButton::Click, this, &frmPrt::Command1_Click);
}

// Runs at load and again for each printer clicked, so both lists are emptied first or the fonts
// would pile up. The selection is then made from the session, which means a font picked but not
// yet confirmed is dropped when another printer is clicked.
void frmPrt::fillFonts() {
    adapters::DirectPrinter& p = adapters::Printer();
    cmbPropFont->Clear();
    cmbFixFont->Clear();
    for (int i = 0; i < p.FontCount(); ++i) {
        cmbPropFont->AddItem(p.Fonts(i));
        cmbFixFont->AddItem(p.Fonts(i));
    }
    const core::Session& s = core::session();
    core::VeljaKodaILista(cmbPropFont, s.gHlutfallsletur);
    core::VeljaKodaILista(cmbFixFont, s.gJafnbreidLetur);
}

void frmPrt::Form_Load() {
    core::MidjaForm(this);
    const QString chosen = core::session().gPrentari;
    for (const adapters::PrinterEntry& e : adapters::DirectPrinter::Printers()) {
        List1->AddItem(e.DeviceName);
        // The comparison is exact. When no listed printer has the stored name, this loop leaves
        // the shared Printer object as it was.
        if (e.DeviceName == chosen) adapters::Printer().setPrinter(e.DeviceName);
    }
    // "unknown" is what the settings give when no printer was ever chosen: the box says so in its own words
    // and holds no name, so that confirming asks for one
    if (chosen == kNoPrinter) {
        if (auto* line = qobject_cast<QLineEdit*>(Text1->editor())) line->setPlaceholderText(QStringLiteral("Óþekktur"));
    } else {
        Text1->setText(chosen);
    }
    // the fonts are the system's whichever printer is chosen, so a stored printer that is gone still lists them
    fillFonts();
}

void frmPrt::List1_Click() {
    if (List1->ListIndex() < 0) return;
    const QString name = List1->Text();
    // The printer is set before fillFonts, which reads its fonts from the same object.
    adapters::Printer().setPrinter(name);
    fillFonts();
    Text1->setText(name);
}

void frmPrt::Command1_Click() {
    // Spaces alone count as no name. The dialog stays open and nothing has been written to the
    // session yet.
    if (Text1->Text().trimmed().isEmpty()) {
        adapters::messages().msgBox(QStringLiteral("Veldu prentara"), 0, QString());
        return;
    }
    core::Session& s = core::session();
    s.gPrentari = Text1->Text();   // a typed name is taken as it stands
    // With no row selected ListIndex is below zero, and the session gets a fixed font name instead
    // of an empty one.
    s.gHlutfallsletur = cmbPropFont->ListIndex() >= 0 ? cmbPropFont->Text() : QStringLiteral("Arial");
    s.gJafnbreidLetur = cmbFixFont->ListIndex() >= 0 ? cmbFixFont->Text() : QStringLiteral("Courier New");
    // Without the tick the three values reach the session only, and the stored settings keep what
    // they had.
    if (chkDefault->Value() == 1) {
        adapters::SaveSetting(QStringLiteral("Prt"), QStringLiteral("Prentari"), s.gPrentari);
        adapters::SaveSetting(QStringLiteral("Prt"), QStringLiteral("Propfont"), s.gHlutfallsletur);
        adapters::SaveSetting(QStringLiteral("Prt"), QStringLiteral("Fixfont"), s.gJafnbreidLetur);
    }
    Unload();
}

void synaPrentaraval() {
    auto* f = new frmPrt;
    f->Show(1);
}

}  // namespace reports
