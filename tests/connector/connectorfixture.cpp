/*
 * Gives every test the same starting point and puts the process back afterwards. SetUp resets the
 * library, routes message boxes into one process-wide list and makes a temporary folder both
 * WINDIR and the working directory. A test then starts a peer, writes Korvall.ini into that folder
 * and opens links. TearDown collects the peer's failures and restores the directory and the
 * environment.
 */
#include "connectorfixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "profilefile.h"
#include "state.h"

namespace conntest {
namespace {

// The message box callback is a plain function with no fixture to write to, so the boxes go
// through this shared list.
std::vector<Box>& recorded() {
    static std::vector<Box> boxes;
    return boxes;
}

void recordBox(const char* title, const char* text, KorvallOwner owner) {
    recorded().push_back({title, text, owner});
}

}  // namespace

std::string statusText() {
    char text[256] = {};
    bodFR(text);
    return text;
}

TempFolder::TempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "korvallXXXXXX").string();
    // mkdtemp replaces the six X's in place. On failure m_path stays empty, which SetUp asserts on
    // and the destructor skips.
    if (mkdtemp(templ.data())) m_path = templ;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
}

// Binding to port 0 lets the system pick a free port, which getsockname reads back. The socket
// never listens, and the number is only free until another process takes it.
int closedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

void ConnectorTest::SetUp() {
    ASSERT_FALSE(windir.path().empty());
    korvall::resetState();
    korvallSetMessageBox(&recordBox);
    recorded().clear();
    char cwd[PATH_MAX];
    m_savedCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
    const char* path = std::getenv("PATH");
    m_savedPath = path ? path : "";
    const char* old = std::getenv("WINDIR");
    // Tells an unset WINDIR from an empty one, so that TearDown can unset it again.
    m_hadWindir = old != nullptr;
    m_savedWindir = old ? old : "";
    setenv("WINDIR", windir.path().c_str(), 1);
    // Start in the Windows folder, so no stray Korvall.ini of the build tree is found.
    ASSERT_EQ(chdir(windir.path().c_str()), 0);
}

void ConnectorTest::TearDown() {
    korvall::resetState();
    if (peer) {
        // The failures must be read before reset destroys the peer.
        EXPECT_EQ(peer->failures(), "");
        peer.reset();
    }
    EXPECT_EQ(chdir(m_savedCwd.c_str()), 0);
    setenv("PATH", m_savedPath.c_str(), 1);
    if (m_hadWindir)
        setenv("WINDIR", m_savedWindir.c_str(), 1);
    else
        unsetenv("WINDIR");
}

talvpeer::ScriptedPeer& ConnectorTest::startPeer(talvpeer::ScriptedPeer::Options options) {
    peer = std::make_unique<talvpeer::ScriptedPeer>(std::move(options));
    return *peer;
}

void ConnectorTest::writeSettings(int timeoutMs) {
    if (!peer) startPeer();
    peer->writeSettings(windir.file("Korvall.ini"), timeoutMs);
}

void ConnectorTest::setKey(const std::string& section, const std::string& key, const std::string& value) const {
    ASSERT_TRUE(profile::writeString(windir.file("Korvall.ini"), section, key, value));
}

int ConnectorTest::open(const char* service) { return opnaFR(kOwner, service, hallo, svar, stada); }

void ConnectorTest::expectClean(int tengi) {
    EXPECT_EQ(korvallUnread(tengi), 0);
    if (peer) {
        EXPECT_EQ(peer->failures(), "");
    }
}

std::vector<Box> ConnectorTest::takeBoxes() {
    std::vector<Box> boxes;
    // The swap leaves the list empty, so the next call returns only boxes shown after this one.
    boxes.swap(recorded());
    return boxes;
}

}  // namespace conntest
