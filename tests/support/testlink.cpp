/*
 * Runs the client's real connector against a scripted peer, in folders and environment variables
 * of the test's own. The constructor prepares the folders and hooks two observers into the client;
 * open writes the connector's settings and stores the link in the shared session. While a test
 * runs, the observers collect stray connector boxes and requests sent into unfinished replies.
 * ClientTest opens the link before each test and afterwards fails the test on whatever problems()
 * gathered from the peer, the observers and the link.
 */
#include "testlink.h"
#include "beidni.h"
#include "formroutines.h"
#include "inputgate.h"
#include "requesttext.h"
#include "statusline.h"

#include "korvall.h"
#include "korvallunread.h"
#include "cp1252string.h"
#include "mainframe.h"
#include "openreply.h"
#include "session.h"
#include "settingsfiles.h"
#include "shellhooks.h"

#include "replyshapes.h"

#include <QDir>
#include <QTest>
#include <QWidget>
#include <QFile>

namespace {

// Each scripted reply is held to the reply table by its request's number; a non-empty answer from
// the hook names the mismatch.
talvpeer::ScriptedPeer::Options peerOptions() {
    talvpeer::ScriptedPeer::Options o;
    o.keyAgreement = kEncryptedLink;
    o.checkReply = [](const talvpeer::Frame& request, const std::string& reply) {
        return replyshapes::checkBytes(request.nr, reply);
    };
    return o;
}

}  // namespace

// The current folder is saved in the initializer list, before the body moves to the empty one.
TestLink::TestLink() : m_savedCwd(QDir::currentPath()), m_peer(std::make_unique<talvpeer::ScriptedPeer>(peerOptions())) {
    QDir(m_dir.path()).mkpath(QStringLiteral("windows"));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    QDir(m_dir.path()).mkpath(QStringLiteral("cwd"));
    QDir(m_dir.path()).mkpath(QStringLiteral("home"));
    // what a test saves in the user's folders (workbooks, documents) is its own, whatever runs beside it
    m_home = std::make_unique<ScopedEnv>("HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home"))));
    m_windir = std::make_unique<ScopedEnv>("WINDIR", QFile::encodeName(windowsFolder()));
    m_dataHome = std::make_unique<ScopedEnv>("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
    // The connector looks in the current folder first; an empty one leaves it the Windows folder's file.
    QDir::setCurrent(m_dir.filePath(QStringLiteral("cwd")));
    // Both observers capture this, so the destructor has to take them out again.
    core::testseam::observeLibraryBoxes([this](const QString& text) { m_connectorBoxes << text; });
    core::endReply();   // what an earlier test left open is no part of this one
    core::testseam::observeRequestsIntoOpenReplies([this](int sent, int open) {
        m_intoOpenReplies.push_back("request " + std::to_string(sent) + " was sent while the reply to request " +
                                    std::to_string(open) + " was still open (not read in its shape)");
    });
}

// The observers go first, since they point into this object, and the link is closed while its peer
// still exists. The environment variables come back after this body, when the ScopedEnv members
// are destroyed.
TestLink::~TestLink() {
    core::testseam::observeLibraryBoxes({});
    core::testseam::observeRequestsIntoOpenReplies({});
    close();
    m_peer.reset();
    QDir::setCurrent(m_savedCwd);
}

QString TestLink::windowsFolder() const { return m_dir.filePath(QStringLiteral("windows")); }

int TestLink::open() {
    // The settings must be on disk before opnaFR, because the connector reads them from the folder
    // WINDIR names.
    m_peer->writeSettings(QFile::encodeName(windowsFolder() + QStringLiteral("/Korvall.ini")).toStdString());
    core::Session& s = core::session();
    QString hello = QStringLiteral("gestir");
    QString answer;
    {
        core::IdleTimerPause pause;
        s.gTengi = core::opnaFR(core::mainFrame(), QString::fromLatin1(talvpeer::kMainService), hello, answer, s.gSvarhaus);
    }
    m_tengi = s.gTengi;
    return m_tengi;
}

// Does nothing without an open link, so the destructor may follow an explicit close. The session's
// handle is cleared only if it is still this link's; one a test put there since is left alone.
void TestLink::close() {
    if (m_tengi < 1) return;
    core::Svarhaus status;
    core::lokaFR(m_tengi, status);
    if (core::session().gTengi == m_tengi) core::session().gTengi = 0;
    m_tengi = 0;
}

// Gathers the faults as text, empty when there are none. The peer is synchronised before its
// failures are read, and unread bytes are counted only while the link is open.
std::string TestLink::problems() {
    m_peer->sync();
    std::string out = m_peer->failures();
    if (!out.empty()) out += "\n";
    for (const std::string& fault : m_intoOpenReplies) out += fault + "\n";
    // the program's idle timer and held input would wait for the next request
    if (core::replyOpen())
        out += "the reply to request " + std::to_string(core::openReplyRequest()) +
               " is still open: its reader neither read it to its end nor ended it\n";
    if (m_tengi > 0) {
        const int unread = core::testseam::korvallUnread(m_tengi);
        if (unread != 0) out += "reply bytes left unread on the link: " + std::to_string(unread) + "\n";
    }
    return out + boxProblems();
}

// Boxes are matched one for one, in any order: with "A" expected once and shown twice, the second
// "A" is reported. The expected list is copied, so asking again gives the same answer.
std::string TestLink::boxProblems() const {
    std::string out;
    QStringList expected = m_expectedBoxes;
    for (const QString& box : m_connectorBoxes) {
        if (!expected.removeOne(box))
            out += "a connector box the test did not expect: \"" + box.toStdString() + "\"\n";
    }
    for (const QString& box : expected) out += "an expected connector box did not come: \"" + box.toStdString() + "\"\n";
    return out;
}

// A log that cannot be opened, such as one never written, reads as an empty string.
QString TestLink::debugLog() const {
    QFile f(core::logFilePath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return adapters::fromCp1252(f.readAll());
}

// The session is reset before open, which stores the new link in it; the other way round the
// handle would be lost.
void ClientTest::SetUp() {
    core::session() = {};
    core::session().gBeidniFlagg = 40;
    ASSERT_GT(link.open(), 0) << "the session did not open on the scripted peer";
}

// Checks every test of the fixture, even one whose own expectations all passed.
void ClientTest::TearDown() { EXPECT_EQ(link.problems(), ""); }

// Checks that a message on the status line survives the program's own requests, a refused one
// included, and goes at the first request after a mouse click. The word must not be empty, since
// every text contains the empty string and the last check would fail.
void ClientTest::expectTheWordStands(const QString& word) {
    ASSERT_FALSE(adapters::commandsRunning()) << "read once the command is done";
    // The expectation is scripted before the request is sent, so the peer has its answer ready;
    // the result is SendaBeidni's own.
    const auto request = [this](int nr, const core::RequestText& text, int flag, int code) {
        peer().expect(nr, text.text().toStdString(), flag).replyCode(code);
        return core::SendaBeidni(nr, text, flag);
    };
    const core::RequestText back = core::RequestText::bare({core::number(0)});
    request(109, back, 0, 0);
    // a row without a description line: the request layer explains the refusal, and the list clears the line
    if (request(751, core::RequestText{core::raw(QStringLiteral("123456"))}, 40, 100) != 0) core::SetjaStodu(QString());
    request(109, back, 0, 0);
    // the line the program writes (a main window of its own may stand in for the recorded one)
    const auto line = [] { return core::statusLine().panelText(core::StatusPanel::panBod); };
    // Runs of white space are levelled on both sides, so line breaks or padding in the message
    // make no difference.
    EXPECT_EQ(line().simplified(), word.simplified()) << status.history().join(u'|').toStdString();
    // A bare widget is enough for the click: what counts is that the user clicked, not where.
    QWidget clerk;
    clerk.show();
    QTest::mouseClick(&clerk, Qt::LeftButton);
    request(109, back, 0, 0);
    // cleared, or the request's trace in debug mode
    EXPECT_FALSE(line().contains(word)) << "after the clerk's click: " << line().toStdString();
}
