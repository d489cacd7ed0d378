#pragma once
// The log-in dialog "Aðgangur": the way into the program at start-up and, later, the switch of the session
// to another user. Both ask for a user name and that user's password and log in with request 111; the
// switch takes over the new user only after the server has accepted the log-in.
#include "vbform.h"

#include <array>

namespace adapters {
class VbButton;
class VbFrame;
class VbImage;
class VbLabel;
class VbTextBox;
}  // namespace adapters

namespace shell {

class frmAdg : public adapters::VbForm {
    Q_OBJECT
public:
    enum class Mode { LogIn, Switch };
    enum Button { butSkipta = 0, butUppsetning = 1, butHaetta = 2, butAfram = 3 };

    explicit frmAdg(QWidget* parent = nullptr);

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    // What the openers set before the modal show: log-in offers log-in and quit, the switch "&Skipta" too.
    void prepare(Mode mode);
    Mode mode() const { return m_mode; }

    void butAdg_Click(int index);
    void txtNotandi_LostFocus();

    // Opens the switch of the session's user over the main window; returns when the dialog has closed.
    static void switchUser();

    adapters::VbFrame* Frame1 = nullptr;
    adapters::VbTextBox* txtNotandi = nullptr;
    adapters::VbTextBox* txtPasswd = nullptr;
    adapters::VbLabel* lblNotandi = nullptr;
    adapters::VbLabel* lblAdgangsord = nullptr;
    adapters::VbLabel* lblStofnun = nullptr;
    adapters::VbImage* imgMerki = nullptr;
    std::array<adapters::VbButton*, 4> butAdg{};

private:
    void logIn();
    void takeOverUser();
    void refused();

    Mode m_mode = Mode::LogIn;
};

}  // namespace shell
