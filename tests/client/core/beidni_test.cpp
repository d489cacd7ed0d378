/*
 * Tests the request layer against a scripted peer. A test first tells the peer which request
 * number, text and flag to expect and what to answer, then sends with core::SendaBeidni and reads
 * the records with core::getRec until the reply has been read in its shape. What comes of it is
 * seen in the returned result, the message boxes, the status line, the idle timer and the shared
 * core::session(). Most tests run on the common client fixture; those that provoke faults in the
 * script open a link of their own, so they can read the fault texts without failing.
 */
#include "beidni.h"
#include "beidnitexti.h"

#include "openreply.h"
#include "timertick.h"
#include "vbscreen.h"
#include "vbtimer.h"

#include "qtprint.h"
#include "session.h"
#include "shellhooks.h"
#include "testlink.h"
#include "vinnsla.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Adds nothing to the common fixture; it only gives these tests a suite name of their own.
struct RequestLayerTest : ClientTest {};

// A request whose reader reads nothing after its header, for the request layer's own cases.
constexpr int kPlain = 248;

// One answer header and what must come of it. stada and code are what the peer sends back;
// expected is what SendaBeidni returns.
struct ResultCase {
    const char* name;
    int nr;
    std::string stada = "00";
    long code = 0;
    int expected = 0;
    QString panel = {};   // the message panel afterwards
    // Beeps counted for this one request.
    int beeps = 0;
};

// With code 0 the result is Stada read as a number, so "69" gives 69 and "ab" gives -1. Any other
// code is itself the result, whatever Stada says. Whether it is also explained to the user depends
// on the request: 268 is a plain answer to 649 and 833, but brings up a box for 650.
const ResultCase kResultCases[] = {
    {"plain success", kPlain, "00", 0, 0},
    {"an answer value in Stada", kPlain, "69", 0, 69},
    {"a negative answer value", kPlain, "-1", 0, -1},
    {"a Stada without a number is no success", kPlain, "ab", 0, -1},
    {"not found explained on the status line", kPlain, "00", 100, 100, "Fann ekki færslu", 0},
    {"901 not found is an answer", 901, "00", 100, 100},
    {"649 with 268 is an answer", 649, "00", 268, 268},
    {"833 with 268 is an answer", 833, "00", 268, 268},
    {"an address without points (414 with 1403) is an answer", 414, "00", 1403, 1403},
    {"268 on another request is explained", 650, "00", 268, 268, {}, 1},
    {"the code wins over Stada", kPlain, "01", 99, 99},
    {"Oracle error on the status line", kPlain, "00", 20001, 20001, "Oracle villa 20001", 1},
    {"a silent code", kPlain, "00", 99, 99},
    {"another silent code", kPlain, "00", 9998, 9998},
};

TEST_F(RequestLayerTest, TurnsTheHeaderIntoOneResult) {
    for (const auto& c : kResultCases) {
        SCOPED_TRACE(c.name);
        // The recorder keeps everything from earlier rounds, so it is emptied before each case.
        boxes.clear();
        // The peer must know the request before it is sent, so the script line comes first.
        peer().expect(c.nr, "1;a;", 0).replyCode(c.code, c.stada);
        EXPECT_EQ(core::SendaBeidni(c.nr, QStringLiteral("1;a;"), 0), c.expected);
        EXPECT_EQ(status.message(), c.panel);
        EXPECT_EQ(boxes.beeps(), c.beeps);
        // The only row of the table that brings up a box; the others may use the status line at
        // most.
        if (c.code == 268 && c.nr == 650) EXPECT_EQ(boxes.texts(), QStringList{"sqlvilla 268"});
        else EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_FALSE(boxes.programEnded());
    }
}

// A result code together with the text and style of the box that explains it.
struct BoxCase {
    const char* name;
    long code;
    QString text;
    int style;
};

TEST_F(RequestLayerTest, ExplainsCodesInTheMessageBox) {
    const BoxCase cases[] = {
        {"wrong password: stop picture", 952, "Leyniorð ekki rétt", 16},
        {"wrong user name: information picture", 951, "Notandanafn ekki rétt", 0},
        {"rights of a table", 272, "Engin 'SELECT' réttindi í töflu", 0},
        {"no transaction", 255, "Ekki í transaction", 16},
        {"a code not listed", -201, "sqlvilla -201", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // The request stays the same throughout, so any difference in text or style comes from the
        // code alone. A code without a text of its own falls back to "sqlvilla" and its number.
        peer().expect(412, "", 0).replyCode(c.code);
        EXPECT_EQ(core::SendaBeidni(412, QString(), 0), c.code);
        EXPECT_EQ(boxes.beeps(), 1);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, c.text);
        EXPECT_EQ(boxes.boxes()[0].style, c.style);
        // These go through the application's own message box, unlike the connector's, which are
        // plain.
        EXPECT_FALSE(boxes.boxes()[0].plain);
        EXPECT_EQ(boxes.boxes()[0].title, QString());   // the application title
    }
}

// Notes how many requests the peer had seen when each box came up.
class OrderRecorder : public MessageSinkRecorder {
public:
    // Keeps a reference, so the peer has to live longer than the recorder.
    explicit OrderRecorder(talvpeer::ScriptedPeer& peer) : m_peer(peer) {}
    int bodBox(const adapters::BodBoxRequest& r, const std::function<int()>& show) override {
        // Counted before the base class handles the box, so the number covers just the requests
        // that went out ahead of it.
        requestsAtBox.append(int(m_peer.transcript().size()));
        return MessageSinkRecorder::bodBox(r, show);
    }
    // One entry for each box, in the order they came up.
    QList<int> requestsAtBox;

private:
    talvpeer::ScriptedPeer& m_peer;
};

TEST_F(RequestLayerTest, TransactionErrorRollsBackThenEndsWithoutTheEndOfSession) {
    OrderRecorder order(peer());
    // Marks a transaction as running without sending the request that starts one; the roll-back
    // must clear it again.
    core::session().gIVinnslu = true;
    peer().expect(387, "5;", 0).replyCode(1801);
    // 503 is the roll-back. The layer sends it by itself; the test never asks for it.
    peer().expect(503, "", 0).replyOk();
    // endsProgram runs the call and tells whether it ended the program, so the test itself carries
    // on afterwards.
    EXPECT_TRUE(endsProgram([] { core::SendaBeidni(387, QStringLiteral("5;"), 0); }));
    EXPECT_EQ(order.texts(), QStringList{"Transaction villa, reynt að velja annan grunn meðan transaction er í gangi. "
                                         "Keyrslu verður hætt!"});
    EXPECT_EQ(order.requestsAtBox, QList<int>{2});   // the roll-back went out before the box
    EXPECT_EQ(order.boxes()[0].style, 16);
    EXPECT_FALSE(core::session().gIVinnslu);
    EXPECT_EQ(peer().transcript().size(), 2u);       // no 999
}

// A failure that is answered with a record of its own (707): the record is read first, so the roll-back's
// header is its own and the transaction error's box is the only one.
TEST_F(RequestLayerTest, TransactionErrorReadsTheFailuresRecordBeforeItRollsBack) {
    OrderRecorder order(peer());
    peer().expect(803, "", 0).replyOk();
    // Starts a real transaction through request 803, which is why the counts below are one higher
    // than in the test above.
    ASSERT_TRUE(core::ByrjaVinnslu(1));
    // The failure header is followed by a record. Left on the link, that record would be taken for
    // the header of the roll-back's reply.
    peer().expect(707, "123456;", 0).replyCode(1801).record("6;villa;");
    peer().expect(503, "", 0).replyOk();
    EXPECT_TRUE(endsProgram([] { core::SendaBeidni(707, QStringLiteral("123456;"), 0); }));
    EXPECT_EQ(order.texts(), QStringList{"Transaction villa, reynt að velja annan grunn meðan transaction er í gangi. "
                                         "Keyrslu verður hætt!"});
    EXPECT_EQ(order.requestsAtBox, QList<int>{3});   // the roll-back went out before the box
    EXPECT_EQ(peer().transcript().size(), 3u);       // no 999
}   // and TearDown: the roll-back went into no open reply, and nothing was left unread

// No transaction is running, so no roll-back is scripted; a 503 would show up as a second request
// in the transcript.
TEST_F(RequestLayerTest, TransactionErrorWithoutATransactionOnlyShowsTheBoxAndEnds) {
    peer().expect(387, "5;", 0).replyCode(1801);
    EXPECT_TRUE(endsProgram([] { core::SendaBeidni(387, QStringLiteral("5;"), 0); }));
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(peer().transcript().size(), 1u);
}

TEST_F(RequestLayerTest, ALinkThatClosesBeforeTheHeaderEndsTheProgram) {
    peer().expect(315, "MHLGERD;", 40).closeAfter();
    // The test link fails a test on a connector box that was not announced, so the box is named
    // beforehand.
    link.expectConnectorBox(QStringLiteral("Tókst ekki að lesa svar"));
    EXPECT_TRUE(endsProgram([] { core::SendaBeidni(315, QStringLiteral("MHLGERD;"), 40); }));
    // The connector's own box, shown through the plain box under its own title.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].plain);
    EXPECT_EQ(boxes.boxes()[0].text, "Tókst ekki að lesa svar");
    EXPECT_EQ(boxes.boxes()[0].title, "brenvik32.dll");
    // No header arrived, and the session shows this as Stada "-1".
    EXPECT_EQ(core::session().gSvarhaus.Stada, "-1");
}

TEST_F(RequestLayerTest, ATextTooLongForTheConnectorIsRefusedWithoutEndingOrReadingTheLastHeader) {
    // Leaves a "not found" header in the session on purpose: stale values that the refused send
    // below must not take for its own answer.
    peer().expect(kPlain, "1;", 0).replyCode(100);
    EXPECT_EQ(core::SendaBeidni(kPlain, QStringLiteral("1;"), 0), 100);
    boxes.clear();
    // One character more than the 502 that still go out.
    const QString longText(503, u'x');
    link.expectConnectorBox(QStringLiteral("Fyrirspurn lengri en hámark"));
    // Nothing is scripted for this text, because it must never reach the peer. kNotSent tells the
    // caller that there is no reply to read.
    EXPECT_EQ(core::SendaBeidni(kPlain, longText, 0), core::kNotSent);
    EXPECT_EQ(boxes.texts(), QStringList{"Fyrirspurn lengri en hámark"});
    EXPECT_FALSE(boxes.programEnded());
    EXPECT_EQ(status.message(), "");               // the old "not found" is not explained again
    EXPECT_EQ(core::session().gSvarhaus.Stada, "-1");
    // The old code 100 is cleared too, so nothing can mistake it for the answer to the refused
    // request.
    EXPECT_EQ(core::session().gSvarhaus.Skilakodi, "");
    // 502 bytes still go, and the session goes on.
    peer().expect(kPlain, std::string(502, 'y'), 0).replyOk();
    EXPECT_EQ(core::SendaBeidni(kPlain, QString(502, u'y'), 0), 0);
}

TEST_F(RequestLayerTest, DebugModeShowsTheRequestButNeverTheLogInText) {
    core::session().gKembiham = true;
    peer().expect(315, "MHLGERD;", 40).reply().end();
    // Request 111 carries the user's name and password, so in debug mode its number alone may be
    // shown.
    peer().expect(111, "anna;leyndo;", 1).replyOk().record("tengdur;7;0;0;Sandkassi;");
    core::SendaBeidni(315, QStringLiteral("MHLGERD;"), 40);
    EXPECT_EQ(status.message(), "315:MHLGERD;");
    QString record;
    // 100 is the end record: the list was empty, and reading it closes the reply before the next
    // request is sent.
    EXPECT_EQ(core::getRec(record, 255), 100);
    core::SendaBeidni(111, QStringLiteral("anna;leyndo;"), 1);
    EXPECT_EQ(status.message(), "111:");
    EXPECT_EQ(core::getRec(record, 1024), 0);
    // Looks through every text the status line has held, not just the last one, since a password
    // shown for a moment would also count.
    EXPECT_FALSE(status.history().join(u'|').contains(u"leyndo"));
    const QString log = link.debugLog();
    EXPECT_TRUE(log.contains(u"Kalla á beiðni 111")) << log.toStdString();
    // The log notes the return as well, with the code and then Stada: 0 and 00.
    EXPECT_TRUE(log.contains(u"komið aftur        0  00")) << log.toStdString();
    EXPECT_FALSE(log.contains(u"leyndo"));
}

TEST_F(RequestLayerTest, NoStatusTextOutsideDebugMode) {
    peer().expect(kPlain, "7;a;", 0).replyOk();
    core::SendaBeidni(kPlain, QStringLiteral("7;a;"), 0);
    // The single entry is an empty text: the send sets the line once and shows nothing of the
    // request.
    EXPECT_EQ(status.history(), QStringList{""});
    EXPECT_EQ(link.debugLog(), "");
}

TEST_F(RequestLayerTest, SendaBeidniEinfoldSendsFlag0) {
    peer().expect(611, "delete from vx where a = 1", 0).replyOk();
    // The caller gives no flag; the peer's script demands the 0 that the function adds.
    EXPECT_EQ(core::SendaBeidniEinfold(611, QStringLiteral("delete from vx where a = 1")), 0);
}

// body is what the peer sends, n the buffer size asked for, and record the text that must come
// out.
struct RecordCase {
    const char* name;
    std::string body;
    int n;
    int expected;
    QString record;
};

TEST_F(RequestLayerTest, GetRecReadsRecordsIntoABufferOfAtLeast256) {
    const std::string full(256, 'a');
    // 300 characters, so a 256 buffer keeps just the b's and loses all 44 c's.
    const std::string tooLong = std::string(256, 'b') + std::string(44, 'c');
    // A size below 256 is raised to 256: with n = 10 a record of 20 characters still comes whole.
    // Larger sizes are used as given.
    const RecordCase cases[] = {
        {"n below 256 still reads a longer record", "12345678901234567890", 10, 0, "12345678901234567890"},
        {"Icelandic letters", "Þórður;Ægissíða;", 0, 0, "Þórður;Ægissíða;"},
        {"a record that fills the buffer", full, 256, 0, QString::fromStdString(full)},
        {"a longer record is cut to the buffer", tooLong, 256, 0, QString::fromStdString(std::string(256, 'b'))},
        {"a larger buffer keeps it whole", tooLong, 400, 0, QString::fromStdString(tooLong)},
        {"the end record", "&&&&", 0, 100, "&&&&"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& step = peer().expect(204, "", 40).reply().record(c.body);
        // The last case sends the end record as its body, so a second one must not be added.
        if (c.expected == 0) step.end();
        ASSERT_EQ(core::SendaBeidni(204, QString(), 40), 0);
        // Any value but 0 will do; the read has to set the counter back.
        core::session().gAdgerdaleysi = 7;
        QString record;
        EXPECT_EQ(core::getRec(record, c.n), c.expected);
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(core::session().gAdgerdaleysi, 0);
        // The next read must give the end record, which shows that the cut-off part of a long
        // record was taken off the link and is not read as a record of its own.
        if (c.expected == 0) { EXPECT_EQ(core::getRec(record, c.n), 100); }
    }
}

TEST_F(RequestLayerTest, GetRecAfterTheLinkDropsFails) {
    // The header gets through and the link then drops, so the send succeeds and the read is what
    // fails. offShape tells the test link not to hold this reply to the shape its reader expects.
    peer().expect(204, "", 40).reply().closeAfter().offShape();
    ASSERT_EQ(core::SendaBeidni(204, QString(), 40), 0);
    link.expectConnectorBox(QStringLiteral("Tókst ekki að lesa lengd"));
    // Filled beforehand to show that a failed read empties the caller's text and does not leave an
    // old record in it.
    QString record = QStringLiteral("old");
    EXPECT_EQ(core::getRec(record, 256), -1);
    EXPECT_EQ(record, "");
    EXPECT_EQ(boxes.texts(), QStringList{"Tókst ekki að lesa lengd"});
}

// Notes each switch of the idle timer instead of running one. It installs itself when created and
// takes itself out when destroyed, so the core is not left with a pointer to a dead object.
class RecordingIdleTimer : public core::IdleTimer {
public:
    RecordingIdleTimer() { core::installIdleTimer(this); }
    ~RecordingIdleTimer() override { core::installIdleTimer(nullptr); }
    void setEnabled(bool on) override { states.append(on); }
    QList<bool> states;
};

TEST_F(RequestLayerTest, TheIdleTimerIsOffDuringEveryCallAndTheCounterRestarts) {
    RecordingIdleTimer timer;
    core::session().gAdgerdaleysi = 12;
    peer().expect(204, "", 40).reply().end();
    core::SendaBeidni(204, QString(), 40);
    EXPECT_EQ(core::session().gAdgerdaleysi, 0);
    QString record;
    core::getRec(record, 0);
    // Two calls, each with its own pair: off and on for the send, off and on for the read.
    EXPECT_EQ(timer.states, (QList<bool>{false, true, false, true}));
}

// A reader that holds the idle timer for its reply reads the records with the timer off from the first to
// the end record, not switched off and on around each; letting it run (before a box) switches it on again,
// and the next records are read as any others until the reader holds it again.
TEST_F(RequestLayerTest, TheIdleTimerStaysOffFromAListsFirstRecordToItsEnd) {
    RecordingIdleTimer timer;
    peer().expect(170, "1;999;", 40).list({"001Einbýli", "005Fjölbýli", "009Annað"});
    ASSERT_EQ(core::SendaBeidni(170, QStringLiteral("1;999;"), 40), 0);
    // Gives true only while a reply is open, so it has to come after the send.
    EXPECT_TRUE(core::holdIdleTimerForReply(core::session().gTengi));
    QString record;
    ASSERT_EQ(core::getRec(record, 256), 0);
    ASSERT_EQ(core::getRec(record, 256), 0);
    // The first pair is the send's. The two reads after it add a single "off" between them, since
    // the timer stays off until the end record.
    EXPECT_EQ(timer.states, (QList<bool>{false, true, false}));
    ASSERT_EQ(core::getRec(record, 256), 0);
    EXPECT_NE(core::getRec(record, 256), 0);
    EXPECT_EQ(timer.states, (QList<bool>{false, true, false, true}));

    EXPECT_FALSE(core::holdIdleTimerForReply(core::session().gTengi)) << "no reply is open";

    // Starts the record of switches afresh for the second round, which lets the timer run in the
    // middle of the list.
    timer.states.clear();
    peer().expect(170, "1;999;", 40).list({"001Einbýli", "005Fjölbýli", "009Annað"});
    ASSERT_EQ(core::SendaBeidni(170, QStringLiteral("1;999;"), 40), 0);
    core::holdIdleTimerForReply(core::session().gTengi);
    ASSERT_EQ(core::getRec(record, 256), 0);
    core::letIdleTimerRun();   // as before a box
    EXPECT_EQ(timer.states, (QList<bool>{false, true, false, true}));
    ASSERT_EQ(core::getRec(record, 256), 0);
    // The hold ended with letIdleTimerRun, so this record switches the timer off and on around
    // itself.
    EXPECT_EQ(timer.states, (QList<bool>{false, true, false, true, false, true}));
    core::holdIdleTimerForReply(core::session().gTengi);
    ASSERT_EQ(core::getRec(record, 256), 0);
    EXPECT_NE(core::getRec(record, 256), 0);
    // Four pairs: the send, the first record held until the box, the second record read without a
    // hold, and the third record held through to the end.
    EXPECT_EQ(timer.states, (QList<bool>{false, true, false, true, false, true, false, true}));
}

// A reply stays open from the send until its reader has read it in its shape; the program's timers hold
// their ticks meanwhile (ticks that fall due come as one, after the reply), all but a time-out that
// sends nothing.
TEST_F(RequestLayerTest, AReplyIsOpenUntilReadInItsShapeAndTimersWaitForIt) {
    // The interval of a minute keeps real ticks out of the test; tickOnce brings them on when
    // wanted.
    adapters::VbTimer timer(nullptr, 60000);
    adapters::VbTimer timeout(nullptr, 60000);
    // This timer does not wait for an open reply, so its tick must arrive in the middle of the
    // list.
    timeout.setHeldDuringReply(false);
    int ticks = 0;
    int timeouts = 0;
    QObject::connect(&timer, &adapters::VbTimer::Timer, [&] { ++ticks; });
    QObject::connect(&timeout, &adapters::VbTimer::Timer, [&] { ++timeouts; });

    peer().expect(170, "1;999;", 40).list({"001Einbýli", "005Fjölbýli"});
    ASSERT_EQ(core::SendaBeidni(170, QStringLiteral("1;999;"), 40), 0);
    EXPECT_EQ(core::openReplyRequest(), 170);
    EXPECT_TRUE(adapters::replyBeingRead());
    tickOnce(timer);
    QString record;
    ASSERT_EQ(core::getRec(record, 256), 0);
    // The second tick to fall due while the reply is open. Both are held, and a single one comes
    // out afterwards.
    tickOnce(timer);
    tickOnce(timeout);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(timeouts, 1) << "the time-out runs out whatever the link does";
    ASSERT_EQ(core::getRec(record, 256), 0);
    EXPECT_TRUE(core::replyOpen()) << "the end record is still to come";
    EXPECT_NE(core::getRec(record, 256), 0);
    EXPECT_FALSE(core::replyOpen());
    EXPECT_EQ(ticks, 0) << "the tick comes from the event loop, not from the reader's code";
    // The held tick is delivered here, once the event loop gets its turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 1);

    // One record where one is read; the header alone where nothing is.
    peer().expect(412, "", 0).replyOk().record("17;");
    ASSERT_EQ(core::SendaBeidni(412, QString(), 0), 0);
    EXPECT_TRUE(core::replyOpen());
    // The reader of 412 takes one record and no end record, so this read is enough to close the
    // reply.
    core::getRec(record, 256);
    EXPECT_FALSE(core::replyOpen());
    peer().expect(kPlain, "", 0).replyOk();
    core::SendaBeidni(kPlain, QString(), 0);
    EXPECT_FALSE(core::replyOpen());
    tickOnce(timer);
    // No reply is open any more, so the tick comes through without waiting.
    EXPECT_EQ(ticks, 2);
}

// The test link holds every scripted reply to the shape its reader reads, and fails a test on a
// connector box it did not expect. These run on a link of their own, so that the faults can be read.
struct HeldLinkTest : ::testing::Test {
    // The session is global and is emptied first, so nothing from an earlier test carries over.
    // The ASSERT stops a test whose link did not open.
    void SetUp() override {
        core::session() = {};
        core::session().gBeidniFlagg = 40;
        ASSERT_GT(link.open(), 0);
    }
    MessageSinkRecorder boxes;
    RecordingStatusLine status;
    // Declared last and therefore destroyed first, while the recorders above still exist.
    TestLink link;
};

// Scripts two records and an end record for a request whose reader takes one. Two faults must be
// named: the wrong shape and the bytes nobody read.
TEST_F(HeldLinkTest, AListWhereTheReaderReadsOneRecordFailsNamingTheRequestAndTheShape) {
    link.peer().expect(311, "1234;", 40).list({"W;SAL;", "V;;"});
    ASSERT_EQ(core::SendaBeidni(311, QStringLiteral("1234;"), 40), 0);
    QString record;
    EXPECT_EQ(core::getRec(record, 256), 0);   // the state reader: the first record only
    const std::string problems = link.problems();
    EXPECT_NE(problems.find("request 311 is answered with a list (2 records, then the end record) after result 0, "
                            "but its reader reads one record (no end record)"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("reply bytes left unread"), std::string::npos) << problems;
}

TEST_F(HeldLinkTest, ARecordAfterAFailureFailsWhereTheReaderReadsNothing) {
    link.peer().expect(752, "", 40).replyCode(100).record("20;Nýbygging;20;-1;");
    EXPECT_EQ(core::SendaBeidni(752, QString(), 40), 100);
    QString record;
    // Takes the record off the link, leaving the mismatch between script and reader as the fault
    // looked for.
    core::getRec(record, 256);
    EXPECT_NE(link.problems().find("request 752 is answered with one record (no end record) after result 100, but "
                                   "its reader reads the header alone"),
              std::string::npos)
        << link.problems();
}

TEST_F(HeldLinkTest, AReplyBrokenOnPurposeIsNotHeldToTheTable) {
    link.peer().expect(311, "1234;", 40).reply().closeAfter().offShape();
    ASSERT_EQ(core::SendaBeidni(311, QStringLiteral("1234;"), 40), 0);
    QString record;
    EXPECT_EQ(core::getRec(record, 256), -1);
    // Announced after the box came up but before problems() is asked, and that is early enough:
    // the faults are weighed when they are read.
    link.expectConnectorBox(QStringLiteral("Tókst ekki að lesa lengd"));
    EXPECT_EQ(link.problems(), "");
}

TEST_F(HeldLinkTest, AConnectorBoxTheTestDidNotExpectFailsIt) {
    link.peer().expect(311, "1234;", 40).reply().closeAfter().offShape();
    ASSERT_EQ(core::SendaBeidni(311, QStringLiteral("1234;"), 40), 0);
    QString record;
    core::getRec(record, 256);
    // The whole text is compared, so the unexpected box must be the only fault; offShape keeps the
    // broken reply itself from being named.
    EXPECT_EQ(link.problems(), "a connector box the test did not expect: \"Tókst ekki að lesa lengd\"\n");
    EXPECT_EQ(boxes.texts(), QStringList{"Tókst ekki að lesa lengd"});   // shown all the same
}

// A reader that stops short of its reply's end leaves the program's timers and input held: the test
// fails naming the request, unless the reader ends the reply on purpose.
TEST_F(HeldLinkTest, AReplyLeftOpenFailsNamingItsRequestUnlessItsReaderEndsIt) {
    link.peer().expect(170, "1;999;", 40).list({"001Einbýli", "005Fjölbýli"});
    ASSERT_EQ(core::SendaBeidni(170, QStringLiteral("1;999;"), 40), 0);
    QString record;
    // Reads the first of two records, leaving the reply open.
    core::getRec(record, 256);
    const std::string open = "the reply to request 170 is still open";
    EXPECT_NE(link.problems().find(open), std::string::npos) << link.problems();
    core::endReply();
    // Only the fault about the open reply has to be gone; the records are still unread and may be
    // named.
    EXPECT_EQ(link.problems().find(open), std::string::npos) << link.problems();
}

TEST_F(HeldLinkTest, ARequestSentWhileAnotherReplyIsOpenFailsNamingBoth) {
    link.peer().expect(170, "1;999;", 40).list({"001Einbýli", "005Fjölbýli"});
    // The second request is scripted as well, so the fault looked for is the open reply and not an
    // unknown request.
    link.peer().expect(kPlain, "", 0).replyOk();
    ASSERT_EQ(core::SendaBeidni(170, QStringLiteral("1;999;"), 40), 0);
    QString record;
    core::getRec(record, 256);   // a reader that stops after its first record
    // Wrapped because the send may end the program when it meets the leftover records of the first
    // reply. Whether it does is not checked; only the fault text counts.
    endsProgram([] { core::SendaBeidni(kPlain, QString(), 0); });
    const std::string problems = link.problems();
    EXPECT_NE(problems.find("request 248 was sent while the reply to request 170 was still open"), std::string::npos)
        << problems;
}

}  // namespace
