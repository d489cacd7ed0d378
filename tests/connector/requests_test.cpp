// The request functions against the scripted peer: frames, the reply header, records, failures.
#include <chrono>
#include <cstring>

#include "connectorfixture.h"
#include "state.h"

namespace conntest {
namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time cannot upset the time limits checked
// below.
long msSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Every test starts with a peer running and one link open on the port-lookup service. wireBefore
// keeps what the peer had received by then, and wireSinceOpen cuts that many bytes off, leaving
// only the requests.
struct RequestTest : ConnectorTest {
    void SetUp() override {
        ConnectorTest::SetUp();
        startPeer();
        // The order matters: the settings point at the running peer, and open needs them to find
        // it.
        writeSettings();
        tengi = open();
        ASSERT_GE(tengi, 3);
        wireBefore = peer->wireReceived(talvpeer::kPortService);
    }
    // What the peer received after the hello.
    std::string wireSinceOpen() const {
        return peer->wireReceived(talvpeer::kPortService).substr(wireBefore.size());
    }
    // Taking the boxes empties the list, so each call demands exactly one box since the last take.
    // The assertion on the size leaves the function before boxes[0] could be read from an empty
    // list.
    void expectBox(const char* utf8Text) {
        const auto boxes = takeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "brenvik32.dll");
        EXPECT_EQ(boxes[0].text, ansi(utf8Text));
        EXPECT_EQ(boxes[0].owner, kOwner);
    }
    int tengi = 0;
    std::string wireBefore;
};

// A frame is the request number, the data length and the flag, each padded to three digits, then
// the data. Request 777 with 9 bytes and flag 1 becomes 777009001VQtalvorn.
TEST_F(RequestTest, FramesAreThreeNumbersAndTheData) {
    struct FrameCase {
        const char* name;
        int nr;
        std::string data;
        int flag;
        std::string wire;
    };
    // 502 bytes is the longest data accepted. With the 10 bytes a request adds to its buffer that
    // makes 512, the buffer's size after an open.
    const std::string longest(502, 'd');
    const FrameCase cases[] = {
        {"no data", 708, "", 40, "708000040"},
        {"port lookup", 777, "VQtalvorn", 1, "777009001VQtalvorn"},
        {"small numbers padded", 5, "a;", 0, "005002000a;"},
        {"longest data", 123, longest, 1, "123502001" + longest},
        {"low 16 bits of each value", 65536 + 708, "", 65536 + 40, "708000040"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The peer is told the reduced values: 65536 + 708 keeps 708 in its low 16 bits, and 65536
        // + 40 keeps 40.
        peer->expect(c.nr & 0xFFFF, c.data, c.flag & 0xFFFF).replyOk();
        // The cases share one link, so the earlier frames are cut off before comparing.
        const std::string before = wireSinceOpen();
        EXPECT_EQ(beidniFR(tengi, c.nr, c.data.data(), static_cast<int>(c.data.size()), c.flag, header), 26);
        EXPECT_EQ(wireSinceOpen().substr(before.size()), c.wire);
        EXPECT_EQ(std::string(header, 26), talvpeer::headerBytes({}));
        expectClean(tengi);
    }
    EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(RequestTest, OverlongDataIsRefusedAndNothingSent) {
    const std::string data(503, 'd');
    // With no terminator left in the first 26 bytes, the check for "-1" passes only if the call
    // writes both the text and its terminator.
    std::memset(header, 'H', 26);
    EXPECT_EQ(beidniFR(tengi, 123, data.data(), 503, 1, header), 0);
    expectBox("Fyrirspurn lengri en hámark");
    EXPECT_STREQ(header, "-1");
    EXPECT_EQ(wireSinceOpen(), "");
    expectClean(tengi);
}

// Each numeric field has room for three characters. The minus sign takes one of them, so -100
// needs four and is refused like 1000. A bad length shows a box, while a bad number or flag only
// sets the status text.
TEST_F(RequestTest, ValuesThatDoNotFitTheFrameAreRefused) {
    struct BadCase {
        const char* name;
        int nr;
        int length;
        int flag;
        bool box;
    };
    const BadCase cases[] = {
        {"negative length", 5, -1, 0, true},
        {"request number of four digits", 1000, 0, 0, false},
        {"flag of four digits", 5, 0, 1000, false},
        {"negative flag of three digits", 5, 0, -100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(header, 'H', 26);
        EXPECT_EQ(beidniFR(tengi, c.nr, "", c.length, c.flag, header), 0);
        EXPECT_STREQ(header, "-1");
        EXPECT_EQ(takeBoxes().size(), c.box ? 1u : 0u);
        // Refused without a box of its own: the status says why.
        if (!c.box) {
            EXPECT_EQ(statusText(), ansi(("Ógilt númer eða flagg fyrirspurnar: " + std::to_string(c.nr) + ", " +
                                          std::to_string(c.flag)).c_str()));
        }
    }
    EXPECT_EQ(wireSinceOpen(), "");
    expectClean(tengi);
}

TEST_F(RequestTest, HeaderArrivesUnchanged) {
    const talvpeer::Header h{"-1", -201, 12345678, 3};
    peer->expect(17, "x;", 0).reply(h);
    // The header is exactly 26 bytes with no terminator added, so the guard byte after it must
    // survive. This is also why the tests build their strings with an explicit length.
    header[26] = 'G';
    EXPECT_EQ(beidniFR(tengi, 17, "x;", 2, 0, header), 26);
    EXPECT_EQ(std::string(header, 26), talvpeer::headerBytes(h));
    EXPECT_EQ(header[26], 'G');
    expectClean(tengi);
}

TEST_F(RequestTest, RecordsAndTheEndRecord) {
    // Each record is a three-digit length and that many bytes. The length counts Windows-1252
    // bytes: the Icelandic record is 10 bytes there but 14 in UTF-8, so it is converted before it
    // is sent. An empty record still returns 0; the end record returns 100.
    peer->expect(20, "", 40)
        .replyOk()
        .raw("008abc;def;")
        .raw("000")
        .raw(ansi("010Þórður;ás;"))   // Windows-1252 on the wire
        .raw("004&&&&");
    ASSERT_EQ(beidniFR(tengi, 20, "", 0, 40, header), 26);
    char record[256] = {};
    EXPECT_EQ(lesaFR(tengi, record), 0);
    EXPECT_STREQ(record, "abc;def;");
    std::memset(record, 0, sizeof record);
    EXPECT_EQ(lesaFR(tengi, record), 0);   // length 0: the zero-filled buffer stays as it was
    EXPECT_EQ(std::string(record, sizeof record), std::string(sizeof record, '\0'));
    // No clearing is needed here, as the buffer was just checked to be all zeros.
    EXPECT_EQ(lesaFR(tengi, record), 0);
    EXPECT_EQ(std::string(record), ansi("Þórður;ás;"));
    std::memset(record, 0, sizeof record);
    EXPECT_EQ(lesaFR(tengi, record), 100);
    EXPECT_STREQ(record, "&&&&");
    EXPECT_TRUE(takeBoxes().empty());
    expectClean(tengi);
}

// The bytes that do not fit are read and thrown away: 44 of the 300 in the first record, 10 of the
// 20 in the second. Otherwise the next read would take leftover body bytes for a length field.
TEST_F(RequestTest, RecordLongerThanTheBufferIsCutAndTheRestDrained) {
    const std::string longBody(300, 'r');
    peer->expect(21, "", 0).replyOk().record(longBody).record("0123456789ABCDEFGHIJ").end();
    ASSERT_EQ(beidniFR(tengi, 21, "", 0, 0, header), 26);
    char record[300];
    std::memset(record, 'G', sizeof record);
    EXPECT_EQ(lesaFR(tengi, record), 0);   // the plain form: 256 bytes
    EXPECT_EQ(std::string(record, 256), std::string(256, 'r'));
    // A cut record fills the buffer to its limit and gets no terminator, so a caller must not
    // treat it as a C string.
    EXPECT_EQ(record[256], 'G');
    std::memset(record, 'G', sizeof record);
    EXPECT_EQ(lesaFRn(tengi, record, 10), 0);
    EXPECT_EQ(std::string(record, 10), "0123456789");
    EXPECT_EQ(record[10], 'G');
    std::memset(record, 0, sizeof record);
    EXPECT_EQ(lesaFRn(tengi, record, sizeof record), 100);
    EXPECT_STREQ(record, "&&&&");
    expectClean(tengi);
}

// A length field that is not three digits fails the read, and the rest of that reply is dropped:
// the next request reads its own header, not the leftovers.
TEST_F(RequestTest, LengthFieldThatIsNotThreeDigitsFailsAndTheReplyIsDropped) {
    // Differs from the default header of the first reply, so a stale header cannot pass for this
    // one.
    const talvpeer::Header next{"07", 0, 3, 0};
    // Number parsers such as strtol accept a sign, a leading space or trailing letters, so several
    // of these would yield a length if each character were not checked to be a digit.
    for (const char* field : {"x7z", "-05", "-12", " 12", "1a2", "+01"}) {
        SCOPED_TRACE(field);
        peer->expect(22, "", 0).replyOk().raw(std::string(field) + "xyz;" + talvpeer::kEndRecord);
        peer->expect(23, "n;", 0).reply(next).record("svar");
        ASSERT_EQ(beidniFR(tengi, 22, "", 0, 0, header), 26);
        char record[256];
        std::memset(record, 'G', sizeof record);
        EXPECT_EQ(lesaFR(tengi, record), -1);
        // A bad length leaves the caller's buffer alone, unlike a body cut short, which marks it.
        EXPECT_EQ(record[0], 'G');
        EXPECT_EQ(statusText(), ansi("Tókst ekki að lesa lengd"));
        expectBox("Tókst ekki að lesa lengd");
        // The leftovers must be gone when the failing lesaFR returns, not just once the next
        // request starts.
        EXPECT_EQ(korvallUnread(tengi), 0);

        ASSERT_EQ(beidniFR(tengi, 23, "n;", 2, 0, header), 26);
        EXPECT_EQ(std::string(header, 26), talvpeer::headerBytes(next));
        std::memset(record, 0, sizeof record);
        EXPECT_EQ(lesaFR(tengi, record), 0);
        EXPECT_STREQ(record, "svar");
        EXPECT_TRUE(takeBoxes().empty());
        expectClean(tengi);
    }
}

// Two ways to miss a header give the same box and "-1" but different status texts. With 10 of the
// 26 bytes received, the status names the time-out; with no bytes at all it says that no data
// came.
TEST_F(RequestTest, HeaderCutShortByTheTimeOut) {
    const std::string head = talvpeer::headerBytes({});
    peer->expect(23, "", 0).raw(head.substr(0, 10));
    const auto start = Clock::now();
    EXPECT_EQ(beidniFR(tengi, 23, "", 0, 0, header), 0);
    // The settings give a time-out of 1500 ms; the 50 ms below it allow for rounding and timer
    // slack.
    EXPECT_GE(msSince(start), 1450);
    EXPECT_STREQ(header, "-1");
    expectBox("Tókst ekki að lesa svar");
    EXPECT_EQ(statusText(), ansi("Fékk ekki færslu innan tímamarka <1500>"));
    expectClean(tengi);

    peer->expect(24, "", 0);   // no answer at all
    EXPECT_EQ(beidniFR(tengi, 24, "", 0, 0, header), 0);
    expectBox("Tókst ekki að lesa svar");
    EXPECT_EQ(statusText(), ansi("tengiLesa: Samband í ólagi, fékk engin gögn"));
    expectClean(tengi);
}

TEST_F(RequestTest, BodyCutShortMarksTheRecord) {
    // SetUp's link was opened with 1500, and changing the file alone has no effect until an open
    // reads it again.
    setKey("Almennt", "TimeOut", "300");
    const int quick = open();   // the time-out is library-wide: this open makes it 300
    ASSERT_GE(quick, 3);
    // Announces 10 bytes but sends 3, so the read has to wait for the other 7 until the time-out.
    peer->expect(25, "", 0).replyOk().raw("010abc");
    ASSERT_EQ(beidniFR(tengi, 25, "", 0, 0, header), 26);
    char record[256] = {};
    EXPECT_EQ(lesaFR(tengi, record), -1);
    // The caller finds the mark in place of the abc that did arrive. Comparing four bytes includes
    // the terminator.
    EXPECT_EQ(std::string(record, 4), std::string("&&&\0", 4));
    expectBox("Fékk ekki færslu");
    // the three body bytes came with the length, so nothing more arrived on the socket
    EXPECT_EQ(statusText(), ansi("tengiLesa: Samband í ólagi, fékk engin gögn"));
    expectClean(tengi);
    expectClean(quick);
}

TEST_F(RequestTest, PeerThatClosesAfterTheHeaderIsNoticedAtOnce) {
    peer->expect(26, "", 0).replyOk().closeAfter();
    ASSERT_EQ(beidniFR(tengi, 26, "", 0, 0, header), 26);
    char record[256] = {};
    const auto start = Clock::now();
    EXPECT_EQ(lesaFR(tengi, record), -1);
    // Far below the 1500 ms time-out: a closed connection must end the read directly instead of
    // letting it wait.
    EXPECT_LT(msSince(start), 500);
    expectBox("Tókst ekki að lesa lengd");
    EXPECT_EQ(statusText(), ansi("tengiLesa: Samband í ólagi, fékk engin gögn"));
    EXPECT_EQ(korvallUnread(tengi), 0);
}

// The buffer is shared by all open links. The first open makes it 512 bytes, each request replaces
// it with one of its own size, and it is freed when the last link is closed.
TEST_F(RequestTest, RequestBufferLivesFromTheFirstOpenToTheLastClose) {
    // A reference, so the checks below see the live state after each call.
    const auto& st = korvall::state();
    EXPECT_EQ(st.requestBuffer.size(), 512u);
    const int second = open();
    ASSERT_GE(second, 3);
    EXPECT_EQ(st.requestConnections.size(), 2u);
    peer->expect(27, "abc", 0).replyOk();
    ASSERT_EQ(beidniFR(second, 27, "abc", 3, 0, header), 26);
    EXPECT_EQ(st.requestBuffer.size(), 13u);   // data length + 10, replaced per request

    EXPECT_EQ(lokaFR(tengi, stada), 0);
    EXPECT_STREQ(stada, "00");
    // The second link is still open, so the buffer must outlast this close.
    EXPECT_FALSE(st.requestBuffer.empty());
    EXPECT_EQ(lokaFR(second, stada), 0);
    EXPECT_TRUE(st.requestBuffer.empty());
    EXPECT_TRUE(st.requestConnections.empty());

    // Read after the last close, so the next open must add exactly one allocation.
    const long allocations = st.requestBufferAllocations;
    tengi = open();
    ASSERT_GE(tengi, 3);
    EXPECT_EQ(st.requestBufferAllocations, allocations + 1);
    EXPECT_EQ(st.requestBuffer.size(), 512u);
    expectClean(tengi);
}

// Closing takes the handle out of the library's table, so the later request fails at the lookup,
// before anything reaches the socket.
TEST_F(RequestTest, RequestOnAClosedHandleSendsNothing) {
    ASSERT_EQ(lokaFR(tengi, stada), 0);
    EXPECT_EQ(beidniFR(tengi, 708, "", 0, 40, header), 0);
    EXPECT_STREQ(header, "-1");
    EXPECT_EQ(statusText(), ansi("Fann ekki tengi í töflu"));
    // closing an unknown handle is no failure
    EXPECT_EQ(lokaFR(tengi, stada), 0);
    EXPECT_STREQ(stada, "00");
    EXPECT_EQ(wireSinceOpen(), "");
}

TEST_F(RequestTest, StatusTextIsCutToTheCallersBuffer) {
    char small[8];
    std::memset(small, 'G', sizeof small);
    // A size of 5 leaves room for four characters and the terminator, and small[5] lies just past
    // it. The call also returns the status code.
    const int code = bodFRn(small, 5);
    EXPECT_EQ(code, korvall::state().statusCode);
    EXPECT_STREQ(small, "Opna");   // of "Opnað tengi nr: ..."
    EXPECT_EQ(small[5], 'G');
    expectClean(tengi);
}

// Records are served from bytes already received. Fetching each length and each body with a
// receive of its own would take over 400 calls for 200 records.
TEST_F(RequestTest, ManyShortRecordsCostOneReceivePerArrival) {
    std::vector<std::string> bodies;
    for (int i = 0; i < 200; ++i) bodies.push_back("rec" + std::to_string(i) + ";");
    peer->expect(28, "", 40).list(bodies);
    // The counter keeps running across calls, so only its growth from here on counts.
    const long before = korvall::state().receiveCalls;
    ASSERT_EQ(beidniFR(tengi, 28, "", 0, 40, header), 26);
    char record[256];
    int read = 0;
    for (;;) {
        // lesaFR adds no terminator, so without clearing, a short record could keep the tail of a
        // longer one.
        std::memset(record, 0, sizeof record);
        const int r = lesaFR(tengi, record);
        if (r != 0) {
            EXPECT_EQ(r, 100);
            break;
        }
        EXPECT_EQ(std::string(record), bodies[static_cast<size_t>(read)]);
        ++read;
    }
    EXPECT_EQ(read, 200);
    // One receive per arrival: a loaded machine may split the reply into a few arrivals, never 200.
    EXPECT_LE(korvall::state().receiveCalls - before, 4);
    expectClean(tengi);
}

}  // namespace
}  // namespace conntest
