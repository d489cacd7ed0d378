#pragma once
// The three start-up services around the log-in: the port of the register service from the port-lookup
// service, the check of the freshly opened connection, and the version check.
#include "requesttext.h"

#include <QString>

class QWidget;

namespace shell {

// Asks "PortServer" for the port of the service and writes it, trimmed, under the service key in section
// "Socket Korvall" of the connector's settings file; false when no port came or it could not be written.
// A run-time error shows its text and ends the program.
bool FaPort(const QString& thjonusta, QWidget* eigandi);

// Checks the logged-in connection (request 708); the flag is set only for the development server. An answer
// without connection information ends the program.
void AthugaGrunn(bool& throunarvel);

// Tells the server the running version (request 657) and offers a newer one when the server has it.
// Every answer that comes with a record has it read, offer or not. Fetching the newer version, or
// quitting where it must be fetched, ends the program.
void AthugaUtgafu(const QString& kerfi);

// The text of the version check (every field followed by ";").
core::RequestText versionCheckText(const QString& kerfi);

}  // namespace shell
