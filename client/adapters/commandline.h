#pragma once
// The program's command line as one text, the words joined by blanks; replaceable for tests.
#include <QString>

namespace adapters {

QString commandLine();                      // the arguments after the program name
void setCommandLine(const QString& line);   // a null string returns to the real arguments

}  // namespace adapters
