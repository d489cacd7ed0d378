#pragma once
// Windows-1252 for Qt strings: every text at the connector boundary and in profile files.
#include <QByteArray>
#include <QString>

namespace adapters {

QByteArray toCp1252(const QString& text);       // a character outside the code page becomes '?'
QString fromCp1252(const QByteArray& bytes);
QString fromCp1252(const char* bytes);          // up to the first NUL
int cp1252Code(QChar c);                        // the byte of one character, -1 outside the code page

}  // namespace adapters
