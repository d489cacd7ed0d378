#pragma once
// Shared window routines: error report, status line, placing windows, read-only windows, list choice,
// hourglass, and the end of the program.
#include "vberror.h"

#include <QString>

class QWidget;
class QComboBox;
class QListWidget;

namespace core {

// "Villa: " + number + " " + the error's text in the system's plain box, OK only, application title.
void SynaVillu(int number);
void SynaVillu(const vb::Error& error);

void SetjaStodu(const QString& text);   // message panel panBod; "" clears it
void SynaGrunn(const QString& name);    // database panel panBas

// What the status line tells at one step of a road (a refusal, an outcome), told there again when the
// guard ends: every request clears the line, so the road's requests after that step would wipe it. A
// road whose window closes at its end, and whose opener then goes on, tells it in a box instead.
class StadaStendur {
public:
    enum class Hvar { Stodulina, Box };
    explicit StadaStendur(Hvar hvar = Hvar::Stodulina) : m_hvar(hvar) {}
    ~StadaStendur();
    StadaStendur(const StadaStendur&) = delete;
    StadaStendur& operator=(const StadaStendur&) = delete;
    void geyma();   // keeps what the message panel says now
    void segjaIBox() { m_hvar = Hvar::Box; }   // told in a box after all

private:
    Hvar m_hvar;
    QString m_texti;
};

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
