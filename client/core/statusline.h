#pragma once
// The main window's status panels as the rest of the program writes them. The main window implements
// this and installs itself; until then (and in tests that install nothing) the texts are only kept.
#include <QString>

namespace core {

enum class StatusPanel {
    panBod,     // messages and remarks: SetjaStodu, status messages
    panBas,     // the database in use: SynaGrunn
    panVer,     // the user number
    panNot,     // the user name; report headers read it back
};

class StatusLine {
public:
    virtual ~StatusLine() = default;
    virtual void setPanelText(StatusPanel panel, const QString& text) = 0;
    virtual QString panelText(StatusPanel panel) const = 0;
};

StatusLine& statusLine();                   // the installed one, else a line that only keeps the texts
void installStatusLine(StatusLine* line);   // nullptr restores the keeping one
int statusLineInstalls();                   // how many lines were installed: a word stands on one line only

}  // namespace core
