// The key agreement and the enciphered link against the scripted peer.
//
// The cipher is library-wide and never turned off, so every test here needs the library as it is
// when loaded: ctest runs each test in a process of its own, and a test that finds the library
// already used in its process skips itself.
#include <cstdlib>
#include <cstring>
#include <regex>

#include "connectorfixture.h"
#include "dulkodun.h"
#include "state.h"
#include "stortala.h"

namespace conntest {
namespace {

using talvpeer::kMainService;
using talvpeer::kPortService;
using talvpeer::ScriptedPeer;

bool& libraryUsed() {
    static bool used = false;
    return used;
}

struct CipherTest : ConnectorTest {
    void SetUp() override {
        if (libraryUsed())
            GTEST_SKIP() << "needs a process of its own";
        libraryUsed() = true;
        ConnectorTest::SetUp();
    }

    ScriptedPeer& startAgreeingPeer(ScriptedPeer::Options options = {}) {
        options.keyAgreement = true;
        startPeer(std::move(options));
        writeSettings();
        return *peer;
    }

    // The peer notices a close on its own thread.
    bool peerSeesNoOpenLink() const { return peer->waitForNoOpenConnection(); }

    // Unit 1, the confirmation word and the hello, as the peer received them on the main link.
    struct Opening {
        size_t unit1 = 0;          // bytes of unit 1
        size_t hello = 0;          // bytes of the hello frame
        size_t total() const { return unit1 + 5 + hello; }
    };
    Opening opening() const {
        Opening o;
        const std::string plain = peer->received(kMainService);
        if (plain.size() < 4)
            return o;
        o.unit1 = static_cast<size_t>(std::atoi(plain.substr(0, 4).c_str()));
        const size_t helloAt = o.unit1 + 5;
        if (plain.size() >= helloAt + 2)
            o.hello = 2 + static_cast<size_t>(std::atoi(plain.substr(helloAt, 2).c_str()));
        return o;
    }
    std::string wireAfterOpening() const { return peer->wireReceived(kMainService).substr(opening().total()); }
    std::string plainAfterOpening() const { return peer->received(kMainService).substr(opening().total()); }
};

// The wait for the server's value ends as soon as one more digit could not keep it below p-1.
TEST(ServerValue, IsWholeOnceNoFurtherDigitCouldKeepItValid) {
    const std::string largestThatMayGrow =
        "211645958002913352405379873068282225022654932517127439485724906136717771105128479254803106746178";
    struct Case { const char* name; std::string text; bool whole; };
    const Case cases[] = {
        {"short value", "105", false},
        {"leading zeros", "001", false},
        {"largest that may still grow", largestThatMayGrow, false},
        {"one above it", largestThatMayGrow.substr(0, 95) + "9", true},
        {"p - 2, 97 digits",
         "2116459580029133524053798730682822250226549325171274394857249061367177711051284792548031067461785", true},
        {"too many digits", std::string(98, '1'), true},
        {"a letter", "1x5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(korvall::serverValueWhole(reinterpret_cast<const unsigned char*>(c.text.data()),
                                            static_cast<int>(c.text.size())),
                  c.whole);
    }
}

TEST_F(CipherTest, OpenAgreesOnAKeyAndSendsARandomHelloEnciphered) {
    ScriptedPeer::Options options;
    options.helloAnswer = "4711";
    startAgreeingPeer(options);

    const int tengi = open(kMainService);
    ASSERT_GE(tengi, 3);
    EXPECT_STREQ(svar, "4711");
    EXPECT_TRUE(peer->agreed());
    EXPECT_TRUE(takeBoxes().empty());

    const std::string plain = peer->received(kMainService);
    const std::string wire = peer->wireReceived(kMainService);
    const Opening o = opening();
    ASSERT_EQ(plain.size(), o.total());
    ASSERT_EQ(wire.size(), plain.size());

    // Unit 1 in plain text: its own length in four digits, then g^x mod p without leading zeros.
    EXPECT_EQ(wire.substr(0, o.unit1), plain.substr(0, o.unit1));
    const std::string value = plain.substr(4, o.unit1 - 4);
    EXPECT_TRUE(std::regex_match(value, std::regex("[1-9][0-9]*"))) << value;
    korvall::Stortala a;
    korvall::fraTugatexta(a, value.c_str());
    EXPECT_EQ(korvall::minniEn(a, korvall::groupModulus()), 1);
    EXPECT_EQ(korvall::staerriEn(a, korvall::bigOne()), 1);

    // The confirmation word and the hello are enciphered.
    EXPECT_EQ(plain.substr(o.unit1, 5), "TENGT");
    EXPECT_NE(wire.substr(o.unit1, 5), "TENGT");
    const std::string helloFrame = plain.substr(o.unit1 + 5);
    EXPECT_TRUE(std::regex_match(helloFrame, std::regex("0[1-3](0|[1-9a-z][0-9a-z]{0,2})"))) << helloFrame;
    EXPECT_NE(wire.substr(o.unit1 + 5), helloFrame);

    // The caller's hello was replaced by the random one, a number up to 32767.
    ASSERT_EQ(peer->hellos().size(), 1u);
    EXPECT_EQ(peer->hellos()[0], std::string(hallo));
    EXPECT_EQ(helloFrame.substr(2), std::string(hallo));
    EXPECT_LE(std::strtol(hallo, nullptr, 36), 32767);
    expectClean(tengi);
}

TEST_F(CipherTest, RequestsAndRepliesPassEnciphered) {
    startAgreeingPeer();
    const int tengi = open(kMainService);
    ASSERT_GE(tengi, 3);

    std::vector<std::string> bodies;
    for (int i = 0; i < 60; ++i)
        bodies.push_back("færsla;" + std::to_string(i) + ";þúfa;");
    peer->expect(315, "MHLGERD;", 40).list(bodies);
    peer->expect(708, "", 40).replyOk().record("tenging;qvr;");
    peer->expect(111, "anna;lykil;", 1).replyCode(100);

    ASSERT_EQ(beidniFR(tengi, 315, "MHLGERD;", 8, 40, header), 26);
    talvpeer::Header listHeader;
    listHeader.fjoldi = static_cast<long>(bodies.size());
    EXPECT_EQ(std::string(header, 26), talvpeer::headerBytes(listHeader));
    char record[256] = {};
    for (const auto& body : bodies) {
        std::memset(record, 0, sizeof record);
        ASSERT_EQ(lesaFR(tengi, record), 0);
        EXPECT_EQ(std::string(record), ansi(body.c_str()));
    }
    std::memset(record, 0, sizeof record);
    EXPECT_EQ(lesaFR(tengi, record), 100);
    EXPECT_STREQ(record, "&&&&");

    ASSERT_EQ(beidniFR(tengi, 708, "", 0, 40, header), 26);
    std::memset(record, 0, sizeof record);
    ASSERT_EQ(lesaFR(tengi, record), 0);
    EXPECT_STREQ(record, "tenging;qvr;");

    beidniFR(tengi, 111, "anna;lykil;", 11, 1, header);
    talvpeer::Header notFound;
    notFound.skilakodi = 100;
    EXPECT_EQ(std::string(header, 26), talvpeer::headerBytes(notFound));

    // Nothing of the requests crossed the socket in plain text.
    const std::string wire = wireAfterOpening();
    const std::string plain = plainAfterOpening();
    EXPECT_EQ(plain, "315008040MHLGERD;708000040111011001anna;lykil;");
    ASSERT_EQ(wire.size(), plain.size());
    EXPECT_EQ(wire.find("MHLGERD"), std::string::npos);
    EXPECT_EQ(wire.find("anna;lykil"), std::string::npos);
    takeBoxes();
    expectClean(tengi);
}

TEST_F(CipherTest, TheSameFrameTwiceDiffersOnTheWire) {
    startAgreeingPeer();
    const int tengi = open(kMainService);
    ASSERT_GE(tengi, 3);
    peer->expect(708, "", 40).replyOk();
    peer->expect(708, "", 40).replyOk();
    ASSERT_EQ(beidniFR(tengi, 708, "", 0, 40, header), 26);
    ASSERT_EQ(beidniFR(tengi, 708, "", 0, 40, header), 26);
    EXPECT_EQ(std::string(header, 26), talvpeer::headerBytes({}));

    const std::string wire = wireAfterOpening();
    EXPECT_EQ(plainAfterOpening(), "708000040708000040");
    ASSERT_EQ(wire.size(), 18u);
    EXPECT_NE(wire.substr(0, 9), wire.substr(9));
    EXPECT_NE(wire.substr(0, 9), "708000040");
    expectClean(tengi);
}

// Bytes that a timed-out read throws away still advance the receive stream, so the next reply
// deciphers correctly.
TEST_F(CipherTest, BytesDroppedByATimedOutReadWereStillDeciphered) {
    startAgreeingPeer();
    const int tengi = open(kMainService);
    ASSERT_GE(tengi, 3);
    peer->expect(708, "", 40).raw(talvpeer::headerBytes({}).substr(0, 10));
    peer->expect(708, "", 40).replyOk().record("tenging;qvr;");

    EXPECT_EQ(beidniFR(tengi, 708, "", 0, 40, header), 0);
    EXPECT_EQ(statusText(), ansi("Fékk ekki færslu innan tímamarka <1500>"));
    takeBoxes();

    ASSERT_EQ(beidniFR(tengi, 708, "", 0, 40, header), 26);
    EXPECT_EQ(std::string(header, 26), talvpeer::headerBytes({}));
    char record[256] = {};
    ASSERT_EQ(lesaFR(tengi, record), 0);
    EXPECT_STREQ(record, "tenging;qvr;");
    expectClean(tengi);
}

// The flag is library-wide: plain before the first agreement, enciphered on every link after it.
TEST_F(CipherTest, PortLookupIsPlainOnlyBeforeTheFirstAgreement) {
    startAgreeingPeer();
    const int before = open(kPortService);
    ASSERT_GE(before, 3);
    EXPECT_EQ(peer->wireReceived(kPortService), "06Gestir");
    EXPECT_EQ(lokaFR(before, stada), 0);

    const int main = open(kMainService);
    ASSERT_GE(main, 3);

    std::strcpy(hallo, "Gestir");
    const int after = open(kPortService);
    ASSERT_GE(after, 3);
    peer->expect(777, "VQtalvorn", 1).on(kPortService).replyOk().record("5001");
    ASSERT_EQ(beidniFR(after, 777, "VQtalvorn", 9, 1, header), 26);
    char record[256] = {};
    ASSERT_EQ(lesaFR(after, record), 0);
    EXPECT_STREQ(record, "5001");

    const std::string plain = peer->received(kPortService);
    const std::string wire = peer->wireReceived(kPortService);
    EXPECT_EQ(plain, "06Gestir06Gestir777009001VQtalvorn");
    ASSERT_EQ(wire.size(), plain.size());
    EXPECT_EQ(wire.substr(8).find("Gestir"), std::string::npos);
    EXPECT_EQ(wire.find("VQtalvorn"), std::string::npos);
    EXPECT_STREQ(svar, "000");
    expectClean(after);
    expectClean(main);
}

// A server value the client must not use: the open fails before any key is made, the socket is
// closed, and the link stays plain for what follows.
TEST_F(CipherTest, ABadServerValueFailsTheOpenAndClosesTheSocket) {
    struct Case { const char* name; ScriptedPeer::PublicValue value; };
    const Case cases[] = {
        {"a letter among the digits", ScriptedPeer::PublicValue::NonDigit},
        {"the value 1", ScriptedPeer::PublicValue::One},
        {"p - 1", ScriptedPeer::PublicValue::PMinusOne},
        {"p", ScriptedPeer::PublicValue::Modulus},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer::Options options;
        options.publicValue = c.value;
        options.processCipher = false;
        startAgreeingPeer(options);
        std::strcpy(hallo, "Gestir");

        EXPECT_EQ(open(kMainService), 0);
        EXPECT_TRUE(peerSeesNoOpenLink());
        // Refused at once: nothing after unit 1, no confirmation word.
        peer->sync();
        EXPECT_EQ(peer->received(kMainService).size(), opening().unit1);
        EXPECT_TRUE(peer->hellos().empty());
        EXPECT_STREQ(hallo, "Gestir");
        EXPECT_FALSE(peer->agreed());
        EXPECT_FALSE(korvall::dulkodunVirk());
        EXPECT_EQ(statusText(), ansi("Dulkóðun tengingar tókst ekki"));
        takeBoxes();
        peer.reset();
    }

    // Nothing was keyed: a later port lookup still goes in plain text, and the slots and the
    // open count were all given back.
    startPeer();
    writeSettings();
    const int tengi = open(kPortService);
    ASSERT_GE(tengi, 3);
    EXPECT_EQ(peer->wireReceived(kPortService), "06Gestir");
    EXPECT_EQ(lokaFR(tengi, stada), 0);
    int handles[10];
    for (int& h : handles) {
        h = open(kPortService);
        EXPECT_GE(h, 3);
    }
    EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(CipherTest, AWrongConfirmationFailsTheOpenAndClosesTheSocket) {
    ScriptedPeer::Options options;
    options.confirmAnswer = "LYKIL";
    startAgreeingPeer(options);

    EXPECT_EQ(open(kMainService), 0);
    EXPECT_TRUE(peerSeesNoOpenLink());
    EXPECT_TRUE(peer->hellos().empty());
    EXPECT_STREQ(hallo, "Gestir");
    // The client did send the word, enciphered.
    const std::string plain = peer->received(kMainService);
    ASSERT_GE(plain.size(), 5u);
    EXPECT_EQ(plain.substr(plain.size() - 5), "TENGT");
    EXPECT_EQ(statusText(), ansi("Dulkóðun tengingar tókst ekki"));
    takeBoxes();
}

// No value from the server: the open fails after the one wait for it. The transport's "105" for a
// missing answer makes no key, no confirmation word goes out and the link stays plain.
TEST_F(CipherTest, AServerThatNeverSendsItsValueFailsTheOpenAfterOneWait) {
    ScriptedPeer::Options options;
    options.publicValue = ScriptedPeer::PublicValue::Never;
    options.processCipher = false;
    startAgreeingPeer(options);
    writeSettings(300);
    const long waits = korvall::state().timedOutWaits;

    EXPECT_EQ(open(kMainService), 0);
    EXPECT_EQ(korvall::state().timedOutWaits, waits + 1);
    EXPECT_FALSE(korvall::dulkodunVirk());
    EXPECT_STREQ(stada, "-1");
    EXPECT_EQ(statusText(), ansi("recv3: Villa 10060, tókst ekki að tengjast(timed out)"));
    EXPECT_TRUE(peerSeesNoOpenLink());
    peer->sync();
    EXPECT_EQ(peer->received(kMainService).size(), opening().unit1);
    EXPECT_TRUE(peer->hellos().empty());
    EXPECT_EQ(korvall::state().openCount, 0);
    EXPECT_EQ(korvall::state().occupied, 0);
    takeBoxes();
    peer.reset();

    startPeer();
    writeSettings();
    std::strcpy(hallo, "Gestir");
    const int tengi = open(kPortService);
    ASSERT_GE(tengi, 3);
    EXPECT_EQ(peer->wireReceived(kPortService), "06Gestir");
    EXPECT_STREQ(svar, "000");
    expectClean(tengi);
}

// Without a hello buffer the encrypted link still sends its random hello.
TEST_F(CipherTest, NoHelloBufferOnTheRegisterService) {
    startAgreeingPeer();
    const int tengi = opnaFR(kOwner, kMainService, nullptr, svar, stada);
    ASSERT_GE(tengi, 3);
    EXPECT_STREQ(stada, "0");
    EXPECT_STREQ(svar, "105");
    const int second = tengiOpna(kOwner, nullptr, svar, kMainService);
    ASSERT_GE(second, 3);
    const auto hellos = peer->hellos();
    ASSERT_EQ(hellos.size(), 2u);
    for (const auto& h : hellos)
        EXPECT_TRUE(std::regex_match(h, std::regex("0|[1-9a-z][0-9a-z]{0,2}"))) << h;
    expectClean(second);
    EXPECT_EQ(tengiLoka(second), 0);
    expectClean(tengi);
}

}  // namespace
}  // namespace conntest
