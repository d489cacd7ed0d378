/*
 * Builds folder paths from environment variables, the home folder, Qt's standard locations and the
 * install prefix. The config, data and cache folders share one rule, in xdgFolder, and the last
 * two can also be created through ensured(). Registry reads go to the installed object or to a
 * built-in one that knows a single path.
 */
#include "folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace adapters {
namespace {

// An unset variable and an empty one give the same answer. cleanPath drops a trailing slash, so
// callers can append their own part.
QString envFolder(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString() : QDir::cleanPath(value);
}

// $XDG_<kind>_HOME/talvorn, else ~/<fallback>/talvorn; "" when there is no home either.
QString xdgFolder(const char* variable, const char* fallback) {
    QString base = envFolder(variable);
    if (base.isEmpty()) {
        const QString home = envFolder("HOME");
        if (home.isEmpty()) return {};
        base = home + u'/' + QLatin1String(fallback);
    }
    return base + QStringLiteral("/talvorn");
}

// Only a folder that is made here gets the owner-only permissions; one that exists already keeps
// its own.
QString ensured(const QString& folder, bool ensure) {
    if (ensure && !folder.isEmpty() && !QDir(folder).exists()) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder;
}

class DefaultRegistry : public Registry {
public:
    QString read(const QString& path) const override {
        if (path.compare(QLatin1String(kDownloadsShellFolder), Qt::CaseInsensitive) == 0) return downloadsFolder();
        return {};
    }
};

const Registry* g_registry = nullptr;

}  // namespace

const char* const kDownloadsShellFolder =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell "
    "Folders\\{374DE290-123F-4565-9164-39C4925E467B}";

QString windowsFolder() {
    const QString windir = envFolder("WINDIR");
    return windir.isEmpty() ? xdgFolder("XDG_CONFIG_HOME", ".config") : windir;
}

QStringList programFolders() {
    QStringList folders;
    // Qt knows the executable's folder only once the application object exists, so an early call
    // gets the shared folder alone.
    if (QCoreApplication::instance()) folders << QCoreApplication::applicationDirPath();
    folders << QDir::cleanPath(QStringLiteral(TALVORN_INSTALL_PREFIX "/share/talvorn"));
    return folders;
}

QString dataFolder(bool ensure) { return ensured(xdgFolder("XDG_DATA_HOME", ".local/share"), ensure); }

QString cacheFolder(bool ensure) { return ensured(xdgFolder("XDG_CACHE_HOME", ".cache"), ensure); }

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString downloadsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }

const Registry& registry() {
    static DefaultRegistry fallback;
    // Chosen at each call, so a registry installed later takes effect at once. The pointer is not
    // owned: the object has to live until it is replaced.
    return g_registry ? *g_registry : fallback;
}

void installRegistry(const Registry* r) { g_registry = r; }

}  // namespace adapters
