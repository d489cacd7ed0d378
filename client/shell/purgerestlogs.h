#pragma once
// Removes the web-service call logs older than two months from the call-log folder: month folders
// ("yyyy/mm") of the current year before the last three months, and every folder of an earlier year.
// Links are removed as links, never followed; a folder that cannot be removed is passed over silently.
#include <QDate>
#include <QString>

namespace shell {

void PurgeRestLogs();
void PurgeRestLogs(const QDate& today, const QString& root);

}  // namespace shell
