#pragma once
// Profile (INI) files with the Windows profile semantics both the connector and the client rely on:
// section and key names compare case-insensitively, a section name may hold blanks, the value is the
// text after the first '=' with blanks trimmed, a line starting with ';' is a comment, and a write keeps
// every other line, creating the file or the section when absent. Bytes are Windows-1252.
#include <string>
#include <string_view>

namespace profile {

// The value, or deflt when the file, section or key is missing; cut to maxLen bytes. A value
// enclosed in double quotes loses them.
std::string readString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view deflt, size_t maxLen);

// The value read as a decimal integer (leading blanks, optional sign, digits up to the first other
// character; no digits give 0), or deflt when the key is missing or its value is empty.
long readInt(const std::string& path, std::string_view section, std::string_view key, long deflt);

// Writes or replaces the key; false when the file cannot be written or could not give the name
// back (line breaks, blanks around it, a key starting with ";" or "["). A value that reading would
// change (blanks around it, enclosing quotes) is stored inside quotes, so it reads back as written.
bool writeString(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value);

// The file that path names: path itself when it exists, else a file in the same folder whose name
// differs only in letter case ("korvall.ini" for "Korvall.ini"); "" when there is none.
std::string findFile(const std::string& path);

// Leading blanks, an optional sign and the digits up to the first other character; none give 0.
long toInt(std::string_view text);

}  // namespace profile
