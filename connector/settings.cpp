/*
 * Locates the settings file and reads one service's connection values from it. settingsPath
 * prefers the file in the Windows folder and falls back to finnaStillingaskra, which walks the
 * current folder, the Windows folder and PATH. lesaStillingar then fills a Stillingar from the
 * chosen path and reports through the status text when a required value is missing. No path is
 * remembered between calls, so a changed environment takes effect at the next lookup.
 */
#include "settings.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "profilefile.h"
#include "state.h"

namespace korvall {
namespace {

constexpr const char* kFileName = "Korvall.ini";

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string currentFolder() {
    std::vector<char> buf(PATH_MAX);
    if (!getcwd(buf.data(), buf.size())) return {};
    return buf.data();
}

std::string joined(const std::string& folder, const std::string& name) {
    // An empty folder gives the bare name, which resolves against the current folder; a trailing
    // slash is not doubled, so "/" and "a" give "/a".
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool readable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

// The existing, readable file of that name inside the folder, whatever its letter case.
std::string inFolder(const std::string& folder, const std::string& name) {
    const std::string found = profile::findFile(joined(folder, name));
    return readable(found) ? found : std::string();
}

// Where long is wider than int a plain cast could wrap: 4294967296 would turn into 0, while here
// it becomes INT_MAX.
int clampInt(long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

// env returns "" for an unset variable too, so one that is set but empty falls through to the next
// choice.
std::string windowsFolder() {
    const std::string windir = env("WINDIR");
    if (!windir.empty()) return windir;
    const std::string xdg = env("XDG_CONFIG_HOME");
    if (!xdg.empty()) return xdg + "/talvorn";
    const std::string home = env("HOME");
    if (!home.empty()) return home + "/.config/talvorn";
    return {};
}

std::string finnaStillingaskra(const std::string& name) {
    const std::string cwd = currentFolder();
    // Searching "." works even when getcwd fails; in that case the relative name is returned
    // instead of a full path.
    std::string bare = inFolder(".", name);
    if (!bare.empty()) {
        // The full path, not the one relative to the current folder.
        if (bare.rfind("./", 0) == 0) bare.erase(0, 2);
        return cwd.empty() ? bare : joined(cwd, bare);
    }
    std::vector<std::string> folders{cwd, windowsFolder()};
    const std::string path = env("PATH");
    size_t start = 0;
    // The bound is inclusive so that the text after the last colon is handled as well. For "a:b"
    // start goes 0, 2, 4 and the loop ends after "b"; an unset PATH yields a single empty entry,
    // which the search below skips.
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        folders.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        const std::string found = inFolder(folder, name);
        if (!found.empty()) return found;
    }
    return {};
}

std::string settingsPath() {
    const std::string windows = windowsFolder();
    if (!windows.empty()) {
        const std::string found = inFolder(windows, kFileName);
        if (!found.empty()) return found;
    }
    return finnaStillingaskra(kFileName);
}

bool lesaStillingar(const std::string& path, const std::string& thjonusta, Stillingar& out) {
    const std::string timeout = profile::readString(path, "Almennt", "TimeOut", "60000", 254);
    out.timeoutMs = clampInt(profile::toInt(timeout));
    out.port = clampInt(profile::readInt(path, "Socket Korvall", thjonusta, 0));
    out.server = profile::readString(path, "Socket Korvall", "Server", "", 63);
    out.packetSize = clampInt(profile::readInt(path, "Socket Korvall", "PacketSize", 2048));
    if (out.packetSize < 512) out.packetSize = 512;
    out.trumpet = profile::readInt(path, "Socket Korvall", "Trumpet", 0) != 0;
    // Port and server default to values this test rejects, whereas the timeout defaults to 60000
    // and fails only when it is read as 0. The fields of out have been overwritten by now, even
    // when false is returned.
    if (out.port == 0 || out.timeoutMs == 0 || out.server.empty()) {
        setStatusText(format("TimeOut=%d, Tengi=%d eða Server=%s", out.timeoutMs, out.port,
                             out.server.c_str()));
        return false;
    }
    return true;
}

}  // namespace korvall
