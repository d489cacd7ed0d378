#pragma once
// Reply fields that must hold a whole number, read as the program's conversions read them: a field that
// is not one raises run-time error 13 and one beyond the target's range error 6.
#include <QString>

namespace core {

int wholeNumber16(const QString& field);   // -32768..32767
int wholeNumber32(const QString& field);   // the 32-bit range

}  // namespace core
