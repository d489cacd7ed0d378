#pragma once
// What the user is told about the outcome of a request: the request layer's explanation of a return code,
// the server's database error texts, and the numbered status-line messages of the forms.
#include <QString>

namespace core {

// Explains the return code of the last request (message number 105) in the message box or on the status
// line; code 1801 rolls an open transaction back and ends the program. Always 0.
int SynaBeidniSkilabod(int nr);

// The sentence for a database error number given as text, with or without its minus sign.
QString FaGagnagrunnsVillu(const QString& villa);

// Writes status-line message nr (0 clears the line; 105 explains the last return code). Always 0.
int SynaSkilabod(int nr);
// Message nr told as progress, for a step that the command goes on from: no word of its own.
void showProgressMessage(int nr);

// Message 128 with a code kept from an earlier reply, for when a roll-back has replaced the header since.
void SynaGognEkkiSend(const QString& kodi);

}  // namespace core
