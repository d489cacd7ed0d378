// Opening, the hello, reads and writes with their time-outs, and closing.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "connectorfixture.h"
#include "state.h"
#include "transport.h"

namespace conntest {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Whole milliseconds, with the fraction dropped. The steady clock keeps a change of the system
// time from upsetting the limits checked below.
long msSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<milliseconds>(Clock::now() - start).count());
}

using TransportTest = ConnectorTest;

// On the wire the hello is a two-digit length followed by the text, so "Gestir" goes out as
// "06Gestir". The peer's "000" ends up in svar.
TEST_F(TransportTest, PortServerHelloGoesPlainAndTheAnswerComesBack) {
    startPeer();
    writeSettings();
    const int h = open();
    ASSERT_GE(h, 3);
    EXPECT_STREQ(stada, "0");
    EXPECT_STREQ(svar, "000");
    EXPECT_EQ(peer->wireReceived(talvpeer::kPortService), "06Gestir");
    EXPECT_EQ(statusText(), ansi("Opnað tengi nr: ") + std::to_string(h));
    EXPECT_TRUE(takeBoxes().empty());
    expectClean(h);
}

TEST_F(TransportTest, HelloAnswerThatNeverComesLeaves105) {
    talvpeer::ScriptedPeer::Options options;
    options.portAnswer = "";
    startPeer(options);
    writeSettings(300);
    const auto start = Clock::now();
    const int h = open();
    // The wait is set to 300 ms; the bound of 280 leaves room for a timer that fires slightly
    // early.
    EXPECT_GE(msSince(start), 280);
    ASSERT_GE(h, 3);   // the open itself holds
    EXPECT_STREQ(svar, "105");
    EXPECT_EQ(peer->hellos(), std::vector<std::string>{"Gestir"});
    expectClean(h);
}

// The whole 32-byte buffer is offered, yet the peer must see only the first 17 letters, a to q.
TEST_F(TransportTest, LongHelloIsCutTo17Bytes) {
    startPeer();
    writeSettings();
    char longHello[32] = "abcdefghijklmnopqrstuvwxyz";
    const int h = opnaFRn(kOwner, talvpeer::kPortService, longHello, sizeof longHello, svar, sizeof svar,
                          stada, sizeof stada);
    ASSERT_GE(h, 3);
    EXPECT_EQ(peer->hellos(), std::vector<std::string>{"abcdefghijklmnopq"});
    expectClean(h);
}

TEST_F(TransportTest, TrumpetWaitsForTheConnectBeforeSending) {
    startPeer();
    writeSettings();
    setKey("Socket Korvall", "Trumpet", "1");
    const int h = open();
    ASSERT_GE(h, 3);
    EXPECT_TRUE(korvall::state().trumpet);
    EXPECT_STREQ(svar, "000");
    peer->expect(708, "", 40).replyOk();
    EXPECT_EQ(beidniFR(h, 708, "", 0, 40, header), 26);
    // After the hello comes the request as three-digit fields: code 708, data length 000 and the
    // last number 040. Its reply is a 26-byte header, which is the count beidniFR returns.
    EXPECT_EQ(peer->wireReceived(talvpeer::kPortService), "06Gestir708000040");
    expectClean(h);
}

TEST_F(TransportTest, RefusedConnectShowsItsBox) {
    // The refusal must look the same to the caller whether Trumpet is on or off: the same code,
    // status text and box, and no slot left counted as open.
    for (const char* trumpet : {"0", "1"}) {
        SCOPED_TRACE(std::string("Trumpet=") + trumpet);
        writeIni("[Almennt]\nTimeOut=1500\n[Socket Korvall]\nServer=127.0.0.1\nPortServer=" +
                 std::to_string(closedPort()) + "\nTrumpet=" + trumpet + "\n");
        EXPECT_EQ(open(), 0);
        EXPECT_STREQ(stada, "-1");
        const std::string expected = ansi("connect: Villa 10061, tengingu hafnað");
        char text[256];
        EXPECT_EQ(tengiBod(text), 10061);
        EXPECT_EQ(std::string(text), expected);
        const auto boxes = takeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "tengiOpna");
        EXPECT_EQ(boxes[0].text, expected);
        EXPECT_EQ(boxes[0].owner, kOwner);
        EXPECT_EQ(korvall::state().openCount, 0);
    }
}

// The name lookup fails while another connection is open. The failed attempt must leave the count
// at 1, neither adding itself nor taking away the first one.
TEST_F(TransportTest, UnknownHostShowsItsBoxAndKeepsTheOpenCount) {
    startPeer();
    writeSettings();
    const int first = open();
    ASSERT_GE(first, 3);
    setKey("Socket Korvall", "Server", "nosuchhost.invalid");
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(statusText(), ansi("Fann ekki miðlara nosuchhost.invalid"));
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "GetHostByName");
    EXPECT_EQ(boxes[0].text, ansi("Fann ekki miðlara nosuchhost.invalid"));
    EXPECT_EQ(boxes[0].owner, kOwner);
    EXPECT_EQ(korvall::state().openCount, 1);
    expectClean(first);
}

// Ten connections may be open at once. The peer still counts ten after the refused attempt, which
// shows that no connect was made for it. Closing them must bring both openCount and occupied back
// to 0.
TEST_F(TransportTest, EleventhOpenIsRefusedWithoutTouchingTheNetwork) {
    startPeer();
    writeSettings();
    std::vector<int> handles;
    for (int i = 0; i < 10; ++i) {
        handles.push_back(open());
        ASSERT_GE(handles.back(), 3);
    }
    EXPECT_EQ(open(), 0);
    const auto boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "");
    EXPECT_EQ(boxes[0].text, ansi("Hámarks fjöldi tenginga í gangi"));
    EXPECT_EQ(boxes[0].owner, kOwner);
    EXPECT_EQ(peer->connections(), 10);
    for (int h : handles) {
        expectClean(h);
        EXPECT_EQ(lokaFR(h, stada), 0);
    }
    EXPECT_EQ(korvall::state().openCount, 0);
    EXPECT_EQ(korvall::state().occupied, 0);
}

TEST_F(TransportTest, HandleIsNeverBelowThree) {
    startPeer();
    writeSettings();
    // With descriptor 0 closed, the system would hand it to the next socket, as the lowest free
    // number is used. A handle of 0 would look like a failed open, so the library has to end up at
    // 3 or higher. The saved copy puts standard input back before the result is checked.
    const int savedStdin = dup(0);
    close(0);
    const int h = open();
    dup2(savedStdin, 0);
    close(savedStdin);
    EXPECT_GE(h, 3);
    expectClean(h);
}

TEST_F(TransportTest, ReadHandsOutFromTheBufferWithoutAnotherReceive) {
    startPeer();
    writeSettings();
    const int h = open();
    ASSERT_GE(h, 3);
    peer->expect(5, "a;", 0).replyOk().record("abcdefghijk");   // 26 + 14 bytes in one write
    char frame[] = "005002000a;";
    ASSERT_EQ(tengiSkrifa(h, frame, 11), 11);
    // Taken after the request is written, so the hello's receives are not counted.
    const long before = korvall::state().receiveCalls;
    char head[26];
    ASSERT_EQ(tengiLesa(h, head, 26), 26);
    EXPECT_EQ(std::string(head, 26), talvpeer::headerBytes({}));
    EXPECT_EQ(korvall::state().receiveCalls, before + 1);
    // The reply is 40 bytes: a 26-byte header, the three digits "011" and 11 bytes of data. One
    // receive fetched them together, so 14 remain buffered, and the two reads that follow must not
    // raise receiveCalls.
    EXPECT_EQ(korvallUnread(h), 14);
    char digits[3];
    ASSERT_EQ(tengiLesa(h, digits, 3), 3);
    EXPECT_EQ(std::string(digits, 3), "011");
    EXPECT_EQ(korvall::state().receiveCalls, before + 1);
    char body[11];
    ASSERT_EQ(tengiLesa(h, body, 11), 11);
    EXPECT_EQ(std::string(body, 11), "abcdefghijk");
    EXPECT_EQ(korvall::state().receiveCalls, before + 1);
    expectClean(h);
}

TEST_F(TransportTest, ReadGathersAReplyThatComesInPieces) {
    startPeer();
    writeSettings();
    const int h = open();
    ASSERT_GE(h, 3);
    peer->expect(5, "", 0).replyOk().record("0123456789").splitWrites(4, 10);
    char frame[] = "005000000";
    ASSERT_EQ(tengiSkrifa(h, frame, 9), 9);
    char all[39];
    // The 39 bytes are the 26-byte header, "010" and ten bytes of data. One call must keep
    // receiving until it has them, even though they arrive in parts.
    ASSERT_EQ(tengiLesa(h, all, 39), 39);
    EXPECT_EQ(std::string(all, 39), talvpeer::headerBytes({}) + "0100123456789");
    expectClean(h);
}

TEST_F(TransportTest, TimedOutReadDropsWhatCameAndStartsEmpty) {
    startPeer();
    writeSettings(300);
    const int h = open();
    ASSERT_GE(h, 3);
    const std::string head = talvpeer::headerBytes({});
    // Only 10 of the 26 header bytes are sent, so the read can end only by its time-out.
    peer->expect(5, "", 0).raw(head.substr(0, 10));
    peer->expect(6, "", 0).replyOk();
    char frame[] = "005000000";
    ASSERT_EQ(tengiSkrifa(h, frame, 9), 9);
    char got[26];
    const auto start = Clock::now();
    // A read that cannot be completed returns 0 rather than the ten bytes it did get. Had they
    // stayed in the buffer, the next header would begin with leftovers of this one.
    EXPECT_EQ(tengiLesa(h, got, 26), 0);
    EXPECT_GE(msSince(start), 280);
    EXPECT_EQ(statusText(), ansi("Fékk ekki færslu innan tímamarka <300>"));
    EXPECT_EQ(korvallUnread(h), 0);
    // the ten bytes are gone: the next reply is read from its own start
    char frame2[] = "006000000";
    ASSERT_EQ(tengiSkrifa(h, frame2, 9), 9);
    ASSERT_EQ(tengiLesa(h, got, 26), 26);
    EXPECT_EQ(std::string(got, 26), head);
    expectClean(h);
}

TEST_F(TransportTest, ReadOfAHandleNotInTheTableFails) {
    // The buffer begins with text, so the check for zeros shows that a failed read clears it.
    char buf[4] = "abc";
    EXPECT_EQ(tengiLesa(77, buf, 3), 0);
    EXPECT_EQ(statusText(), ansi("Fann ekki tengi í töflu"));
    EXPECT_EQ(std::string(buf, 3), std::string(3, '\0'));
    EXPECT_EQ(tengiSkrifa(77, buf, 3), 0);
    // An unknown handle gives -1, which keeps it apart from a known one with 0 bytes waiting.
    EXPECT_EQ(korvallUnread(77), -1);
}

TEST_F(TransportTest, CloseFreesTheSlotAndTheSocket) {
    startPeer();
    writeSettings();
    const int h = open();
    ASSERT_GE(h, 3);
    expectClean(h);
    EXPECT_EQ(korvall::state().openCount, 1);
    EXPECT_EQ(tengiLoka(h), 0);
    EXPECT_EQ(korvall::state().openCount, 0);
    EXPECT_EQ(korvall::finnaTengingu(h), -1);
    EXPECT_EQ(korvallUnread(h), -1);
    // fcntl fails on a closed descriptor, so this checks the socket itself and not just the
    // library's table.
    EXPECT_EQ(fcntl(h, F_GETFD), -1);   // descriptor closed
    peer->sync();
    EXPECT_EQ(peer->openConnections(), 0);
    // nothing to close: a handle of 0 gives the status code, an unknown one 0
    korvall::villuTexti("send", ECONNREFUSED);
    EXPECT_EQ(tengiLoka(0), 10061);
    EXPECT_EQ(tengiLoka(h), 0);
}

// The system's service table takes precedence over the port passed in: "ssh" gives 22 although
// 5000 is offered. "PortServer" is not a known service there, so 5000 is used. A result of 0 means
// the host could not be resolved.
TEST(FinnaMidlara, ResolvesAddressAndPort) {
    struct ServerCase {
        const char* name;
        const char* server;
        const char* service;
        int result;
        // Defaults for the usual outcome, so only the case with another port has to spell them
        // out.
        const char* address = "127.0.0.1";
        int port = 5000;
    };
    const ServerCase cases[] = {
        {"dotted address", "127.0.0.1", "PortServer", 1},
        {"host name", "localhost", "PortServer", 1},
        {"service table first", "127.0.0.1", "ssh", 1, "127.0.0.1", 22},
        {"unknown host", "nosuchhost.invalid", "PortServer", 0},
        {"digits and dots that are no address", "1.2.3.4.5", "PortServer", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sockaddr_in addr{};
        ASSERT_EQ(korvall::finnaMidlara(c.server, &addr, 5000, c.service), c.result);
        if (c.result == 0) continue;
        EXPECT_EQ(addr.sin_family, AF_INET);
        // Address and port are stored in network byte order and are converted back before
        // comparing; 0x7F000001 is 127.0.0.1.
        EXPECT_EQ(ntohl(addr.sin_addr.s_addr), 0x7F000001u);
        EXPECT_EQ(ntohs(addr.sin_port), c.port);
    }
}

// sendaOgBida on a socket pair, the far end played by the test.
struct AnswerTest : ConnectorTest {
    // The base fixture is set up first. The socket pair then stands in for a connection: fds[0] is
    // the client's end, and fds[1] is the far end.
    void SetUp() override {
        ConnectorTest::SetUp();
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        korvall::state().timeoutMs = 500;
    }
    void TearDown() override {
        close(fds[0]);
        close(fds[1]);
        ConnectorTest::TearDown();
    }
    // MSG_DONTWAIT returns at once when nothing has been sent, so a missing message gives an empty
    // string and not a hanging test.
    std::string sentByClient() const {
        char buf[512];
        const ssize_t n = recv(fds[1], buf, sizeof buf, MSG_DONTWAIT);
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    }
    // FIONREAD tells how many bytes still wait on the client's end without taking them.
    int left() const {
        int n = 0;
        ioctl(fds[0], FIONREAD, &n);
        return n;
    }
    // -1 until SetUp succeeds; if it fails, the close calls in TearDown then hit no real
    // descriptor.
    int fds[2] = {-1, -1};
};

// Without a rule for its end, an answer takes every segment that comes within the quiet interval
// (here longer than the test can take); the far end's close ends it.
TEST_F(AnswerTest, AnswerInSeveralSegmentsIsReadWhole) {
    korvall::state().timeoutMs = 60000;
    korvall::state().quietMs = 60000;
    // The far end reads the 8 bytes of "06Gestir" before it answers. It then sends 2, 1 and 2
    // bytes, which must arrive as one answer of 5.
    std::thread far([this] {
        char buf[16];
        (void)!read(fds[1], buf, 8);
        (void)!write(fds[1], "10", 2);   // fewer than 3: the client must wait for the next one
        (void)!write(fds[1], "5", 1);
        (void)!write(fds[1], ";x", 2);
        // Ending only the write side gives the client its end of stream, while the descriptor
        // stays open for TearDown to close.
        shutdown(fds[1], SHUT_WR);
    });
    char answer[10] = "zzzzzzzzz";
    const long timedOut = korvall::state().timedOutWaits;
    EXPECT_EQ(korvall::sendaOgBida(fds[0], "06Gestir", answer, sizeof answer, nullptr), 5);
    far.join();
    EXPECT_STREQ(answer, "105;x");
    EXPECT_EQ(left(), 0);
    // An unchanged counter shows that the wait ended through the far end's close and not through a
    // time-out.
    EXPECT_EQ(korvall::state().timedOutWaits, timedOut);
}

// An answer known whole by its rule ends the wait at once, with the line still open.
TEST_F(AnswerTest, AnswerKnownWholeEndsTheWaitAtOnce) {
    korvall::state().timeoutMs = 30000;
    korvall::state().quietMs = 30000;
    // The answer is already waiting before the client sends, so the time measured is only what
    // sendaOgBida itself spends.
    ASSERT_EQ(write(fds[1], "TENGT", 5), 5);
    char answer[10] = {};
    const auto start = Clock::now();
    // The rule receives the bytes so far and their count, and reports the answer as complete from
    // five bytes on. Without it the call would go on waiting for the quiet interval of 30 seconds.
    const int got = korvall::sendaOgBida(fds[0], "TENGT", answer, sizeof answer, nullptr,
                                         [](const unsigned char*, int k) { return k >= 5; });
    EXPECT_LT(msSince(start), 10000);
    EXPECT_EQ(got, 5);
    EXPECT_STREQ(answer, "TENGT");
    EXPECT_EQ(sentByClient(), "TENGT");
}

// A buffer of 10 keeps 9 bytes and the terminator. Of 30 bytes sent, the other 21 are read and
// dropped, but no more than 255 are taken in total: with 300 waiting, 45 stay on the socket.
TEST_F(AnswerTest, AnswerIsCutToTheBufferAndTheRestDrained) {
    struct CutCase {
        const char* name;
        size_t sent;
        size_t bufferSize;
        size_t kept;
        int leftOnSocket;
    };
    const CutCase cases[] = {
        {"longer than the buffer", 30, 10, 9, 0},
        {"fits", 5, 10, 5, 0},
        {"more than 255 bytes waiting", 300, 10, 9, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes(c.sent, 'a');
        ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        char answer[16];
        // Filling with 'G' makes any write beyond bufferSize visible in the byte just after it.
        std::memset(answer, 'G', sizeof answer);
        korvall::sendaOgBida(fds[0], "02ab", answer, c.bufferSize, nullptr);
        EXPECT_EQ(std::string(answer), std::string(c.kept, 'a'));
        EXPECT_EQ(answer[c.bufferSize], 'G');   // nothing written past the buffer
        EXPECT_EQ(left(), c.leftOnSocket);
        EXPECT_EQ(sentByClient(), "02ab");
        // Removes bytes that were deliberately left over, so they cannot become part of a later
        // round's answer.
        char drain[512];
        (void)!recv(fds[0], drain, sizeof drain, MSG_DONTWAIT);
    }
}

// With no bytes before the end of stream the call returns 0 and still writes "105" into the
// answer. It must do so well before the 5-second time-out, so a closed line is not waited on.
TEST_F(AnswerTest, PeerThatClosesGives105AtOnce) {
    shutdown(fds[1], SHUT_WR);
    char answer[10] = {};
    korvall::state().timeoutMs = 5000;
    const auto start = Clock::now();
    EXPECT_EQ(korvall::sendaOgBida(fds[0], "02ab", answer, sizeof answer, nullptr), 0);
    EXPECT_LT(msSince(start), 1000);
    EXPECT_STREQ(answer, "105");
}

}  // namespace
}  // namespace conntest
