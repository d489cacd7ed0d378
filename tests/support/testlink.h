#pragma once
// The client's link to a scripted register server for tests: the peer on loopback, a Korvall.ini for it
// in a Windows folder of the test's own, a home folder of its own, and the session opened through the real connector library as
// the start-up opens it. A test scripts the replies and the fixture fails it on anything left over.
//
//   struct MyTest : ClientTest {};
//   TEST_F(MyTest, ...) {
//       peer().expect(315, "MHLGERD;", 40).reply().records({"1;Einbýli;"}).end();
//       ... call the code under test ...
//   }   // TearDown: no unexpected request, no unused script entry, no unread reply byte, no reply in
//       // another shape than its reader reads (replyshapes.h), no request sent while another's reply was
//       // still open, no reply left open at the end, no connector box the test did not expect
#include "messagesinkrecorder.h"
#include "recordingstatusline.h"
#include "scopedenv.h"
#include "scriptedpeer.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The connector runs the key agreement on the register service; the peer must speak it too.
inline constexpr bool kEncryptedLink = true;

class TestLink {
public:
    TestLink();
    ~TestLink();
    TestLink(const TestLink&) = delete;
    TestLink& operator=(const TestLink&) = delete;

    talvpeer::ScriptedPeer& peer() { return *m_peer; }

    // Writes Korvall.ini and opens the register service with opnaFR into session().gTengi; the handle.
    int open();
    void close();   // lokaFR on the session's handle, when one is open

    // "" when the exchange went as scripted; else one line per fault, unread reply bytes, requests sent
    // into another's open reply, a reply still open and connector boxes the test did not expect included.
    std::string problems();

    // A box of the connector library (a reply not read whole in time, a lost link) that the test expects,
    // once for each time it comes.
    void expectConnectorBox(const QString& text) { m_expectedBoxes << text; }
    std::string boxProblems() const;   // the connector-box part of problems()

    QString folder() const { return m_dir.path(); }   // the test's own folder
    QString windowsFolder() const;                     // $WINDIR, where Korvall.ini lives
    QString debugLog() const;                          // the debug log's text so far, "" when none

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ScopedEnv> m_home;
    std::unique_ptr<ScopedEnv> m_windir;
    std::unique_ptr<ScopedEnv> m_dataHome;
    QString m_savedCwd;
    std::unique_ptr<talvpeer::ScriptedPeer> m_peer;
    int m_tengi = 0;
    QStringList m_connectorBoxes;
    QStringList m_expectedBoxes;
    std::vector<std::string> m_intoOpenReplies;
};

// A fresh session opened on a fresh peer, recorded boxes and status line; the link is checked at the end.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    talvpeer::ScriptedPeer& peer() { return link.peer(); }

    // Once a command of the clerk's has told `word`: what follows of itself (a list's refill, a window
    // active again reading its row), a refused request among it, the parcel list's description read with
    // its clear after it, leaves the word on the status line as the final text; the clerk's next click
    // ends it, and the next request clears the line.
    void expectTheWordStands(const QString& word);

    MessageSinkRecorder boxes;
    RecordingStatusLine status;
    TestLink link;
};

// True when running f ended the program (the recorder's ProgramEnded reached the caller).
template <class F>
bool endsProgram(F&& f) {
    try {
        f();
    } catch (const adapters::ProgramEnded&) {
        return true;
    }
    return false;
}
