#include "cp1252string.h"

#include <algorithm>

#include "cp1252.h"

namespace adapters {

QByteArray toCp1252(const QString& text) {
    const std::string bytes = cp1252::fromUtf8(text.toStdString());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString fromCp1252(const QByteArray& bytes) {
    // Windows-1252 is Latin-1 but for 0x80-0x9F: a text without those is read as Latin-1 at once.
    const bool latin1 = std::none_of(bytes.cbegin(), bytes.cend(), [](char b) {
        return static_cast<unsigned char>(b) >= 0x80 && static_cast<unsigned char>(b) <= 0x9F;
    });
    if (latin1) return QString::fromLatin1(bytes);
    return QString::fromStdString(cp1252::toUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

QString fromCp1252(const char* bytes) { return bytes ? fromCp1252(QByteArray(bytes)) : QString(); }

int cp1252Code(QChar c) {
    if (c.isSurrogate()) return -1;
    return cp1252::fromUnicode(char32_t(c.unicode()));
}

}  // namespace adapters
