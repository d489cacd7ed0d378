#pragma once
// Base64 text to bytes (the standard alphabet; characters outside it, line breaks and blanks among
// them, are skipped). Decodes only.
#include <QByteArray>
#include <QString>

namespace web {

// Empty for a text of fewer than four characters. A longer text that yields no whole group raises 9.
QByteArray Base64Decode(const QString& text);

}  // namespace web
