/*
 * Reads and changes single values of INI files, going through the file anew on each call and
 * caching nothing. A path is resolved by findFile, split into lines by load and classified line by
 * line with parse; lookup and writeString share these steps, so both see the same sections and
 * keys. readString and readInt turn what lookup finds into text or a number. writeString replaces
 * or inserts one line in memory, then writes the whole file back.
 */
#include "profilefile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fstream>
#include <optional>
#include <sstream>
#include <strings.h>
#include <vector>

namespace profile {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Upper and lower case of the Windows-1252 letters, so "Socket Korvall" and "SOCKET KORVALL" match
// and so do the Icelandic letters.
unsigned char fold(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // Adding 32 pairs the accented capitals with their small letters: 0xDE becomes 0xFE. 0xD7 is
    // left out because it is the multiplication sign, which has no case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    // The capitals below 0xA0 do not follow the distance of 32: three lie 16 below their small
    // letter, and 0x9F pairs with 0xFF.
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

enum class Kind { Other, Section, Entry };

// The views point into the text given to parse, so that text must outlive the Line and stay
// unchanged while it is used.
struct Line {
    Kind kind = Kind::Other;
    std::string_view name;   // section or key, trimmed
    std::string_view value;  // entry value, trimmed
};

Line parse(std::string_view raw) {
    std::string_view s = trim(raw);
    Line line;
    if (s.empty() || s.front() == ';') return line;
    if (s.front() == '[') {
        s.remove_prefix(1);
        const size_t close = s.find(']');
        line.kind = Kind::Section;
        // Without a closing bracket, close is npos and substr takes the rest of the line, so
        // "[Socket" still opens the section Socket.
        line.name = trim(s.substr(0, close));
        return line;
    }
    line.kind = Kind::Entry;
    const size_t eq = s.find('=');
    if (eq == std::string_view::npos) {
        // A line without '=' is a key with an empty value: readString then gives the empty text,
        // while readInt gives its default.
        line.name = s;
    } else {
        line.name = trim(s.substr(0, eq));
        line.value = trim(s.substr(eq + 1));
    }
    return line;
}

struct FileLines {
    std::vector<std::string> lines;
    // Decided by the first line alone. writeString ends every line the same way, so a file with
    // mixed line ends comes out uniform.
    bool crlf = false;
};

std::optional<FileLines> load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    FileLines f;
    size_t start = 0;
    // A closing newline adds no empty line: "a\n" gives one line, "a\n\n" gives two.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            if (f.lines.empty()) f.crlf = true;
        }
        f.lines.push_back(std::move(line));
        start = end + 1;
    }
    return f;
}

std::optional<std::string> lookup(const std::string& path, std::string_view section,
                                  std::string_view key) {
    const std::string found = findFile(path);
    if (found.empty()) return std::nullopt;
    const auto file = load(found);
    if (!file) return std::nullopt;
    bool inSection = false;
    for (const std::string& raw : file->lines) {
        const Line line = parse(raw);
        if (line.kind == Kind::Section) {
            // Set anew at every section line, so two sections of the same name are searched as if
            // they were one, and the first matching key wins.
            inSection = sameName(line.name, section);
        } else if (inSection && line.kind == Kind::Entry && sameName(line.name, key)) {
            std::string_view v = line.value;
            // Takes off one pair of quotes, the pair storedValue may have added, so blanks inside
            // them survive. The size test leaves a value that is a single quote mark as it is.
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            return std::string(v);
        }
    }
    return std::nullopt;
}

// Creates missing parents first by calling itself on the path up to the last slash: for "a/b/c"
// the order is a, a/b, a/b/c. An existing path that is not a folder gives false.
bool makeFolders(const std::string& folder) {
    if (folder.empty()) return true;
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash))) return false;
    // EEXIST counts as success because another process may have made the folder since the stat
    // above. Mode 0700 gives access to the owner alone.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// A name with blanks around it could not be found again: the file's names are read trimmed.
bool untrimmed(std::string_view s) { return !s.empty() && (isBlank(s.front()) || isBlank(s.back())); }

// A value that reading would change (blanks around it trimmed, enclosing quotes taken off) is
// written inside quotes, which reading takes off again.
std::string storedValue(std::string_view value) {
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    if (quoted || untrimmed(value)) return "\"" + std::string(value) + "\"";
    return std::string(value);
}

}  // namespace

long toInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tested before multiplying, because overflow of a signed number is undefined in C++. A
        // number too large for long is held at LONG_MAX or LONG_MIN.
        if (value > (LONG_MAX - digit) / 10) return negative ? LONG_MIN : LONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

std::string findFile(const std::string& path) {
    struct stat st {};
    if (path.empty()) return {};
    if (stat(path.c_str(), &st) == 0) return path;
    const size_t slash = path.find_last_of('/');
    // Keeps the slash, so that a name found there can be appended directly. Only the last part of
    // the path is matched without regard to case; the folder must be spelled exactly.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::vector<std::string> matches;
    while (const dirent* entry = readdir(dir))
        if (strcasecmp(entry->d_name, name.c_str()) == 0) matches.emplace_back(entry->d_name);
    closedir(dir);
    if (matches.empty()) return {};
    // Several spellings side by side: take one by a fixed rule so every reader agrees.
    std::sort(matches.begin(), matches.end());
    // The order is by bytes, which puts capitals first: of "KORVALL.INI" and "korvall.ini" the
    // former is taken.
    return folder + matches.front();
}

std::string readString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view deflt, size_t maxLen) {
    std::string value = lookup(path, section, key).value_or(std::string(deflt));
    // The limit applies to the default as well, and counts bytes after enclosing quotes are gone.
    if (value.size() > maxLen) value.resize(maxLen);
    return value;
}

long readInt(const std::string& path, std::string_view section, std::string_view key, long deflt) {
    const auto value = lookup(path, section, key);
    if (!value || value->empty()) return deflt;
    return toInt(*value);
}

bool writeString(const std::string& path, std::string_view section, std::string_view key,
                 std::string_view value) {
    // A line break in a name or value would forge further lines of the file.
    if (section.empty() || key.empty() || hasLineBreak(section) || hasLineBreak(key) ||
        section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos ||
        hasLineBreak(value))
        return false;
    // Names the file could not give back: blanks around them, or a key read as a comment or a
    // section line.
    if (untrimmed(section) || untrimmed(key) || key.front() == ';' || key.front() == '[') return false;
    const std::string stored = storedValue(value);
    std::string target = findFile(path);
    FileLines file;
    if (target.empty()) {
        target = path;
        const size_t slash = target.find_last_of('/');
        if (slash != std::string::npos && !makeFolders(target.substr(0, slash))) return false;
    } else if (auto loaded = load(target)) {
        file = std::move(*loaded);
    } else {
        // The file exists but could not be opened for reading. Going on would rewrite it with
        // nothing but the new entry.
        return false;
    }
    if (!file.lines.empty() && file.lines.back().empty()) file.lines.pop_back();  // final newline

    const std::string entry = std::string(key) + "=" + stored;
    bool inSection = false;
    std::optional<size_t> lastOfSection;   // last non-blank line of the wanted section
    bool written = false;
    for (size_t i = 0; i < file.lines.size() && !written; ++i) {
        const Line line = parse(file.lines[i]);
        if (line.kind == Kind::Section) {
            // Only the first section of this name is edited. If the key stands only in a later
            // one, the entry added here comes earlier and is the one lookup finds.
            if (inSection) break;
            inSection = sameName(line.name, section);
            if (inSection) lastOfSection = i;
        } else if (inSection) {
            if (line.kind == Kind::Entry && sameName(line.name, key)) {
                // Keep the key as the file spells it.
                file.lines[i] = std::string(line.name) + "=" + stored;
                written = true;
            } else if (!trim(file.lines[i]).empty()) {
                // Comments count, blank lines do not, so a new entry goes before the blank lines
                // that separate this section from the next.
                lastOfSection = i;
            }
        }
    }
    if (!written) {
        if (lastOfSection) {
            file.lines.insert(file.lines.begin() + static_cast<long>(*lastOfSection) + 1, entry);
        } else {
            if (!file.lines.empty() && !trim(file.lines.back()).empty()) file.lines.emplace_back();
            file.lines.push_back("[" + std::string(section) + "]");
            file.lines.push_back(entry);
        }
    }

    const char* eol = file.crlf ? "\r\n" : "\n";
    std::string text;
    for (const std::string& line : file.lines) text += line + eol;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the state returned below.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace profile
