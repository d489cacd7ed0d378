#pragma once
// Profile (INI) files for Qt callers, in Windows-1252 with the Windows profile semantics of the shared module.
#include <QString>

namespace adapters {

namespace ProfileFile {

// The value or deflt; values longer than maxLen characters are cut.
QString readString(const QString& path, const QString& section, const QString& key, const QString& deflt = {},
                   int maxLen = 254);
long readInt(const QString& path, const QString& section, const QString& key, long deflt);
bool writeString(const QString& path, const QString& section, const QString& key, const QString& value);

}  // namespace ProfileFile

// The file of that name in the folder, its name compared without case; folder + name when none matches.
QString findFileNoCase(const QString& folder, const QString& name);

}  // namespace adapters
