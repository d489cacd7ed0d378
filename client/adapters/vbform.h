#pragma once
// Forms and their life cycle. A form is built (its controls made) by its constructor and loaded by
// Load(), which runs Form_Load once and puts it into the Forms collection; Show loads it first when
// needed. Unload runs Form_QueryUnload(Cancel, UnloadMode) and then Form_Unload(Cancel); either may keep
// the form. An unloaded form is gone: the next use through its GlobalForm builds and loads a fresh one.
// Form_Activate and Form_Deactivate follow activation among the program's own windows only: a window
// of the program that is no form (a message box) deactivates the form under it. Show(1) blocks until
// the form is hidden or unloaded; showing a form modally that is already shown that way returns at
// once instead of nesting a second wait. A modal show goes through the message service's execModal,
// so tests answer a form by its name as they answer any dialog.
#include "vbcontrol.h"
#include "vbkeys.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QAbstractButton;

namespace adapters {

class MdiFrame;
class InputGate;

enum UnloadMode { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3, vbFormMDIForm = 4,
                  vbFormOwner = 5 };

class VbForm : public QDialog, public KeyEventTarget {
    Q_OBJECT
public:
    explicit VbForm(const QString& name, QWidget* parent = nullptr);
    ~VbForm() override;

    // ---- life cycle
    bool isLoaded() const { return m_loaded; }
    void Load();
    void Show(int modal = 0, QWidget* owner = nullptr);
    void Hide();
    bool Unload(int mode = vbFormCode);     // true when the form is gone
    bool isShownModally() const { return m_modal; }
    bool commandRunning() const { return m_commandRuns > 0; }   // a CommandRun of the form is under way
    // False once the form is being unloaded or is gone: its controls take no input, no command starts.
    bool takesInput() const { return !m_closed && !m_unloading && !m_deleting && !m_deleteWaiting; }

    // ---- handlers; forms override the ones they have
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {}
    virtual void Form_Unload(int& Cancel) {}
    virtual void Form_Resize() {}
    virtual void Form_KeyDown(int& KeyCode, int Shift) {}
    virtual void Form_KeyPress(int& KeyAscii) {}
    virtual void Form_KeyUp(int& KeyCode, int Shift) {}

    // ---- properties
    QString Name() const { return objectName(); }
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }
    bool MdiChild() const { return m_mdiChild; }
    void setMdiChild(bool child) { m_mdiChild = child; }   // at design, before the first Show
    bool KeyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }
    int WindowState() const;                // 0 normal, 1 minimised, 2 maximised
    void setWindowState(int state);
    int HelpContextID() const { return m_help; }
    void setHelpContextID(int id) { m_help = id; }
    int ScaleWidth() const;                 // inside, twips
    int ScaleHeight() const;
    QWidget* ActiveControl() const;         // the control with the focus, or null
    void SetFocus();
    bool Visible() const;
    QWidget* outerWindow() const;           // the window or the frame's sub-window around the form
    // The top-level window this window of its own was last shown over (announced as its owner), or null.
    QWidget* ownerWindow() const { return m_ownerWindow; }
    // Closing the dialog from outside counts as its close box; Esc reaches it only as its way out.
    void reject() override;
    // The close box presses the window's way out (wayOutButton) where one is shown; with this set (or
    // without one) it unloads the window with its own mode.
    void setCloseBoxUnloads(bool on) { m_closeBoxUnloads = on; }
    // Esc where no edit is under way: presses the window's way out (wayOutButton), or where it has none
    // and its close box unloads it, does what the close box does. False when it does nothing.
    bool escape();
    // The way out was pressed as a button (its access key) and the leave of `focused`'s control refused:
    // Esc or the close box, with nothing changed there since, leaves without that leave.
    void wayOutRefusedAt(QWidget* focused);

    void raiseKeyDown(int& keyCode, int shift) override { Form_KeyDown(keyCode, shift); }
    void raiseKeyPress(int& keyAscii) override { Form_KeyPress(keyAscii); }
    void raiseKeyUp(int& keyCode, int shift) override { Form_KeyUp(keyCode, shift); }
    bool previewsKeys() const override { return m_keyPreview; }

signals:
    void loaded();
    void activated();   // after Form_Activate
    void unloaded();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;   // Enter and Esc do only what the form's buttons say
    void resizeEvent(QResizeEvent* e) override;

    // The two unload steps without tearing down; MdiFrame asks its children in between.
    bool askUnload(int mode);
    void tearDown();

private:
    friend class MdiFrame;
    friend class CommandRun;
    friend class InputGate;
    friend void runCommand(QWidget* control, const std::function<void()>& handler);
    virtual bool unloadSequence(int mode);
    void commandRunEnded();
    void closeBox();
    void pressWayOut(QAbstractButton* out);
    bool leaveForWayOut(const QAbstractButton* out);
    void endModal();

    friend bool formBeingDeleted(const QWidget* control);

    bool m_loaded = false;
    bool m_closed = false;                  // unloaded: what is left of it waits to be deleted
    bool m_unloading = false;
    bool m_deleting = false;                // deleted outright, without an unload
    bool m_mdiChild = false;
    bool m_keyPreview = false;
    bool m_closeBoxUnloads = false;
    // the control whose leave the way out ran and a check refused, with what it held then
    struct RefusedLeave {
        QPointer<QWidget> control;
        QString waiting;
    } m_refusedLeave;
    int m_help = 0;
    bool m_modal = false;
    QWidget* defaultOwner() const;          // of a window shown without an owner
    bool m_ownedByDefault = false;          // the owner is defaultOwner's, not the caller's
    QPointer<QWidget> m_returnTo;           // the window active before a modal show
    QPointer<QWidget> m_ownerWindow;        // see ownerWindow()
    QList<QPointer<VbForm>> m_owned;
    int m_commandRuns = 0;
    int m_commandPumpDepth = 0;             // doEventsDepth() where the outermost run began
    int m_unloadAsked = -1;                 // the mode of an unload put off until the run ends
    bool m_deleteWaiting = false;           // unloaded during a run: deleted when it ends
    std::function<void()> m_wayOut;         // the way out pressed during a run: carried out when it ends
    quint32 m_commandEndedAt = 0;           // inputClockNow() when the last run ended
    bool m_commandEndedKnown = false;       // that clock was known then
};

// The run of one command of a form: while it runs, an unload asked by the close box or by another
// window's code is carried out when it ends, and the handler's own unload goes on at once but the form
// is deleted no sooner than the run's end, so the handler's code never reads a freed window. Nests.
// The adapters take it for every command they dispatch (runCommand); code takes one itself only to
// guard another window that it fills meanwhile.
class CommandRun {
public:
    explicit CommandRun(VbForm& form);
    ~CommandRun();
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;

private:
    QPointer<VbForm> m_form;
};

// Runs a command the user gave a control (a button's click, a menu item, a row's click or double
// click, a page's tab) inside its form's CommandRun: one press, one command. While a command of the form
// runs, a press that reaches the form from its pumps is dropped, except the form's way out ("Til baka",
// its cancel button), which is carried out when the command ends; code of the running command that
// presses a control itself runs it at once. A form being unloaded or gone runs nothing.
void runCommand(QWidget* control, const std::function<void()>& handler);
// Raises an event that the clerk's input may have raised and whose handler may send requests (a grid's
// cell left, the Click of a check box, option button, combo or list): outside any command it is a command
// of its own, inside one it is part of the running command.
void raiseAsCommand(QWidget* control, const std::function<void()>& handler);

// While it stands, the command under way is one the clerk chose from a menu: a window inside the main
// window that it shows is seen, the windows of their own over it moving aside. Any other show (a
// refill) moves no window.
class MenuChoice {
public:
    MenuChoice();
    ~MenuChoice();
    MenuChoice(const MenuChoice&) = delete;
    MenuChoice& operator=(const MenuChoice&) = delete;
};

// A button that leaves its window without being its cancel button (a locked window does not keep it
// on): pressed during a command it waits for it, as the way out does.
void markWayOut(QAbstractButton* button);
// The button Esc and the close box press: the window's shown, enabled cancel button, else its one way
// out ("Til baka", a button marked so); null when it has neither or two ways out. A button on a page of
// a tab control that is not shown counts as shown: the way out is the window's, from every page.
QAbstractButton* wayOutButton(const QWidget* form);

// The window of the form whose command runs now (the innermost), or the nearest window that form
// belongs to when its command has closed it; or the window of its own the command has shown over it and
// that still stands; null when no command runs. A window or box the command opens belongs to it.
QWidget* commandWindow();
// The window, or when it has gone, the nearest window it belongs to that still stands.
QWidget* returnWindowOf(QWidget* window);
// The window and the windows it belongs to, nearest first; taken when a box opens, as its command may
// close them before it returns.
QList<QPointer<QWidget>> ownerChain(QWidget* window);
// A box or modal window has closed: the keys go back to the first window of chain that still stands, to
// focus when it is still there, else the window's last focused control.
void giveKeysBack(const QList<QPointer<QWidget>>& chain, QWidget* focus);

// The form whose control target is: the nearest form around it, within its own window (a shortcut's, its
// action's control). A box or dialog that is no form is a window of its own, with no form around it.
VbForm* formAround(const QObject* target);
// The control is a window's own way out: "Til baka", its cancel button or a button marked so.
bool isWayOut(const QObject* control);

// The loaded forms in the order they were loaded (the former Forms collection).
QList<VbForm*> Forms();
int formsCount();
VbForm* findForm(const QString& name);      // the first loaded form of that name, or null
VbForm* activeForm();                       // the form that is active in the program, or null
// True while the form around control is being deleted outright (not unloaded): the form's own code is
// gone, so its controls raise no events on their way out.
bool formBeingDeleted(const QWidget* control);
void noteActivationChange();                // the frame tells when its active child changed

// One global instance of a form: created and loaded on first use, and anew after it was unloaded.
template <class T>
class GlobalForm {
public:
    T* get() {
        if (!m_form || !m_form->isLoaded()) {
            m_form = new T;
            m_form->Load();
        }
        return m_form;
    }
    T* operator->() { return get(); }
    T& operator*() { return *get(); }
    bool isLoaded() const { return m_form && m_form->isLoaded(); }
    T* ifLoaded() const { return isLoaded() ? m_form.data() : nullptr; }

private:
    QPointer<T> m_form;
};

// The program's one GlobalForm of form class T.
template <class T>
GlobalForm<T>& globalForm() {
    static GlobalForm<T> form;
    return form;
}

// A variable that holds one form created anew for each use (the shared work-form variable), and is
// empty again once that form is unloaded.
class FormVariable {
public:
    template <class T>
    T* setNew() {
        auto* f = new T;
        f->Load();
        m_form = f;
        return f;
    }
    void set(VbForm* form) { m_form = form; }
    VbForm* get() const { return m_form && m_form->isLoaded() ? m_form.data() : nullptr; }
    template <class I>
    I* as() const { return dynamic_cast<I*>(get()); }   // the typed view of the form's public members
    void clear() { m_form = nullptr; }                  // Set ... = Nothing
    explicit operator bool() const { return get() != nullptr; }

private:
    QPointer<VbForm> m_form;
};

}  // namespace adapters
