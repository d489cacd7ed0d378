#include "settingsfiles.h"

namespace core {

void SkrifaLogg(const QString&) {}
QString logFilePath() { return {}; }
QStringList LesaSkipanalinu(int) { return {QString()}; }
bool AthugaSkra(const QString&) { return false; }
QString FaWindowsMoppu() { return {}; }
QString LesaIni(const QString&, const QString&, const QString&) { return QStringLiteral("unknown"); }
QString iniPath(const QString& fileName) { return fileName; }
QString LesaRegistry(const QString&) { return {}; }
QString FaSkjalamoppu() { return {}; }

}  // namespace core
