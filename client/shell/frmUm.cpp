/*
 * Shows the program's title, version and description in a modal box, with a button that starts the
 * system information tool. showModal builds a new box for each call; the constructor lays it out
 * with placeholder texts, and Form_Load puts in the real ones. StartSysInfo finds the tool through
 * registry values read by GetKeyValue and shows a message when nothing was started.
 */
#include "frmUm.h"

#include "folders.h"
#include "formroutines.h"
#include "mainframe.h"
#include "messageservice.h"
#include "shellstate.h"
#include "twips.h"
#include "vbcontrols.h"
#include "vberror.h"

#include <QFileInfo>
#include <QIcon>
#include <QPointer>

namespace shell {
namespace {

const QString kLocalMachine = QStringLiteral("HKEY_LOCAL_MACHINE");
const QString kProgramTitle = QStringLiteral("Talvorn");

// Gives an empty pixmap when there is no main window or it has no icon, so the box can still open
// without a picture.
QPixmap mainIcon(int size) {
    QWidget* main = core::mainFrame();
    const QIcon icon = main ? main->windowIcon() : QIcon();
    return icon.isNull() ? QPixmap() : icon.pixmap(size, size);
}

}  // namespace

frmUm::frmUm(QWidget* parent) : adapters::VbForm(QStringLiteral("frmUm"), parent) {
    setCaption(QStringLiteral("Um MyApp"));
    picIcon = adapters::named(new adapters::VbImage(this), QStringLiteral("picIcon"));
    lblTitle = adapters::named(new adapters::VbLabel(QStringLiteral("Application Title"), this), QStringLiteral("lblTitle"));
    lblVersion = adapters::named(new adapters::VbLabel(QStringLiteral("Version"), this), QStringLiteral("lblVersion"));
    lblDescription = adapters::named(new adapters::VbLabel(QStringLiteral("Skráningarkerfi  Falkrasts"), this),
                                     QStringLiteral("lblDescription"));
    cmdOK = adapters::named(new adapters::VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("cmdOK"));
    // One button is both default and cancel, so Enter and Esc both close the box.
    cmdOK->setDefault(true);
    cmdOK->setCancel(true);
    cmdSysInfo = adapters::named(new adapters::VbButton(QStringLiteral("&Kerfis. uppl..."), this), QStringLiteral("cmdSysInfo"));

    QFont title = lblTitle->font();
    title.setPointSizeF(title.pointSizeF() * 1.6);
    title.setBold(true);
    lblTitle->setFont(title);
    lblDescription->setWordWrap(true);

    adapters::Move(picIcon, 240, 240, 540, 540);
    adapters::Move(lblTitle, 1050, 240, 3885, 480);
    adapters::Move(lblVersion, 1050, 780, 3885, 225);
    adapters::Move(lblDescription, 1050, 1125, 3885, 1170);
    adapters::Move(cmdOK, 4245, 2625, 1260, 345);
    adapters::Move(cmdSysInfo, 4260, 3075, 1245, 345);
    adapters::setWidth(this, 5820);
    adapters::setHeight(this, 3960);

    connect(cmdOK, &adapters::VbButton::Click, this, &frmUm::cmdOK_Click);
    connect(cmdSysInfo, &adapters::VbButton::Click, this, &frmUm::cmdSysInfo_Click);
}

void frmUm::showModal() {
    // The guarded pointer turns null if the box is deleted while it is shown. The test after Show
    // therefore touches it only if it still exists, and unloads it only if that has not happened
    // yet.
    QPointer<frmUm> box = new frmUm(core::mainFrame());
    box->Show(1, core::mainFrame());
    if (box && box->isLoaded()) box->Unload();
}

void frmUm::Form_Load() {
    core::SynaForm(this);
    picIcon->setPicture(mainIcon(adapters::twipsToPixels(480, this)), QStringLiteral("icon"));
    setCaption(QStringLiteral("Um ") + kProgramTitle);
    lblTitle->setCaption(kProgramTitle);
    // Major 2, minor 0 and revision 5 would read "Útgáfa 2.0.5".
    lblVersion->setCaption(QStringLiteral("Útgáfa %1.%2.%3").arg(kVersion.major).arg(kVersion.minor).arg(kVersion.revision));
    lblDescription->setCaption(QStringLiteral("Skráningarkerfi Falkrasts"));
}

void frmUm::cmdOK_Click() { Unload(); }

void frmUm::cmdSysInfo_Click() { StartSysInfo(); }

// Tries two places: first a value holding the tool's full path, then a folder to which the file
// name is added, and that file must exist. GetKeyValue empties path when the first lookup fails,
// so path stays empty unless the second succeeds. An exception on the way leaves started false and
// ends in the same message as a tool not found.
void frmUm::StartSysInfo() {
    bool started = false;
    try {
        QString path;
        if (!GetKeyValue(kLocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                         path)) {
            QString folder;
            if (GetKeyValue(kLocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                            QStringLiteral("MSINFO"), folder) &&
                QFileInfo::exists(folder + QStringLiteral("/MSINFO32.EXE")))
                path = folder + QStringLiteral("/MSINFO32.EXE");
        }
        if (!path.isEmpty()) started = adapters::messages().startProcess(path, {});
    } catch (const vb::Error&) {
    } catch (const std::exception&) {
    }
    if (!started) adapters::messages().msgBox(QStringLiteral("System Information Is Unavailable At This Time"), 0, {});
}

// The whole name is joined with backslashes, root, key and value name in that order. A value that
// exists but is empty counts as not there.
bool frmUm::GetKeyValue(const QString& rootKey, const QString& keyPath, const QString& valueName, QString& value) {
    value = adapters::registry().read(rootKey + u'\\' + keyPath + u'\\' + valueName);
    return !value.isEmpty();
}

}  // namespace shell
