#pragma once
// Everything through which the program reaches the user or the desktop outside its own windows:
// message boxes, beep, program end, browser and file open, process start, and modal dialogs.
// One service is installed at a time; tests install a recorder (tests/support) so that nothing
// blocks, beeps or leaves the process.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QDialog;
class QWidget;

namespace adapters {

// The program's own message box as its callers ask for it; `style` is the caller's full style value.
struct BodBoxRequest {
    QString text;
    int style = 0;
    QString title;      // empty: the application title
    QString caption1;   // empty: the standard caption of the button set
    QString caption2;
    QString caption3;
};

// Thrown by core::endProgram when the service returned (under a test service), so that nothing after the
// end runs; tests catch it with EXPECT_THROW. It is not a std::exception on purpose: step runners never
// report it, and vb::handler ends a handler on it quietly so that it never crosses Qt's event loop.
struct ProgramEnded {
    int exitCode = 0;
};

struct ProcessResult {
    bool started = false;
    int exitCode = -1;     // -1 when the process could not start
    bool running = false;  // still running when the wait ended, and left so
};

class MessageService {
public:
    virtual ~MessageService() = default;

    // The program's own box. `showWindow` shows the real window and returns its answer; a production
    // service calls it, a recorder may answer instead. Returns the answer code (1 OK ... 7 No).
    virtual int bodBox(const BodBoxRequest& request, const std::function<int()>& showWindow) = 0;
    // The system's plain box: text, style (button set + icon as for bodBox), title (empty: application title).
    virtual int msgBox(const QString& text, int style, const QString& title) = 0;
    virtual void beep() = 0;
    // Ends the process at once: no window unload handling runs and no end-of-session request is sent.
    // Never returns in production. A test service records it and returns; core::endProgram, the one
    // caller, then throws ProgramEnded so that nothing after the end runs.
    virtual void endProgram(int exitCode) = 0;
    // Shell "open": only http, https, mailto and file addresses; false when refused or failed.
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool openFile(const QString& path) = 0;
    // Starts a program with an argument list (never a shell line), without waiting.
    virtual bool startProcess(const QString& program, const QStringList& arguments) = 0;
    // Starts a program and waits for it; msecs < 0 waits without limit.
    virtual ProcessResult runProcess(const QString& program, const QStringList& arguments, int msecs) = 0;
    // Starts a program and waits up to msecs for its exit status; one still running then (a mail
    // program that stays open with the message) is left running, never ended.
    virtual ProcessResult handOver(const QString& program, const QStringList& arguments, int msecs) = 0;
    // Runs inside the event loop of a modal dialog just after it is shown (see execModal).
    virtual void dialogShown(QDialog& dialog) = 0;
};

// The service on the desktop: Qt message boxes, QApplication::beep, _Exit, QDesktopServices, QProcess.
class QtMessageService : public MessageService {
public:
    int bodBox(const BodBoxRequest& request, const std::function<int()>& showWindow) override;
    int msgBox(const QString& text, int style, const QString& title) override;
    void beep() override;
    [[noreturn]] void endProgram(int exitCode) override;
    bool openUrl(const QUrl& url) override;
    bool openFile(const QString& path) override;
    bool startProcess(const QString& program, const QStringList& arguments) override;
    ProcessResult runProcess(const QString& program, const QStringList& arguments, int msecs) override;
    ProcessResult handOver(const QString& program, const QStringList& arguments, int msecs) override;
    void dialogShown(QDialog& dialog) override;
};

MessageService& messages();               // the installed service, else the Qt one
void installMessageService(MessageService* service);  // nullptr restores the Qt one

// Shows a dialog modally (QDialog::exec) after telling the service, which lets tests answer it by its
// objectName. Every modal show of the program goes through here.
int execModal(QDialog& dialog);
// The window a box opened now belongs to: the window whose command opens it, else the active one.
QWidget* boxOwner();

// The application title, default title of every box: the application name, "Talvorn".
QString applicationTitle();

// The address schemes that shell "open" may use.
bool isOpenableUrl(const QUrl& url);

// Shell "open" for the user's commands: when the desktop has nothing that opens the address or file,
// the user is told so in the plain box. False then.
bool openUrlOrSay(const QUrl& url);
bool openFileOrSay(const QString& path);
// The same for a named program given the file.
bool startProcessOrSay(const QString& program, const QString& path);

}  // namespace adapters
