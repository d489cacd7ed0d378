#include "messageservice.h"

#include "inputgate.h"
#include "mdiframe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace adapters {

namespace {

// The window a box or dialog opened without an owner belongs to: the window whose command opens it,
// else the one the user works in, else a modal window in front, else the main frame. The window
// manager keeps it above that one.
QWidget* ownerOfABox() {
    if (QWidget* w = commandWindow()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) return w;
    MdiFrame* frame = MdiFrame::instance();
    return frame && frame->isVisible() ? frame : nullptr;
}

}  // namespace
namespace {

MessageService* g_installed = nullptr;

// the buttons of a set in their order: the default-button part of the style counts in it
QList<QMessageBox::StandardButton> buttonsOf(int set) {
    switch (set) {
    case 1: return {QMessageBox::Ok, QMessageBox::Cancel};
    case 2: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case 3: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case 4: return {QMessageBox::Yes, QMessageBox::No};
    case 5: return {QMessageBox::Retry, QMessageBox::Cancel};
    default: return {QMessageBox::Ok};
    }
}

int answerOf(int button) {
    switch (button) {
    case QMessageBox::Cancel: return 2;
    case QMessageBox::Abort: return 3;
    case QMessageBox::Retry: return 4;
    case QMessageBox::Ignore: return 5;
    case QMessageBox::Yes: return 6;
    case QMessageBox::No: return 7;
    default: return 1;
    }
}

QMessageBox::Icon iconOf(int icon) {
    switch (icon) {
    case 1: return QMessageBox::Critical;
    case 2: return QMessageBox::Question;
    case 3: return QMessageBox::Warning;
    case 4: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The program's own words on the buttons the platform draws.
void nameButtons(QMessageBox& box) {
    static const std::pair<QMessageBox::StandardButton, const char*> words[] = {
        {QMessageBox::Ok, "Í lagi"},  {QMessageBox::Cancel, "Hætta við"}, {QMessageBox::Yes, "&Já"},
        {QMessageBox::No, "&Nei"},    {QMessageBox::Abort, "&Hætta"},     {QMessageBox::Retry, "&Aftur"},
        {QMessageBox::Ignore, "H&unsa"}};
    for (const auto& [button, word] : words)
        if (QAbstractButton* b = box.button(button)) {
            b->setText(QString::fromUtf8(word));
            b->setIcon(QIcon());   // plain words, as on the program's own box
        }
}

// A question without a way out (Yes/No, Abort/Retry/Ignore) takes no Esc, and asks for no close box;
// where a window manager draws one anyway, it answers as the button that goes no further.
class AnsweredByAButton : public QObject {
public:
    AnsweredByAButton(QMessageBox& box, QAbstractButton* closeAnswer) : QObject(&box), m_closeAnswer(closeAnswer) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close) {
            e->ignore();
            if (m_closeAnswer) m_closeAnswer->click();
            return true;
        }
        if (e->type() == QEvent::KeyPress) return static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
        return false;
    }

private:
    QPointer<QAbstractButton> m_closeAnswer;
};

// Esc and the close box answer as the box's Cancel button, or as OK where OK stands alone, as the
// platform's own box does.
void giveWayOut(QMessageBox& box) {
    QAbstractButton* out = box.button(QMessageBox::Cancel);
    if (!out && box.buttons().size() == 1) out = box.button(QMessageBox::Ok);
    if (out) {
        box.setEscapeButton(out);
        return;
    }
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    QAbstractButton* no = box.button(QMessageBox::No);
    box.installEventFilter(new AnsweredByAButton(box, no ? no : box.button(QMessageBox::Abort)));
}

}  // namespace

QString applicationTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Talvorn") : name;
}

bool isOpenableUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto" || scheme == u"file");
}

int QtMessageService::bodBox(const BodBoxRequest&, const std::function<int()>& showWindow) {
    return showWindow ? showWindow() : 0;
}

int QtMessageService::msgBox(const QString& text, int style, const QString& title) {
    style %= 4096;
    const int set = style % 16;
    const int icon = (style / 16) % 16;
    const int defaultButton = style / 256;   // 0-2: first, second or third button
    const auto buttons = buttonsOf(set);
    QMessageBox::StandardButtons shown;
    for (auto b : buttons) shown |= b;
    // a style without an icon shows none: only the program's own box puts the information picture there
    QMessageBox box(iconOf(icon), title.isEmpty() ? applicationTitle() : title, text, shown, ownerOfABox());
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowRole(box.objectName());
    box.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    box.setTextFormat(Qt::PlainText);
    nameButtons(box);
    giveWayOut(box);
    // a default past the set's last button falls back to the first
    box.setDefaultButton(buttons.value(defaultButton, buttons.first()));
    execModal(box);
    return answerOf(box.standardButton(box.clickedButton()));
}

void QtMessageService::beep() { QApplication::beep(); }

void QtMessageService::endProgram(int exitCode) {
    // At once: no destructors of windows or static objects run, as no unload handling may.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

namespace {

// The desktop's opener says within moments when it finds no program for the address; one that is
// still running then has handed it over.
bool desktopOpen(const QUrl& url) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return QDesktopServices::openUrl(url);
    const ProcessResult r = messages().handOver(opener, {url.toString(QUrl::FullyEncoded)}, 5000);
    return r.started && (r.running || r.exitCode == 0);
}

}  // namespace

bool QtMessageService::openUrl(const QUrl& url) { return isOpenableUrl(url) && desktopOpen(url); }

bool QtMessageService::openFile(const QString& path) { return desktopOpen(QUrl::fromLocalFile(path)); }

bool openUrlOrSay(const QUrl& url) {
    if (messages().openUrl(url)) return true;
    messages().msgBox(QStringLiteral("Ekki tókst að opna slóðina ") + url.toDisplayString() +
                          QStringLiteral(".\nEkkert forrit fannst sem opnar hana."),
                      48, {});
    return false;
}

bool openFileOrSay(const QString& path) {
    if (messages().openFile(path)) return true;
    messages().msgBox(QStringLiteral("Ekki tókst að opna skrána ") + QDir::toNativeSeparators(path) +
                          QStringLiteral(".\nEkkert forrit fannst sem opnar hana."),
                      48, {});
    return false;
}

bool startProcessOrSay(const QString& program, const QString& path) {
    if (messages().startProcess(program, {path})) return true;
    messages().msgBox(QStringLiteral("Ekki tókst að opna skrána ") + QDir::toNativeSeparators(path) +
                          QStringLiteral(" með ") + program + u'.',
                      48, {});
    return false;
}

bool QtMessageService::startProcess(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

ProcessResult QtMessageService::runProcess(const QString& program, const QStringList& arguments, int msecs) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted()) return {};
    if (!process.waitForFinished(msecs)) {
        process.kill();
        process.waitForFinished();
        return {true, -1};
    }
    if (process.exitStatus() != QProcess::NormalExit) return {true, -1};
    return {true, process.exitCode()};
}

ProcessResult QtMessageService::handOver(const QString& program, const QStringList& arguments, int msecs) {
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    // nobody reads its output once it is left running: a full pipe would stall it
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return {};
    }
    if (process->waitForFinished(msecs)) {
        const ProcessResult r{true, process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1};
        delete process;
        return r;
    }
    // Deleting a running QProcess ends it; this one goes when the program ends by itself, and a program
    // still open when we quit is not ended either.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return {true, 0, true};
}

void QtMessageService::dialogShown(QDialog&) {}

MessageService& messages() {
    static QtMessageService qtService;
    return g_installed ? *g_installed : qtService;
}

void installMessageService(MessageService* service) { g_installed = service; }

QWidget* boxOwner() { return ownerOfABox(); }

int execModal(QDialog& dialog) {
    // a dialog built without a parent is still announced as its owner's (WM_TRANSIENT_FOR); a form
    // shows itself over the window its Show chose
    QPointer<QWidget> owner;
    if (auto* form = qobject_cast<VbForm*>(&dialog)) {
        // a form of nobody's goes back to the window the clerk was in
        owner = form->ownerWindow();
        if (!owner)
            if (QWidget* by = ownerOfABox(); by && by->window() != &dialog) owner = by->window();
    } else if (dialog.parentWidget()) owner = dialog.parentWidget()->window();
    else if (QWidget* by = ownerOfABox(); by && by->window() != &dialog) {
        owner = by->window();
        dialog.winId();
        dialog.windowHandle()->setTransientParent(owner->windowHandle());
    }
    // the control the clerk was in gets the keys back when the dialog has closed
    QPointer<QWidget> focus = owner ? owner->focusWidget() : nullptr;
    const QList<QPointer<QWidget>> owners = ownerChain(owner);
    QPointer<QDialog> guard(&dialog);
    QTimer::singleShot(0, &dialog, [guard] {
        if (guard) messages().dialogShown(*guard);
    });
    int result = 0;
    {
        CommandWait waitedOn(&dialog);   // the command that opened it takes its answer
        result = dialog.exec();
    }
    giveKeysBack(owners, focus);
    return result;
}

}  // namespace adapters
