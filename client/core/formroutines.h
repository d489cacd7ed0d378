#pragma once
// Shared window routines: error report, status line, placing windows, read-only windows, list choice,
// hourglass, and the end of the program.
#include "vberror.h"

#include <QString>
#include <QStringList>

class QWidget;
class QComboBox;
class QListWidget;

namespace core {

// "Villa: " + number + " " + the error's text in the system's plain box, OK only, application title.
void SynaVillu(int number);
void SynaVillu(const vb::Error& error);

// The message panel panBod, by the status line's one rule (statusline.h).
void SetjaStodu(const QString& text);      // a word told to the clerk; "" clears the line
void showProgress(const QString& text);    // what the command is doing now: no word
void showRequestTrace(const QString& text);   // a request's trace in debug mode: no word
void SynaGrunn(const QString& name);    // database panel panBas

void MidjaForm(QWidget* window);        // centres on the main window and takes its icon
void SynaForm(QWidget* window);         // restores a minimised window, then MidjaForm; does not show it
void SkiptaLinu(QWidget* window);       // turns the main window's toolbar on or off with mnuLina

void VirkjaStyringar(QWidget* window, bool enabled);  // tab stop and enabled of the input controls
void LaesaFormi(QWidget* window);       // read-only window: only its cancel button stays usable

void VeljaKodaILista(QComboBox* list, const QString& code);   // first entry beginning with code
void VeljaKodaILista(QListWidget* list, const QString& code);

void SynaStundaglas(QWidget* target = nullptr);   // hourglass on the target, or the whole screen
void FelaStundaglas(QWidget* target = nullptr);   // standard pointer on the target, or the whole screen

// SynaStundaglas now, FelaStundaglas on every way out.
class ScopedHourglass {
public:
    explicit ScopedHourglass(QWidget* target = nullptr) : m_target(target) { SynaStundaglas(m_target); }
    ~ScopedHourglass() { FelaStundaglas(m_target); }
    ScopedHourglass(const ScopedHourglass&) = delete;
    ScopedHourglass& operator=(const ScopedHourglass&) = delete;

private:
    QWidget* m_target;
};

// Ends the program at once: no unload handling, no end-of-session request. When the installed service
// returns (a test recorder), this throws adapters::ProgramEnded so that nothing after the end runs.
[[noreturn]] void endProgram(int exitCode = 0);

}  // namespace core
