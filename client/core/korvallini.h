#pragma once
// The connector's settings file, as the start-up finds it; every part of the program reads and writes it
// here. Both go to the one file that the connector itself will open, so that a value written for it is
// never left in a file it does not read.
#include <QString>

namespace core {

inline constexpr const char* kKorvallIni = "Korvall.ini";

// The file the connector uses: the Windows folder's when it is readable there, else the first one on its
// search path (current folder, Windows folder, each PATH entry); with none, a new one in the Windows folder.
QString korvallIniPath();

// A value of that file, "unknown" when the file, section or key is missing or the value is empty.
QString lesaKorvall(const QString& section, const QString& key);
// Writes a value into that file; false when it could not be written.
bool skrifaKorvall(const QString& section, const QString& key, const QString& value);

}  // namespace core
