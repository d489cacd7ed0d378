// Settings lookup and reading, the status line and its error table.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "connectorfixture.h"
#include "settings.h"
#include "state.h"

namespace conntest {
namespace {

// Sets or clears an environment variable for one scope.
class EnvGuard {
public:
    // The old value is copied into m_old before anything changes, because the pointer from getenv
    // may stop being valid once setenv runs. A nullopt value removes the variable, while an empty
    // string sets it to empty; the folder test below relies on that difference.
    EnvGuard(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // An empty m_old means the variable did not exist before, so it is removed again rather than
    // left as an empty string.
    ~EnvGuard() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would restore the same variable a second time, possibly after another guard had
    // changed it.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the callers here pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

using SettingsTest = ConnectorTest;

// The buffer starts as "x", so the empty result shows that tengiBod wrote a terminator and did not
// just leave the buffer alone.
TEST_F(SettingsTest, StatusIsEmptyBeforeAnyOperation) {
    char text[256] = "x";
    EXPECT_EQ(tengiBod(text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(tengiTeg(), 0);
}

// One failed call: err is the errno handed in, call names the function that failed, and number is
// the code expected both as the return value and in the text.
struct ErrorCase {
    const char* name;
    int err;
    const char* call;
    int number;
    const char* text;   // UTF-8
};

// The number depends on the call as well as on errno: EINPROGRESS gives 10035 for "connect" but
// 10036 for "send". An errno with no mapping passes through unchanged, so ECONNRESET shows as 104,
// its value on Linux.
const ErrorCase kErrorCases[] = {
    {"refused", ECONNREFUSED, "connect", 10061, "connect: Villa 10061, tengingu hafnað"},
    {"connect under way", EINPROGRESS, "connect", 10035,
     "connect: Villa 10035, tengi \"non-blocked\" og ekki hægt að tengjast"},
    {"in progress elsewhere", EINPROGRESS, "send", 10036, "send: Villa 10036, \"blocking\" í gangi"},
    {"would block", EAGAIN, "recv2", 10035,
     "recv2: Villa 10035, tengi \"non-blocked\" og ekki hægt að tengjast"},
    {"timed out", ETIMEDOUT, "recv3", 10060, "recv3: Villa 10060, tókst ekki að tengjast(timed out)"},
    {"not a socket", ENOTSOCK, "send", 10038, "send: Villa 10038, tengi ekki \"socket\""},
    {"shared line", EDESTADDRREQ, "send", 10039, "send: Villa 10039, röng lýsing á sambandi"},
    {"address family", EAFNOSUPPORT, "socket", 10047, "socket: Villa 10047, \"adress family\" ekki nothæf"},
    {"mapped but not listed", EALREADY, "connect", 10037, "connect: Villa 10037, óskilgreind"},
    {"unmapped errno keeps its number", ECONNRESET, "recv2", ECONNRESET,
     "recv2: Villa 104, óskilgreind"},
};

TEST_F(SettingsTest, SocketErrorsReadFromTheErrorTable) {
    for (const auto& c : kErrorCases) {
        SCOPED_TRACE(c.name);
        // villuTexti has to run first: it records the error that tengiBod then reports, and both
        // must give the same number.
        EXPECT_EQ(korvall::villuTexti(c.call, c.err), c.number);
        char text[256] = {};
        EXPECT_EQ(tengiBod(text), c.number);
        EXPECT_EQ(std::string(text), ansi(c.text));
    }
}

// The order is WINDIR, then XDG_CONFIG_HOME with "/talvorn" added, then HOME with
// "/.config/talvorn" added. An empty variable counts as missing, so WINDIR="" with
// XDG_CONFIG_HOME="/x" gives "/x/talvorn". With none of the three set the result is an empty
// string.
TEST_F(SettingsTest, WindowsFolderFallsBackToTheUserConfigFolder) {
    struct FolderCase {
        const char* name;
        std::optional<std::string> windir, xdg, home;
        std::string expected;
    };
    const FolderCase cases[] = {
        {"WINDIR wins", "/w", "/x", "/h", "/w"},
        {"empty WINDIR is not set", "", "/x", "/h", "/x/talvorn"},
        {"XDG_CONFIG_HOME", std::nullopt, "/x", "/h", "/x/talvorn"},
        {"home", std::nullopt, "", "/h", "/h/.config/talvorn"},
        {"cannot be determined", std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The guards live for one round, so each case starts from the environment the test itself
        // began with.
        EnvGuard w("WINDIR", c.windir), x("XDG_CONFIG_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(korvall::windowsFolder(), c.expected);
    }
}

// Both temporary folders are empty, so neither the current folder nor PATH offers a file. The
// failure shows only in the return value, stada and the status line; no box appears and the open
// count stays at 0.
TEST_F(SettingsTest, NoSettingsFileFailsTheOpenWithoutABox) {
    TempFolder cwd, onPath;
    ASSERT_EQ(chdir(cwd.path().c_str()), 0);
    setenv("PATH", onPath.path().c_str(), 1);
    EXPECT_EQ(open(), 0);
    EXPECT_STREQ(stada, "-1");
    EXPECT_EQ(statusText(), "Fann ekki skra Korvall.ini");
    EXPECT_TRUE(takeBoxes().empty());
    EXPECT_EQ(korvall::state().openCount, 0);
}

TEST_F(SettingsTest, WindowsFolderFileWinsOverTheCurrentFolder) {
    startPeer();
    writeSettings();
    TempFolder cwd;
    // This file names a host that cannot resolve. If it were read in place of the one in the
    // Windows folder, the open below would fail, so a valid handle proves which file was used.
    cwd.write("Korvall.ini", "[Almennt]\nTimeOut=1500\n[Socket Korvall]\nServer=nosuchhost.invalid\nPortServer=1\n");
    ASSERT_EQ(chdir(cwd.path().c_str()), 0);
    EXPECT_EQ(korvall::settingsPath(), windir.file("Korvall.ini"));
    const int h = open();
    ASSERT_GE(h, 3);
    expectClean(h);
    EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(SettingsTest, SearchPathIsUsedWhenTheWindowsFolderHasNone) {
    TempFolder cwd, onPath, empty;
    ASSERT_EQ(chdir(cwd.path().c_str()), 0);
    setenv("WINDIR", empty.path().c_str(), 1);
    // Two empty entries and a folder that does not exist stand ahead of the good one; the search
    // has to get past them to reach onPath.
    setenv("PATH", ("::/nonexistent:" + onPath.path()).c_str(), 1);
    onPath.write("Korvall.ini", "[Almennt]\n");
    EXPECT_EQ(korvall::settingsPath(), onPath.file("Korvall.ini"));
    // the current folder comes first, under its full path
    cwd.write("korvall.ini", "[Almennt]\n");
    EXPECT_EQ(korvall::settingsPath(), cwd.file("korvall.ini"));
}

TEST_F(SettingsTest, LowerCaseFileNameInTheWindowsFolderIsFound) {
    startPeer();
    writeSettings();
    std::rename(windir.file("Korvall.ini").c_str(), windir.file("korvall.ini").c_str());
    const int h = open();
    EXPECT_GE(h, 3);
    expectClean(h);
}

// Time-out, port and server must each have a usable value, and the status line repeats them as
// they were read. A TimeOut that is empty or not a number counts as 0, whereas a missing key takes
// the default of 60000. A port under another service's key does not help: VQtalvorn=5000 still
// leaves Tengi=0.
TEST_F(SettingsTest, MissingValuesFailTheOpenWithTheirValues) {
    struct ValueCase {
        const char* name;
        std::string ini;
        const char* expected;   // UTF-8
    };
    const ValueCase cases[] = {
        {"time-out not a number", "[Almennt]\nTimeOut=abc\n[Socket Korvall]\nServer=127.0.0.1\nPortServer=5000\n",
         "TimeOut=0, Tengi=5000 eða Server=127.0.0.1"},
        {"time-out empty", "[Almennt]\nTimeOut=\n[Socket Korvall]\nServer=127.0.0.1\nPortServer=5000\n",
         "TimeOut=0, Tengi=5000 eða Server=127.0.0.1"},
        {"no port for the service", "[Almennt]\nTimeOut=10\n[Socket Korvall]\nServer=h\nVQtalvorn=5000\n",
         "TimeOut=10, Tengi=0 eða Server=h"},
        {"no server, default time-out", "[Socket Korvall]\nPortServer=7\n",
         "TimeOut=60000, Tengi=7 eða Server="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.ini);
        EXPECT_EQ(open(), 0);
        EXPECT_EQ(statusText(), ansi(c.expected));
        EXPECT_TRUE(takeBoxes().empty());
        EXPECT_EQ(korvall::state().openCount, 0);
    }
}

// A missing key gives 2048, and a given value is raised to at least 512. The text "x" therefore
// ends at 512 and not at the default.
TEST_F(SettingsTest, PacketSizeSetsBothSocketBuffersAndNeverBelow512) {
    struct PacketCase {
        const char* name;
        std::optional<std::string> value;
        int expected;
    };
    const PacketCase cases[] = {
        {"raised to 512", "100", 512}, {"default", std::nullopt, 2048},
        {"as given", "4096", 4096},    {"not a number", "x", 512},
    };
    startPeer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are written anew each round, so the "100" of the first case does not linger
        // into the second, which needs the key to be missing.
        writeSettings();
        if (c.value) setKey("Socket Korvall", "PacketSize", *c.value);
        const int h = open();
        ASSERT_GE(h, 3);
        EXPECT_EQ(korvall::state().requestedRcvBuf, c.expected);
        EXPECT_EQ(korvall::state().requestedSndBuf, c.expected);
        EXPECT_EQ(korvall::state().packetSize, c.expected);
        expectClean(h);
        EXPECT_EQ(lokaFR(h, stada), 0);
    }
}

TEST_F(SettingsTest, EveryOpenReadsTheFileAfresh) {
    startPeer();
    writeSettings(1500);
    int h = open();
    ASSERT_GE(h, 3);
    EXPECT_EQ(korvall::state().timeoutMs, 1500);
    // The file changes while the first connection is still open; only the next open picks up the
    // 700.
    setKey("Almennt", "TimeOut", "700");
    const int h2 = open();
    ASSERT_GE(h2, 3);
    // library-wide: the last open's value holds for every connection
    EXPECT_EQ(korvall::state().timeoutMs, 700);
    expectClean(h);
    expectClean(h2);
}

}  // namespace
}  // namespace conntest
