/*
 * Turns a failed condition and its source position into one text, sent to Qt's warning output and
 * to SkrifaLogg.
 */
#include "checks.h"

#include "settingsfiles.h"

#include <QString>
#include <QtGlobal>

namespace core {

void logBrokenAssumption(const char* condition, const char* file, int line) {
    const QString text = QStringLiteral("Broken assumption: %1 (%2:%3) ").arg(QLatin1String(condition), QLatin1String(file)).arg(line);
    qWarning("%s", qPrintable(text));
    SkrifaLogg(text);
}

}  // namespace core
