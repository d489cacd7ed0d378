#pragma once
// Windows-1252, the one code page of every text at the connector boundary and in profile files.
#include <string>
#include <string_view>

namespace cp1252 {

char32_t toUnicode(unsigned char byte);          // undefined bytes map to their C1 code point
int fromUnicode(char32_t cp);                    // -1 when the code page has no such character

std::string fromUtf8(std::string_view utf8);     // a character outside the code page becomes '?'
std::string toUtf8(std::string_view bytes);

}  // namespace cp1252
