// The profile-file reader and writer shared by the connector and the client, on an arbitrary
// file: read a key, write a value, read again. A write that reports success must read back as
// written, and a key that was not written must keep its value.
//
// Input: section, key, value, a second section and key (each a length byte and its bytes), then
// the file's bytes.
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzzinput.h"
#include "profilefile.h"

namespace {

std::string folder() {
    static const std::string path = [] {
        char name[] = "/tmp/talvorn-fuzz-XXXXXX";
        if (!mkdtemp(name)) std::abort();
        return std::string(name);
    }();
    return path;
}

// Whether the names could be one name to the file: equal but for letter case, or holding
// letters of the code page whose case this check does not know.
bool sameAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) return true;
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

void lost(const char* what, const std::string& want, const std::string& got) {
    std::fprintf(stderr, "%s: wanted [%s], read [%s]\n", what, want.c_str(), got.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const std::string section = in.shortString(), key = in.shortString(), value = in.shortString();
    const std::string otherSection = in.shortString(), otherKey = in.shortString();
    const std::string path = folder() + "/vardel.ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << in.rest();
    }
    const std::string missing("\x01-", 2);
    const std::string before = profile::readString(path, section, key, missing, 1 << 20);
    const std::string otherBefore = profile::readString(path, otherSection, otherKey, missing, 1 << 20);
    profile::readInt(path, section, key, 0);

    // The value read, written back, reads the same.
    if (before != missing && profile::writeString(path, section, key, before)) {
        const std::string again = profile::readString(path, section, key, missing, 1 << 20);
        if (again != before) lost("written back", before, again);
    }
    if (profile::writeString(path, section, key, value)) {
        const std::string got = profile::readString(path, section, key, missing, 1 << 20);
        if (got != value) lost("written", value, got);
        const bool samePlace = sameAscii(section, otherSection) && sameAscii(key, otherKey);
        const bool surely = section == otherSection && key == otherKey;
        const std::string otherAfter = profile::readString(path, otherSection, otherKey, missing, 1 << 20);
        if (surely && otherAfter != value) lost("the same key", value, otherAfter);
        if (!samePlace && otherAfter != otherBefore)
            lost("another key", otherBefore, otherAfter);
    }
    std::remove(path.c_str());
    return 0;
}
