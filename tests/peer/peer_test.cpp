// The peer checked on its own, with a small raw client: framing, strictness, the scripted faults
// and the key agreement.
#include "linkcrypto.h"
#include "rawclient.h"
#include "scriptedpeer.h"

#include "cp1252.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

using namespace talvpeer;
using talvpeer::testkit::frame;
using talvpeer::testkit::RawClient;

namespace {

// Two digits and a space per byte, with the last space dropped, which is also the form unhex
// reads. The loop variable is unsigned because a negative char would be widened and print as
// FFFFFFxx.
std::string hex(const std::string& bytes) {
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

// Reads blank-separated hex numbers until one fails to parse, so empty text gives an empty string.
std::string unhex(const char* text) {
    std::string out;
    std::istringstream in(text);
    unsigned v;
    while (in >> std::hex >> v)
        out += static_cast<char>(v);
    return out;
}

ScriptedPeer::Options ownCipher(ScriptedPeer::Options o = {}) {
    o.processCipher = false;  // independent of other tests in the same process
    return o;
}

// A whole reply header: a two-character code and three right-aligned numbers of eight characters,
// 2 + 3 * 8 = 26 bytes. That is the 26 in the read sizes below.
const std::string kOk = "00       0       0       0";

}  // namespace

// ---- building blocks ---------------------------------------------------------------------

TEST(PeerRc4, PublishedVectors) {
    struct Case { const char* key; const char* plain; const char* cipher; };
    const Case cases[] = {
        {"Key", "Plaintext", "BB F3 16 E8 D9 40 AF 0A D3"},
        {"Secret", "Attack at dawn", "45 A0 1F 64 5F C3 5B 38 35 52 54 4B 9B F5"},
        {"Wiki", "pedia", "10 21 BF 04 20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A new cipher for each case, since apply moves the state on and a reused one would start
        // in the middle of its keystream.
        Rc4 rc4(c.key);
        EXPECT_EQ(hex(rc4.apply(c.plain)), c.cipher);
    }
}

TEST(PeerRc4, KeystreamAdvancesAcrossCalls) {
    Rc4 whole("Key"), pieces("Key");
    // Five bytes and then four must give the same ciphertext as nine at once, which holds only if
    // both indices and the permutation survive between the calls.
    std::string a = pieces.apply("Plain");
    std::string b = pieces.apply("text");
    EXPECT_EQ(a + b, whole.apply("Plaintext"));
    EXPECT_NE(Rc4("Key").apply("abc"), Rc4("Key").apply("xyz"));
}

TEST(PeerKeyMaterial, LastNonZeroByteIsNotUsed) {
    // unit is the stretch that repeats. For 01 02 03 04 the byte form starts with the same four
    // bytes, the last non-zero one is at index 3, and so the first three repeat. The value one has
    // the form 00 00 00 01, which gives 256 zero bytes and not an empty key.
    struct Case { const char* name; const char* value; const char* unit; };  // value big-endian hex
    const Case cases[] = {
        {"last non-zero at 3", "01 02 03 04", "01 02 03"},
        {"0x0102030405", "01 02 03 04 05", "02 03 04 05 00 00 00"},
        {"one", "01", "00 00 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string key = keyMaterial(byteForm(unhex(c.value)));
        std::string unit = unhex(c.unit);
        ASSERT_EQ(key.size(), 256u);
        std::string expected;
        while (expected.size() < 256)
            expected += unit;
        // Whole units overshoot 256 when their length does not divide it, so the last one is cut,
        // as j % n does in keyMaterial.
        expected.resize(256);
        EXPECT_EQ(hex(key), hex(expected));
    }
    // The first word is 01 00 00 00, so the last non-zero byte is at index 0 and nothing before it
    // is left to repeat.
    EXPECT_EQ(keyMaterial(byteForm(unhex("01 00 00 00"))), "") << "only the first byte non-zero";
    EXPECT_EQ(keyMaterial(byteForm("")), "") << "zero";
}

TEST(PeerKeyMaterial, ThreeBytesRepeatEightyFiveTimesAndOneMore) {
    std::string key = keyMaterial(byteForm(unhex("0A 0B 0C 0D")));
    EXPECT_EQ(hex(key.substr(0, 6)), "0A 0B 0C 0A 0B 0C");
    // 84 repeats of three bytes fill 0 to 251, so offset 252 starts the 85th and byte 255 is the
    // one left over.
    EXPECT_EQ(hex(key.substr(252)), "0A 0B 0C 0A");
}

TEST(PeerAgreement, BothSidesShareAValueAndRefuseOutOfRange) {
    Agreement a, b;
    std::string sa = a.sharedValue(b.publicValue());
    EXPECT_FALSE(sa.empty());
    EXPECT_EQ(sa, b.sharedValue(a.publicValue()));
    // Covers each way to be refused: below the range, not all digits, empty, and the two values at
    // the upper end, p-1 and p.
    for (std::string bad : {std::string("0"), std::string("1"), std::string("12a4"), std::string(""),
                            Agreement::modulusMinusOneDecimal(), Agreement::modulusDecimal()})
        EXPECT_EQ(a.sharedValue(bad), "") << bad;
    EXPECT_EQ(Agreement::modulusDecimal(),
              "2116459580029133524053798730682822250226549325171274394857249061367177711051284792548031067461787");
    // 2^10 is far below p, so the reduction changes nothing and the result can be checked by hand.
    EXPECT_EQ(Agreement("10").publicValue(), "1024");
}

TEST(PeerTexts, HeaderAndRecordBytes) {
    EXPECT_EQ(headerBytes({}), kOk);
    EXPECT_EQ(headerBytes({"-1", -201, 12, 0}), "-1    -201      12       0");
    // A one-character code is padded to two, so the number that follows still ends at column 10.
    EXPECT_EQ(headerBytes({"5", 100}), "5      100       0       0");
    EXPECT_EQ(recordBytes("5001"), "0045001");
    // The length counts the bytes after conversion to Windows-1252: 8 here, although the UTF-8
    // literal has 12.
    EXPECT_EQ(recordBytes("Þórður;á"), "008\xDE\xF3r\xF0ur;\xE1");
    EXPECT_EQ(recordBytes(""), "000");
    // The length prefix has three digits, so 999 bytes is the most a record can hold.
    EXPECT_THROW(recordBytes(std::string(1000, 'a')), std::invalid_argument);
    // Nine digits do not fit a column of eight.
    EXPECT_THROW(headerBytes({"00", 123456789}), std::invalid_argument);
}

// ---- plain exchanges ---------------------------------------------------------------------

TEST(PlainPeer, PortLookupExchange) {
    ScriptedPeer peer(ownCipher());
    peer.expect(777, "VQtalvorn", 1).replyOk().record(" 5001 ");
    RawClient c(peer.portServerPort());
    c.send("06Gestir");
    EXPECT_EQ(c.readAvailable(3), "000");
    // A request is three fields of three digits, number, text length and flag, followed by the
    // text: 777, 009, 001. The hello before it has only a two-digit length.
    c.send("777009001VQtalvorn");
    // The blanks around 5001 belong to the record and are counted, so it takes 3 + 6 = 9 bytes.
    EXPECT_EQ(c.read(26 + 9), kOk + "006 5001 ");
    c.close();
    EXPECT_EQ(peer.failures(), "");
    ASSERT_EQ(peer.transcript().size(), 1u);
    EXPECT_EQ(peer.transcript()[0].service, kPortService);
    EXPECT_EQ(peer.transcript()[0].flag, 1);
    EXPECT_EQ(peer.hellos(), std::vector<std::string>{"Gestir"});
    EXPECT_EQ(peer.connections(kPortService), 1);
    // The bytes of the client run together here, hello and request, without the answers.
    EXPECT_EQ(peer.received(kPortService), "06Gestir777009001VQtalvorn");
}

// One script serves both services. Entries are used up in the order they were added, so the
// requests below must arrive in that order even though they come over two connections.
TEST(PlainPeer, EntriesAreConsumedInOrderAcrossConnectionsAndServices) {
    ScriptedPeer::Options o = ownCipher();
    o.helloAnswer = "42";
    o.portAnswer = "1234";
    ScriptedPeer peer(o);
    peer.expect(777, "VQtalvorn", 1).on(kPortService).replyOk().record("5001");
    peer.expect(111, "anna;lykil;", 1).on(kMainService).replyOk().record("tengdur;7;");
    peer.expect(113, "", 40).list({"BREYTA_VQLOD", "Þinglýsing"});
    peer.expectMatch(1, "\\d+;", 0).replyOk().record("OK");
    peer.expect(999, "", 0).replyOk();
    {
        RawClient port(peer.portServerPort());
        port.send("06Gestir");
        // The answer to a hello has no length prefix. Four characters come back although three
        // were asked for, which shows an answer longer than the usual one passing through whole.
        EXPECT_EQ(port.readAvailable(3), "1234");
        port.send(frame(777, "VQtalvorn", 1));
        EXPECT_EQ(port.read(26 + 7), kOk + "0045001");
    }
    RawClient main(peer.port());
    main.send("03abc");
    EXPECT_EQ(main.readAvailable(2), "42");
    main.send(frame(111, "anna;lykil;", 1));
    EXPECT_EQ(main.read(26 + 13), kOk + "010tengdur;7;");
    main.send(frame(113, "", 40));
    // The third header field carries the number of records, 2. Their sizes are 3 + 12 and 3 + 10
    // bytes, and the 7 bytes of kEndRecord close the list.
    EXPECT_EQ(main.read(26 + 15 + 13 + 7), "00       0       2       0012BREYTA_VQLOD010\xDEingl\xFDsing" + std::string(kEndRecord));
    main.send(frame(1, "5;", 0));
    EXPECT_EQ(main.read(26 + 5), kOk + "002OK");
    main.send(frame(999, "", 0));
    // An entry without a record is answered by the bare header.
    EXPECT_EQ(main.read(26), kOk);
    EXPECT_EQ(peer.failures(), "");
    EXPECT_EQ(peer.transcript().size(), 5u);
    EXPECT_EQ(peer.transcript()[2].reply.size(), 26u + 15 + 13 + 7);
    EXPECT_EQ(peer.connections(), 2);
}

// Each case drives the peer wrongly; the peer must name the fault and, where a reply is due,
// close the link so that the client does not wait.
TEST(PlainPeer, StrictnessFaults) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> script;  // expected nr, text
        std::string sent;                                  // after the hello
        bool closeClient = false;
        const char* fault;
        bool peerCloses = true;
    };
    // In the fourth case the second field reads 0-2, so the nine characters are not all digits.
    // The fifth declares five bytes of text and sends two. The sixth stops after five of the nine
    // header characters.
    const Case cases[] = {
        {"request not scripted", {}, frame(708, "", 40), false, "unexpected request 708", true},
        {"wrong text", {{111, "anna;"}}, frame(111, "bjorn;", 1), false, "expected request 111 \"anna;\"", true},
        {"wrong number", {{111, "anna;"}}, frame(112, "anna;", 1), false, "unexpected request 112", true},
        {"frame not nine digits", {{1, "5;"}}, "0010-2005;", false, "does not start with nine digits", true},
        {"declared length never arrives", {{1, "5;"}}, "001005000ab", false, "partial unit", false},
        {"partial frame then close", {{1, "5;"}}, "00100", true, "when the client closed", false},
        {"entry never requested", {{1, "5;"}, {999, ""}}, frame(1, "5;", 0), false, "entry 2 (request 999", false},
        {"bytes after the last entry", {{1, "5;"}}, frame(1, "5;", 0) + frame(1, "5;", 0), false,
         "the script has no more entries", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer(ownCipher());
        for (const auto& [nr, text] : c.script)
            peer.expect(nr, text).replyOk();
        RawClient client(peer.port());
        client.send("03abc");
        EXPECT_EQ(client.readAvailable(3), "105");
        client.send(c.sent);
        // This has to come before failures() is asked, because the expected fault is the close in
        // the middle of a frame.
        if (c.closeClient)
            client.close();
        std::string f = peer.failures();
        // Only a part of the message is compared; the whole text is printed when the part is
        // absent.
        EXPECT_NE(f.find(c.fault), std::string::npos) << f;
        if (!c.closeClient) {
            client.read(1000, 200);  // whatever replies came
            // A link that should close gets the full limit. One that should stay open is watched
            // for 100 only, because that wait has to run out each time the test passes.
            EXPECT_EQ(client.closedByPeer(c.peerCloses ? testkit::kWaitLimitMs : 100), c.peerCloses);
        }
    }
}

TEST(PlainPeer, ScriptedAnswerShapes) {
    ScriptedPeer peer(ownCipher());
    peer.expect(1, "a").replyOk().record("OK").splitWrites(4, 20);
    peer.expect(2, "b").delayMs(300).replyCode(100);
    peer.expect(3, "c").raw("00     ").closeAfter();
    RawClient client(peer.port());
    client.send("03abc");
    client.readAvailable(3);

    client.send(frame(1, "a", 0));
    EXPECT_EQ(client.read(26 + 5), kOk + "002OK") << "pieces add up to the whole reply";

    // Taken before the request is sent, so the whole delay of 300 lies inside the measured time.
    // The check below allows 10 ms less.
    auto t0 = std::chrono::steady_clock::now();
    client.send(frame(2, "b", 0));
    EXPECT_EQ(client.read(26, 100), "") << "nothing before the delay is over";
    // The reply code lands in the second field, while the leading 00 stays.
    EXPECT_EQ(client.read(26), "00     100       0       0");
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(290));

    client.send(frame(3, "c", 0));
    // raw() stands in for the header: 7 bytes arrive where 26 were asked for, and then the link
    // closes.
    EXPECT_EQ(client.read(26, 500), "00     ");
    EXPECT_TRUE(client.closedByPeer());
    EXPECT_EQ(peer.failures(), "");
    EXPECT_EQ(peer.openConnections(), 0);
}

TEST(PlainPeer, ExtraBytesAreSentAndShownInTheTranscript) {
    ScriptedPeer peer(ownCipher());
    peer.expect(708, "", 40).replyOk().record("tenging").extra("003xyz");
    RawClient client(peer.port());
    client.send("03abc");
    client.readAvailable(3);
    client.send(frame(708, "", 40));
    // 26 for the header, 3 + 7 for the record and 6 for the extra bytes, which follow as they are.
    // They look like a record, yet the transcript keeps them apart as extra.
    EXPECT_EQ(client.read(26 + 10 + 6), kOk + "007tenging003xyz");
    EXPECT_EQ(peer.failures(), "");
    EXPECT_EQ(peer.transcript().at(0).extra, "003xyz");
}

TEST(PlainPeer, HelloWithoutAnswerAndShortAnswer) {
    ScriptedPeer::Options o = ownCipher();
    o.helloAnswer = "";
    o.portAnswer = "7";
    ScriptedPeer peer(o);
    RawClient main(peer.port());
    main.send("06Gestir");
    // An empty answer means that nothing is sent, so the read has to run into its limit of 200.
    EXPECT_EQ(main.read(3, 200), "");
    RawClient port(peer.portServerPort());
    port.send("06Gestir");
    EXPECT_EQ(port.read(3, 200), "7");
    // Both hellos are recorded, also the one that got no answer.
    EXPECT_EQ(peer.hellos().size(), 2u);
    EXPECT_EQ(peer.failures(), "");
}

TEST(PlainPeer, ResponderAnswersInsteadOfAScript) {
    ScriptedPeer::Options o = ownCipher();
    // The responder fills in the step and returns true, or returns false for a request it has no
    // rule for. The peer then reports a fault and closes the link, as the request 778 below shows.
    o.responder = [](const Frame& f, Step& s) {
        if (f.nr != 777)
            return false;
        s.replyOk().record(f.utf8() + "!");
        return true;
    };
    ScriptedPeer peer(o);
    RawClient client(peer.portServerPort());
    client.send("06Gestir");
    client.readAvailable(3);
    // Twice, because a responder is not used up by a request as a script entry is.
    for (int k = 0; k < 2; ++k) {
        client.send(frame(777, "ab", 1));
        EXPECT_EQ(client.read(26 + 6), kOk + "003ab!");
    }
    EXPECT_EQ(peer.failures(), "");
    client.send(frame(778, "", 1));
    EXPECT_TRUE(client.closedByPeer());
    EXPECT_NE(peer.failures().find("no rule answers it"), std::string::npos);
}

TEST(PlainPeer, WritesSettingsForItsPorts) {
    ScriptedPeer peer(ownCipher());
    std::string path = ::testing::TempDir() + "peer_settings_Korvall.ini";
    peer.writeSettings(path, 1500);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Compared as a whole, so a change in the order of keys, the blank line or the final line
    // break fails here. The 1500 is the argument given above.
    EXPECT_EQ(text.str(), "[Almennt]\nTimeOut=1500\n\n[Socket Korvall]\nServer=127.0.0.1\nVQtalvorn=" +
                              std::to_string(peer.port()) + "\nPortServer=" + std::to_string(peer.portServerPort()) +
                              "\n");
    std::remove(path.c_str());
}

// ---- key agreement -----------------------------------------------------------------------

ScriptedPeer::Options agreeing(ScriptedPeer::Options o = ownCipher()) {
    // Changes this one option only, so the caller's choice of cipher stands. Called without an
    // argument it works on a peer with its own cipher; the process-wide test passes its own
    // options instead.
    o.keyAgreement = true;
    return o;
}

TEST(AgreeingPeer, FullExchangeIsEnciphered) {
    ScriptedPeer peer(agreeing());
    peer.expect(708, "", 40).replyOk().record("Sandkassi qvr");
    peer.expect(111, "Þóra;lykill;", 1).replyOk().record("tengdur;7;");
    RawClient client(peer.port());
    std::string b = client.agree();
    EXPECT_GE(b.size(), 3u);
    EXPECT_EQ(b.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(client.confirmAnswer(), "TENGT");
    client.send("03pa7");
    EXPECT_EQ(client.readAvailable(3), "105");
    client.send(frame(708, "", 40));
    EXPECT_EQ(client.read(26 + 16), kOk + "013Sandkassi qvr");
    // The script is given UTF-8 but the wire carries Windows-1252, so the client converts before
    // framing and the declared length is 12.
    client.send(frame(111, cp1252::fromUtf8("Þóra;lykill;"), 1));
    EXPECT_EQ(client.read(26 + 13), kOk + "010tengdur;7;");
    EXPECT_EQ(peer.failures(), "");
    EXPECT_TRUE(peer.agreed());
    EXPECT_EQ(peer.hellos(), std::vector<std::string>{"pa7"});
    std::string plain = peer.received(kMainService);
    // The confirmation word, the hello 03pa7 and the request 708 000 040 follow each other without
    // a gap, which a keystream out of step could not produce.
    EXPECT_NE(plain.find("TENGT03pa7708000040"), std::string::npos) << "deciphered in order";
    std::string wire = peer.wireReceived(kMainService);
    EXPECT_EQ(wire.find("708000040"), std::string::npos) << "requests cross the socket enciphered";
}

TEST(AgreeingPeer, SameBytesTwiceGiveDifferentCiphertexts) {
    ScriptedPeer peer(agreeing());
    peer.expect(1, "5;", 0).replyOk().record("OK");
    peer.expect(1, "5;", 0).replyOk().record("OK");
    RawClient client(peer.port());
    client.agree();
    client.send("01a");
    client.readAvailable(3);
    client.send(frame(1, "5;", 0));
    client.read(31);
    client.send(frame(1, "5;", 0));
    client.read(31);
    EXPECT_EQ(peer.failures(), "");
    std::string wire = peer.wireReceived(kMainService);
    // Each request is 9 + 2 = 11 bytes, so the last 22 are the two requests. The assertion keeps
    // the subtraction below from wrapping.
    ASSERT_GE(wire.size(), 22u);
    EXPECT_NE(wire.substr(wire.size() - 22, 11), wire.substr(wire.size() - 11));
}

TEST(AgreeingPeer, LaterConnectionsOfTheClientContinueTheKeystreams) {
    ScriptedPeer peer(agreeing());
    peer.expect(999, "", 0).replyOk();
    peer.expect(777, "VQtalvorn", 1).on(kPortService).replyOk().record("5001");
    RawClient main(peer.port());
    main.agree();
    main.send("011");
    EXPECT_EQ(main.readAvailable(3), "105");
    main.send(frame(999, "", 0));
    EXPECT_EQ(main.read(26), kOk);
    RawClient port(peer.portServerPort());
    // The new connection takes over the keystreams where the first one left them. This must happen
    // before its first send, since its hello is already enciphered.
    port.shareCipher(main);
    ASSERT_TRUE(port.enciphered());
    port.send("06Gestir");
    EXPECT_EQ(port.readAvailable(3), "000");
    port.send(frame(777, "VQtalvorn", 1));
    EXPECT_EQ(port.read(33), kOk + "0045001");
    EXPECT_EQ(peer.failures(), "");
    // This hello is accepted on the port service, whereas the same name on the main service counts
    // as a fault once the cipher is on.
    EXPECT_EQ(peer.hellos().back(), "Gestir");
}

TEST(AgreeingPeer, ProcessCipherCarriesOverToALaterPeer) {
    // The mirror outlives each peer, so what an earlier test left in it has to go before a new
    // client starts in the clear.
    ScriptedPeer::resetProcessCipher();
    ScriptedPeer::Options o;  // process-wide mirror, as the connector's tests use it
    RawClient* keep = nullptr;
    std::unique_ptr<RawClient> first;
    {
        ScriptedPeer a(agreeing(o));
        // Held outside the block so that the client and its cipher state outlive peer a; keep
        // points into it and is used after a is gone.
        first = std::make_unique<RawClient>(a.port());
        first->agree();
        first->send("011");
        EXPECT_EQ(first->readAvailable(3), "105");
        EXPECT_EQ(a.failures(), "");
        keep = first.get();
    }
    ScriptedPeer b(agreeing(o));
    b.expect(708, "", 40).replyOk();
    RawClient later(b.port());
    later.shareCipher(*keep);
    // A second agreement of the same client: its opening unit is enciphered too.
    later.agree();
    EXPECT_EQ(later.confirmAnswer(), "TENGT");
    later.send("01z");
    EXPECT_EQ(later.readAvailable(3), "105");
    later.send(frame(708, "", 40));
    EXPECT_EQ(later.read(26), kOk);
    EXPECT_EQ(b.failures(), "");
    // Leaves no cipher behind for later tests that use the process-wide mirror.
    ScriptedPeer::resetProcessCipher();
}

TEST(AgreeingPeer, PublicValueFaults) {
    // An empty expected value marks the non-digit case, where only the stray x and the least
    // length can be checked. The value one arrives as 001, padded to three digits.
    struct Case { const char* name; ScriptedPeer::PublicValue fault; std::string expected; };
    const Case cases[] = {
        {"non-digit", ScriptedPeer::PublicValue::NonDigit, ""},
        {"one", ScriptedPeer::PublicValue::One, "001"},
        {"p - 1", ScriptedPeer::PublicValue::PMinusOne, Agreement::modulusMinusOneDecimal()},
        {"p", ScriptedPeer::PublicValue::Modulus, Agreement::modulusDecimal()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer::Options o = agreeing();
        o.publicValue = c.fault;
        ScriptedPeer peer(o);
        RawClient client(peer.port());
        std::string b = client.agree(false);
        if (c.expected.empty()) {
            EXPECT_NE(b.find('x'), std::string::npos) << b;
            EXPECT_GE(b.size(), 3u);
        } else {
            EXPECT_EQ(b, c.expected);
        }
        client.close();  // the client refuses
        // The peer's own scripted fault is not counted as a failure; refusing it is the right
        // behaviour for the client, and only agreed() shows that no agreement came about.
        EXPECT_EQ(peer.failures(), "");
        EXPECT_FALSE(peer.agreed());
    }
    // A client that goes on regardless is caught.
    ScriptedPeer::Options o = agreeing();
    o.publicValue = ScriptedPeer::PublicValue::PMinusOne;
    ScriptedPeer peer(o);
    RawClient client(peer.port());
    client.agree();
    EXPECT_NE(peer.failures().find("went on after the public value"), std::string::npos);
}

TEST(AgreeingPeer, ConfirmationFaults) {
    {
        ScriptedPeer::Options o = agreeing();
        o.confirmAnswer = "TENGX";
        ScriptedPeer peer(o);
        RawClient client(peer.port());
        client.agree();
        EXPECT_EQ(client.confirmAnswer(), "TENGX") << "sent enciphered, so it deciphers to the letters";
        client.close();
        EXPECT_EQ(peer.failures(), "");
        EXPECT_FALSE(peer.agreed());
    }
    {
        ScriptedPeer peer(agreeing());
        RawClient client(peer.port());
        // The keys match here and only the word is wrong, so the peer can decipher it and quote it
        // in its message.
        client.agree(true, "TENGD");
        EXPECT_EQ(client.confirmAnswer(), "");
        EXPECT_TRUE(client.closedByPeer());
        EXPECT_NE(peer.failures().find("confirmation word reads \"TENGD\""), std::string::npos);
    }
}

TEST(AgreeingPeer, ClientUnitFaults) {
    struct Case { const char* name; std::string unit; const char* fault; };
    // The four-digit length counts itself: 0007 covers its own four digits and 012, and 0005
    // covers them and a single 1. A declared 0003 is therefore less than the length field alone.
    const Case cases[] = {
        {"length not digits", "00a9123", "four digits"},
        {"leading zero", "0007012", "without leading zeros"},
        {"value one", "00051", "out of range"},
        {"declared length too small", "0003", "declares 3 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer(agreeing());
        RawClient client(peer.port());
        client.send(c.unit);
        EXPECT_TRUE(client.closedByPeer());
        EXPECT_NE(peer.failures().find(c.fault), std::string::npos) << peer.failures();
    }
}

TEST(AgreeingPeer, EncryptedHelloMustBeABase36Number) {
    // The text pa7 passes in the exchange above: 25 * 1296 + 10 * 36 + 7 = 32767. One more, pa8,
    // is 32768 and refused. The others fail on a capital letter or a leading zero.
    for (std::string hello : {"Gestir", "pa8", "0a", "A"}) {
        SCOPED_TRACE(hello);
        ScriptedPeer peer(agreeing());
        RawClient client(peer.port());
        client.agree();
        // The length always takes two digits, hence the zero in front of a size below 10.
        client.send((hello.size() < 10 ? "0" : "") + std::to_string(hello.size()) + hello);
        client.readAvailable(3);
        EXPECT_NE(peer.failures().find("not a base-36 number"), std::string::npos);
    }
}

TEST(AgreeingPeer, DelayedPublicValue) {
    ScriptedPeer::Options o = agreeing();
    // The delay lies between the client's opening and the peer's public value, so agree() itself
    // takes the time, and the exchange still has to complete afterwards.
    o.agreementDelayMs = 300;
    ScriptedPeer peer(o);
    RawClient client(peer.port());
    auto t0 = std::chrono::steady_clock::now();
    client.agree();
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(290));
    EXPECT_EQ(client.confirmAnswer(), "TENGT");
}
