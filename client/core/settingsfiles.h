#pragma once
// The client's surroundings: settings files in the Windows folder, registry reads, the command line,
// the download folder and the debug log.
#include <QString>
#include <QStringList>

namespace core {

// Appends the text, directly followed by the date and time, to "TVLOG.TXT" in the data folder when
// the debug switch is on; a log of more than 16,800 bytes is emptied first. Failures lose the line silently.
void SkrifaLogg(const QString& text);
QString logFilePath();

// The command-line words (blanks and tabs separate, quotes are plain), at most maxCount; position 0 empty.
QStringList LesaSkipanalinu(int maxCount = 10);

bool AthugaSkra(const QString& path);   // the file can be opened for reading
QString FaWindowsMoppu();               // the Windows folder with a trailing "/"; "" when it cannot be determined

// A value of a profile file looked up in the Windows folder, else the current folder; "unknown" for a
// missing file, section or key and for an empty value.
QString LesaIni(const QString& fileName, const QString& section, const QString& key);
QString iniPath(const QString& fileName);   // where LesaIni looks for the file
// Writes a value of a profile file named without a folder: the one in the Windows folder (the current
// folder when there is none). False when it cannot be written.
bool SkrifaIni(const QString& fileName, const QString& section, const QString& key, const QString& value);

QString LesaRegistry(const QString& path);  // "" when it cannot be read
QString FaSkjalamoppu();                    // the downloads folder, else the documents folder

}  // namespace core
