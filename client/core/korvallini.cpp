/*
 * Finds the connector's settings file anew for each read and write, so lesaKorvall and
 * skrifaKorvall follow one search order and nothing is cached. A changed current folder or a file
 * that has since appeared therefore counts from the next call. Where the search finds nothing,
 * korvallIniPath still gives a path, which a write can then create.
 */
#include "korvallini.h"

#include "folders.h"
#include "inifile.h"

#include <QDir>
#include <QFileInfo>

namespace core {
namespace {

// The readable file of that name in the folder, whatever its letter case; "" when none.
QString readableIn(const QString& folder, const QString& name) {
    // An empty PATH entry, or a Windows folder that is not known, is skipped here instead of being
    // searched.
    if (folder.isEmpty()) return {};
    const QString path = adapters::findFileNoCase(folder, name);
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() ? info.absoluteFilePath() : QString();
}

}  // namespace

QString korvallIniPath() {
    const QString name = QString::fromLatin1(kKorvallIni);
    const QString windows = adapters::windowsFolder();
    if (QString found = readableIn(windows, name); !found.isEmpty()) return found;

    QStringList folders{QDir::currentPath(), windows};
    const QString path = qEnvironmentVariable("PATH");
    for (const QString& folder : path.split(u':')) folders << folder;
    for (const QString& folder : folders)
        if (QString found = readableIn(folder, name); !found.isEmpty()) return found;

    // Without a Windows folder, a new file belongs in the current folder.
    if (windows.isEmpty()) return QDir::current().filePath(name);
    return adapters::findFileNoCase(windows, name);
}

QString lesaKorvall(const QString& section, const QString& key) {
    const QString value = adapters::ProfileFile::readString(korvallIniPath(), section, key, {}, 254);
    return value.isEmpty() ? QStringLiteral("unknown") : value;
}

bool skrifaKorvall(const QString& section, const QString& key, const QString& value) {
    const QString path = korvallIniPath();
    // The path may name a file not created yet, so its folder is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return adapters::ProfileFile::writeString(path, section, key, value);
}

}  // namespace core
