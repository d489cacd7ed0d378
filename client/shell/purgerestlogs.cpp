/*
 * Walks a tree of year and month folders and deletes the old ones from the leaves up. Entries
 * whose names are not plain numbers of the right length are left alone, and failures are not
 * reported.
 */
#include "purgerestlogs.h"

#include "clock.h"
#include "folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {
namespace {

// A folder name of exactly that many digits, as a number; -1 otherwise.
int numberedName(const QString& name, int digits) {
    if (name.size() != digits) return -1;
    // isDigit also accepts the digits of other scripts, so the code point test limits it to 0 to
    // 9.
    for (QChar c : name)
        if (!c.isDigit() || c.unicode() > 127) return -1;
    return name.toInt();
}

QFileInfoList entriesOf(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Deletes an entry and, for a real folder, everything in it; a link is unlinked, its target untouched.
void removeTree(const QFileInfo& entry) {
    // isDir follows links, so the link test comes first; otherwise the target's contents would be
    // deleted.
    if (entry.isSymLink() || !entry.isDir()) {
        QFile::remove(entry.filePath());
        return;
    }
    for (const QFileInfo& child : entriesOf(entry.filePath())) removeTree(child);
    QDir().rmdir(entry.filePath());
}

}  // namespace

void PurgeRestLogs(const QDate& today, const QString& root) {
    try {
        const QFileInfo rootInfo(root);
        if (root.isEmpty() || rootInfo.isSymLink() || !rootInfo.isDir()) return;
        for (const QFileInfo& yearEntry : entriesOf(root)) {
            const int year = numberedName(yearEntry.fileName(), 4);
            if (year < 0) continue;
            if (year < today.year()) {
                removeTree(yearEntry);
                continue;
            }
            if (year != today.year() || yearEntry.isSymLink() || !yearEntry.isDir()) continue;
            for (const QFileInfo& monthEntry : entriesOf(yearEntry.filePath())) {
                const int month = numberedName(monthEntry.fileName(), 2);
                // In May (5) the months 01 and 02 go and 03 to 05 stay; from January to March the
                // bound is 0 or less and none go.
                if (month >= 1 && month <= today.month() - 3) removeTree(monthEntry);
            }
        }
    } catch (...) {
    }
}

void PurgeRestLogs() { PurgeRestLogs(adapters::today(), adapters::cacheFolder()); }

}  // namespace shell
