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

// What the message panel panBod says, by one rule. A word a command of the clerk's tells (an outcome, a
// refusal, a "not found", a print's end) stands until the clerk's next key or click; his answer in a box
// the command waits on is part of the command and ends nothing. Nothing clears a word that stands:
// the requests of the command and those that follow of themselves (adapters::OfItself, and all that
// runs outside the clerk's commands) leave it, and what these of themselves write is not written over
// it. A later word of the command takes the place of the one before, or, once the clerk has answered a
// question of the command since that one, joins it ("… – …", the later last); the request layer's
// explanation of a refusal joins the word before it and goes again with the command's next request,
// leaving that word standing; a progress text shows after
// them until the commands end. With no word standing the line is written as it is told, and what comes
// of itself never stands.
enum class LineText {
    Word,       // "" clears the line
    Refusal,    // the request layer's explanation of a refused request: a word until the command's own
                // next request or word
    Progress,   // what a command is doing now
    Trace,      // a request's trace in debug mode
};
void writeLine(const QString& text, LineText kind);
void clearForRequest();   // a request begins: the line is cleared unless a word stands
void boxAnswered();       // the clerk has answered a question of the program's box (BirtaBodBox)

StatusLine& statusLine();                   // the installed one, else a line that only keeps the texts
void installStatusLine(StatusLine* line);   // nullptr restores the keeping one
int statusLineInstalls();                   // how many lines were installed: a word stands on one line only

}  // namespace core
