#pragma once
// What the picture programs share: their arguments (OUTDIR USER PASSWORD), signing in to the sandbox
// register when the log-in dialog shows, the main window, waits that let the windows work, and real
// keys and clicks on the screen. Picture programs are looked at by eye, not run as tests, so they
// wait on the clock.
#include "messageservice.h"

#include <QRect>
#include <QString>

class QApplication;
class QDialog;
class QWidget;

namespace adapters {
class VbTab;
}
namespace shell {
class Mat;
}

namespace shots {

struct Arguments {
    QString out, user, password;
};

// Names the application as the client does and reads OUTDIR USER PASSWORD; false when any is missing.
bool readArguments(int argc, char** argv, Arguments& args);

// Lets the event loop run for `ms` milliseconds.
void pause(int ms);

// The service of a picture run: fills in and sends the log-in dialog; every other modal dialog and box
// goes to otherDialog, which prints its text and answers it with a real key (Enter unless set).
class SigningIn : public adapters::QtMessageService {
public:
    explicit SigningIn(const Arguments& args) : m_user(args.user), m_password(args.password) {}
    void dialogShown(QDialog& dialog) override;
    void answerWith(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        m_key = key;
        m_modifiers = modifiers;
    }

protected:
    virtual void otherDialog(QDialog& dialog);

private:
    QString m_user, m_password;
    int m_key = Qt::Key_Return;
    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;
};

// Installs the service, connects the parts, loads the main window at `place` and waits while it signs
// in; the window lives until the program ends.
shell::Mat* openMain(adapters::MessageService& service, QRect place = QRect(10, 10, 1240, 820));

void saveScreen(const QString& file);   // the whole screen, as the X server shows it
void click(QWidget* w);                 // a left press and release at the widget's centre
void clickTab(adapters::VbTab* tab, int page);
// Presses `key` (with `modifiers`) on the widget that has the focus in `dialog` after `ms`; a box over
// a window answered as its user would.
void pressLater(QDialog& dialog, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int ms = 400);
// Presses `key` on the widget that has the focus now, as typed, and lets the windows answer it.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The focused widget and its window, for the run's log ("window/widget").
QString focusName();
// The caption of the box (message text, or the window title when it has none), for the run's log.
QString textOf(const QDialog& dialog);

}  // namespace shots
