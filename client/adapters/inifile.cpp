/*
 * Passes profile reads and writes on to the shared module, turning section, key and value into
 * Windows-1252 bytes and results back into QString, and finds files by name without regard to
 * case.
 */
#include "inifile.h"

#include "cp1252string.h"
#include "profilefile.h"

#include <QDir>
#include <QFile>

namespace adapters {
namespace {
// A path goes in the encoding Qt uses for file names, not in Windows-1252 like the contents.
std::string pathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
std::string cp(const QString& text) { return toCp1252(text).toStdString(); }
QString fromCp(const std::string& bytes) { return fromCp1252(QByteArray::fromStdString(bytes)); }
}  // namespace

namespace ProfileFile {

QString readString(const QString& path, const QString& section, const QString& key, const QString& deflt,
                   int maxLen) {
    // A negative maxLen would become a huge size_t, so it counts as 0.
    return fromCp(profile::readString(pathBytes(path), cp(section), cp(key), cp(deflt), size_t(std::max(0, maxLen))));
}

long readInt(const QString& path, const QString& section, const QString& key, long deflt) {
    return profile::readInt(pathBytes(path), cp(section), cp(key), deflt);
}

bool writeString(const QString& path, const QString& section, const QString& key, const QString& value) {
    return profile::writeString(pathBytes(path), cp(section), cp(key), cp(value));
}

}  // namespace ProfileFile

QString findFileNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // The exact name wins where both A.ini and a.ini exist.
    if (dir.exists(name)) return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return dir.filePath(name);
}

}  // namespace adapters
