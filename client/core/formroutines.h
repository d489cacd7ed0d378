#pragma once
// Shared window routines: error report, status line, placing windows, read-only windows, list choice,
// hourglass, and the end of the program.
#include "vberror.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class QComboBox;
class QListWidget;

namespace core {

// "Villa: " + number + " " + the error's text in the system's plain box, OK only, application title.
void SynaVillu(int number);
void SynaVillu(const vb::Error& error);

void SetjaStodu(const QString& text);   // message panel panBod; "" clears it
void SetjaBeidnaspor(const QString& text);   // a request's trace in debug mode there: no road's word
// What a road came to, told at its end, stands on the line until the clerk presses a key or a button:
// the requests that follow of themselves (a list active again asks for its row) do not clear it.
bool OrdStendur();
void SynaGrunn(const QString& name);    // database panel panBas

// What a road came to (a refusal, an outcome) as the status line tells it at one step, told there again
// when the guard ends: every request clears the line, so the road's requests after that step would wipe
// it. Guards nest: a road inside another (a print inside a delivery, the delivery window's action inside
// the window's opener) hands its words to the road around it, which tells them with its own once its own last
// request is done, in the order they came, and a word the line shows then that none of them is goes
// last. The road around keeps the words of the last road inside it only. The words told at the end stand
// (OrdStendur). A road whose window closes at its end, and whose opener then goes on without a guard,
// tells them in a box instead.
class StadaStendur {
public:
    enum class Hvar { Stodulina, Box };
    explicit StadaStendur(Hvar hvar = Hvar::Stodulina);
    ~StadaStendur();
    StadaStendur(const StadaStendur&) = delete;
    StadaStendur& operator=(const StadaStendur&) = delete;
    void geyma();   // keeps what the message panel says now, in place of what this road kept before
    void segjaIBox() { m_hvar = Hvar::Box; }   // told in a box after all

    static QString saman(const QStringList& ord);   // the words of a road as one line tells them

private:
    struct Ord {
        QString texti;
        bool eigid;   // this road's own, else the last road's inside it
    };
    void takaVid(const QStringList& ord);

    Hvar m_hvar;
    StadaStendur* m_ytri;
    int m_villur;   // exceptions in flight when the road began
    QList<Ord> m_ord;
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
