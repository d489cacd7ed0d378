/*
 * Returns the replacement line while one is set, even an empty one, and otherwise joins the
 * application's arguments without quoting.
 */
#include "commandline.h"

#include <QCoreApplication>
#include <QStringList>

namespace adapters {
namespace {
QString g_line;  // null: the real arguments
}

QString commandLine() {
    if (!g_line.isNull()) return g_line;
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty()) args.removeFirst();
    return args.join(u' ');
}

void setCommandLine(const QString& line) { g_line = line; }

}  // namespace adapters
