/*
 * Reads and writes profile settings, appends to the debug log, splits the command line and finds
 * the download folder. A read goes from LesaIni through iniPath, which tries the Windows folder
 * and then the current one; SkrifaIni chooses its folder by a simpler rule. SkrifaLogg works only
 * while the session's gKembiham switch is on, and it opens and closes the log for each line, so no
 * handle is kept between calls.
 */
#include "settingsfiles.h"

#include "krokar.h"

#include "clock.h"
#include "commandline.h"
#include "cp1252string.h"
#include "folders.h"
#include "inifile.h"
#include "session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {
namespace {

constexpr qint64 kLogLimit = 16800;

// The system's long time format without a time zone, which the log never showed.
QString longTimeFormat() {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // The run of "t" goes together with the blanks around it, so "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return format.trimmed().isEmpty() ? QStringLiteral("HH:mm:ss") : format.trimmed();
}

}  // namespace

QString logFilePath() {
    const QString folder = adapters::dataFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/TVLOG.TXT");
}

void ekkiTengt(const char* name) { SkrifaLogg(QStringLiteral("ekki tengt: ") + QString::fromUtf8(name)); }

void SkrifaLogg(const QString& text) {
    if (!session().gKembiham) return;
    if (adapters::dataFolder(true).isEmpty()) return;
    const QByteArray path = QFile::encodeName(logFilePath());

    struct stat st {};
    // lstat looks at the path itself, not at a link's target, so only a regular file is emptied. A
    // log of exactly 16800 bytes still grows; one of 16801 starts afresh.
    const bool empty = ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kLogLimit;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | (empty ? O_TRUNC : 0),
                          0600);
    // The mode given to open counts only for a newly created file, so fchmod is needed to narrow
    // an existing one.
    if (fd < 0) return;
    ::fchmod(fd, 0600);

    const QDateTime now = adapters::now();
    const QLocale locale = QLocale::system();
    const QString line = text + locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                         locale.toString(now.time(), longTimeFormat()) + QStringLiteral("\r\n");
    const QByteArray bytes = adapters::toCp1252(line);
    qsizetype written = 0;
    // write may take fewer bytes than offered, so the loop goes on from the last position; an
    // error or 0 drops the rest.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n <= 0) break;
        written += n;
    }
    ::close(fd);
}

QStringList LesaSkipanalinu(int maxCount) {
    QStringList args(std::max(0, maxCount) + 1);
    int count = 0;
    bool inside = false;
    const QString line = adapters::commandLine();
    for (QChar c : line) {
        if (c == u' ' || c == u'\t') {
            inside = false;
            continue;
        }
        if (!inside) {
            // The limit is tested when a new word starts: with maxCount 2 the line "a b c" stops
            // at "c" and gives "", "a", "b".
            if (count == maxCount) break;
            ++count;
            inside = true;
        }
        args[count].append(c);
    }
    return args.mid(0, count + 1);
}

bool AthugaSkra(const QString& path) {
    if (path.isEmpty() || QFileInfo(path).isDir()) return false;
    QFile file(path);
    const bool ok = file.open(QIODevice::ReadOnly);
    file.close();
    return ok;
}

QString FaWindowsMoppu() {
    QString folder = adapters::windowsFolder();
    if (folder.isEmpty()) return {};
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

QString iniPath(const QString& fileName) {
    const QString windows = FaWindowsMoppu();
    if (!windows.isEmpty()) {
        const QString path = adapters::findFileNoCase(windows, fileName);
        if (AthugaSkra(path)) return path;
    }
    // This path is returned without a check, so a caller must expect that the file does not exist.
    return adapters::findFileNoCase(QDir::currentPath(), fileName);
}

QString LesaIni(const QString& fileName, const QString& section, const QString& key) {
    const QString value = adapters::ProfileFile::readString(iniPath(fileName), section, key, {}, 254);
    return value.isEmpty() ? QStringLiteral("unknown") : value;
}

bool SkrifaIni(const QString& fileName, const QString& section, const QString& key, const QString& value) {
    const QString windows = FaWindowsMoppu();
    const QString folder = windows.isEmpty() ? QDir::currentPath() : windows;
    return adapters::ProfileFile::writeString(adapters::findFileNoCase(folder, fileName), section, key, value);
}

QString LesaRegistry(const QString& path) { return adapters::registry().read(path); }

QString FaSkjalamoppu() {
    QString p = LesaRegistry(QLatin1String(adapters::kDownloadsShellFolder));
    // mid(13) cuts the 13 characters of "%USERPROFILE%", so the variable has to stand at the very
    // start of the value.
    if (!p.isEmpty() && p.contains(QLatin1String("USERPROFILE")))
        p = qEnvironmentVariable("USERPROFILE") + p.mid(13);
    if (p.isEmpty()) p = adapters::documentsFolder();
    return p;
}

}  // namespace core
