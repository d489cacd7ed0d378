#pragma once
// Fresh library state, a temporary Windows folder ($WINDIR) for Korvall.ini, recorded message boxes
// and the scripted peer for every connector test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cp1252.h"
#include "korvall32.h"
#include "scriptedpeer.h"

namespace conntest {

struct Box {
    std::string title;   // Windows-1252, as the library hands them out
    std::string text;
    KorvallOwner owner = nullptr;
};

inline std::string ansi(const char* utf8) { return cp1252::fromUtf8(utf8); }

// The library's last status text, Windows-1252.
std::string statusText();

// A folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    void write(const std::string& name, const std::string& text) const;

private:
    std::string m_path;
};

// A loopback port with nothing listening on it.
int closedPort();

class ConnectorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    talvpeer::ScriptedPeer& startPeer(talvpeer::ScriptedPeer::Options options = {});
    // Korvall.ini in the Windows folder pointing at the peer.
    void writeSettings(int timeoutMs = 1500);
    // Sets one key of Korvall.ini in the Windows folder.
    void setKey(const std::string& section, const std::string& key, const std::string& value) const;
    void writeIni(const std::string& text) const { windir.write("Korvall.ini", text); }

    // opnaFR on the port-lookup service, which stays plain whatever the cipher does.
    int open(const char* service = talvpeer::kPortService);
    // No unread byte on the link, nothing left over or unexpected at the peer.
    void expectClean(int tengi);
    std::vector<Box> takeBoxes();

    static inline const KorvallOwner kOwner = reinterpret_cast<KorvallOwner>(0x5150);

    TempFolder windir;
    std::unique_ptr<talvpeer::ScriptedPeer> peer;
    char hallo[18] = "Gestir";
    char svar[10] = {};
    char stada[3] = {};
    char header[27] = {};    // 26 bytes and a guard

private:
    std::string m_savedCwd;
    std::string m_savedPath;
    std::string m_savedWindir;
    bool m_hadWindir = false;
};

}  // namespace conntest
