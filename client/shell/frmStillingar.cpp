/*
 * Edits a few per-user settings in a dialog that stays open beside the main window. Form_Load
 * copies the stored values into the controls and m_templatePath; the file chooser changes only
 * m_templatePath and the field that shows it. Confirming writes the settings store and the shared
 * shell state and switches the idle timer on or off, without closing the dialog. Til baka just
 * unloads, so edits that were not confirmed are dropped.
 */
#include "frmStillingar.h"

#include "bodbox.h"
#include "commondialog.h"
#include "fpedit.h"
#include "formroutines.h"
#include "mat.h"
#include "mainframe.h"
#include "settingsfiles.h"
#include "shellhooks.h"
#include "shellstate.h"
#include "usersettings.h"
#include "vbcombo.h"
#include "vbcontrols.h"

#include <cmath>

namespace shell {
namespace {

// The holder is a function-local static, so it is built at the first call and not at program
// start. showModeless and ifLoaded ask the same holder and so speak of the same dialog.
adapters::GlobalForm<frmStillingar>& theDialog() {
    static adapters::GlobalForm<frmStillingar> dialog;
    return dialog;
}

const QString kGeneral = QStringLiteral("Almennt");
const QString kTemplateKey = QStringLiteral("ExcelTemp");

// The period as the field holds it: a whole number of minutes; an empty field is no heartbeat.
int periodOf(const adapters::FpDoubleSingle& field) {
    if (!field.HasValue()) return 0;
    // Halves round away from zero: 2.5 gives 3, while 0.4 gives 0 and so turns the heartbeat off.
    // The clamp comes before the cast because a double outside int's range has no defined result;
    // 40000 ends as 32767.
    const double v = std::round(field.Value());
    return static_cast<int>(std::clamp(v, 0.0, double(frmStillingar::kMaxPeriod)));
}

}  // namespace

frmStillingar* frmStillingar::showModeless() {
    frmStillingar* dialog = theDialog().get();
    // Must be read before Show, after which the dialog is visible in either case. A call while it
    // is already open skips MidjaForm and leaves it where the user has put it.
    const bool opening = !dialog->isVisible();
    dialog->Show(0, core::mainFrame());
    // a fresh dialog opens over the main window, not where the desktop would put a new window
    if (opening) core::MidjaForm(dialog);
    return dialog;
}

frmStillingar* frmStillingar::ifLoaded() { return theDialog().ifLoaded(); }

frmStillingar::frmStillingar(QWidget* parent) : adapters::VbForm(QStringLiteral("frmStillingar"), parent) {
    setCaption(QStringLiteral("Stillingar"));
    // Captions hold Icelandic letters and are decoded as UTF-8; the control names are plain ASCII,
    // for which Latin-1 is enough.
    auto label = [this](const char* text, const char* name) {
        return adapters::named(new adapters::VbLabel(QString::fromUtf8(text), this), QString::fromLatin1(name));
    };
    lblPuls = label("Senda púls á", "lblPuls");
    fppuls = adapters::named(new adapters::FpDoubleSingle(this), QStringLiteral("fppuls"));
    fppuls->setDisplayFormat(QStringLiteral("####0"));
    fppuls->setMinValue(0);
    fppuls->setMaxValue(kMaxPeriod);
    lblMin = label("mín. fresti", "lblMin");
    lblSkra = label("Skráningartöflur", "lblSkra");
    txtskra = adapters::named(new adapters::VbTextBox(this), QStringLiteral("txtskra"));
    Command1 = adapters::named(new adapters::VbButton(QStringLiteral("..."), this), QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Velja grunnskrá fyrir skráningartöflur"));
    lblVafri = label("Netvafri", "lblVafri");
    cobVafri = adapters::named(new adapters::VbCombo(this, 2), QStringLiteral("cobVafri"));
    // The order matters: Form_Load selects by position, 1 for Chrome and 2 for Edge, while
    // confirming stores the item's text. A new browser needs its entry in both places.
    for (const char* item : {"Sjálfgefinn", "Chrome", "Edge"}) cobVafri->AddItem(QString::fromUtf8(item));
    cmdStadfesta = adapters::named(new adapters::VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("cmdStadfesta"));
    cmdTilBaka = adapters::named(new adapters::VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("cmdTilBaka"));
    cmdTilBaka->setCancel(true);

    adapters::Move(lblPuls, 240, 300, 1215, 255);
    adapters::Move(fppuls, 1500, 240, 735, 315);
    adapters::Move(lblMin, 2340, 300, 1095, 255);
    adapters::Move(lblSkra, 240, 840, 1575, 255);
    adapters::Move(txtskra, 240, 1110, 5055, 315);
    txtskra->setLocked(true);   // the path is set through the chooser only
    adapters::Move(Command1, 5340, 1110, 375, 315);
    adapters::Move(lblVafri, 240, 1620, 1095, 255);
    adapters::Move(cobVafri, 240, 1890, 2295, 315);
    adapters::Move(cmdStadfesta, 3195, 2640, 1215, 375);
    adapters::Move(cmdTilBaka, 4500, 2640, 1215, 375);
    adapters::setWidth(this, 6090);
    adapters::setHeight(this, 3600);

    connect(Command1, &adapters::VbButton::Click, this, &frmStillingar::Command1_Click);
    connect(cmdStadfesta, &adapters::VbButton::Click, this, &frmStillingar::cmdStadfesta_Click);
    connect(cmdTilBaka, &adapters::VbButton::Click, this, &frmStillingar::cmdTilBaka_Click);
}

void frmStillingar::Form_Load() {
    // The period is taken from the running program's value, not from the store; confirming sets
    // both to the same number.
    fppuls->setValue(shellState().gPulsBil);
    // The user's own setting wins; vardel.ini is asked only when that one is empty.
    m_templatePath = adapters::GetSetting(kGeneral, kTemplateKey);
    if (m_templatePath.isEmpty()) m_templatePath = core::LesaIni(QStringLiteral("vardel.ini"), kGeneral, kTemplateKey);
    // the settings file's word for a key it does not hold: no path is stored
    if (m_templatePath == u"unknown") m_templatePath.clear();
    showTemplate();
    const QString browser = adapters::GetSetting(kGeneral, QStringLiteral("Vafri"), QStringLiteral("Sjálfgefið"));
    // Any stored text other than the two browser names selects the first item. That covers the
    // default given above, which is spelled differently from the item itself.
    cobVafri->setListIndex(browser == u"Chrome" ? 1 : browser == u"Edge" ? 2 : 0);
}

void frmStillingar::showTemplate() {
    txtskra->setText(m_templatePath);
    txtskra->setToolTip(m_templatePath);
}

void frmStillingar::Command1_Click() {
    // the main window's common dialog: the chooser belongs to the main window, so nothing the user does in
    // it can reach this dialog's buttons
    Mat* mat = Mat::instance();
    // The fallback for when there is no main window or it has no dialog of its own. The shared
    // dialog may carry values from an earlier use, so title, extension, filter and name are set
    // again before each opening.
    adapters::CommonDialog local(core::mainFrame());
    adapters::CommonDialog& dialog = mat && mat->CMDialog1 ? *mat->CMDialog1 : local;
    dialog.setDialogTitle(QStringLiteral("Velja grunnskjal fyrir skráningartöflur"));
    dialog.setDefaultExt(QStringLiteral(".xlsm"));
    dialog.setFilter(QStringLiteral("Excel (*.xls;*.xlsm)|*.xls;*.xlsm|Allt (*.*)|*.* "));
    dialog.setFileName(QStringLiteral("*.xlsm"));
    dialog.ShowOpen();
    const QString chosen = dialog.FileName();
    // A name still equal to a pattern, such as the "*.xlsm" set above, means that no file was
    // picked. An earlier path then stays, and the message appears only if there was none.
    if (chosen != u"*.xls" && chosen != u"*.xlsm") {
        m_templatePath = chosen;
        showTemplate();
    } else if (m_templatePath.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Vantar excelskjal til að skrifa skráninguna í"), 0);
    }
}

// Takes effect at once as well as being saved: gPulsBil gets the new period and the timer runs
// only for 1 minute or more. The field is read through periodOf, so store and state get the same
// whole number.
void frmStillingar::cmdStadfesta_Click() {
    const int period = periodOf(*fppuls);
    adapters::SaveSetting(QStringLiteral("puls"), QStringLiteral("puls"), QString::number(period));
    shellState().gPulsBil = period;
    core::idleTimer().setEnabled(period >= 1);
    // An empty path is not written, so confirming never erases a template that is already stored.
    if (!m_templatePath.isEmpty()) adapters::SaveSetting(kGeneral, kTemplateKey, m_templatePath);
    adapters::SaveSetting(kGeneral, QStringLiteral("Vafri"), cobVafri->Text());
}

void frmStillingar::cmdTilBaka_Click() { Unload(); }

}  // namespace shell
