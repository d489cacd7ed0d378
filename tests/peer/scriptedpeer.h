#pragma once
// A register server on 127.0.0.1 for tests: it speaks the link from the server side (hello,
// optional key agreement with the link cipher, request frames, 26-byte headers, length-prefixed
// records) and answers from a script. Every byte the script does not expect is a failure.
//
//   talvpeer::ScriptedPeer peer;
//   peer.expect(777, "VQtalvorn", 1).replyOk().record("5001");
//   peer.writeSettings(dir + "/Korvall.ini");
//   ... drive the client ...
//   EXPECT_EQ(peer.failures(), "");
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace talvpeer {

inline constexpr const char* kMainService = "VQtalvorn";
inline constexpr const char* kPortService = "PortServer";

// The reply header: "%-2s" Stada (cut to 2), then "%8ld" of each number.
struct Header {
    std::string stada = "00";
    long skilakodi = 0;
    long fjoldi = 0;
    long aukasvid = 0;
};
std::string headerBytes(const Header& h);
// "%03d" + body; the body is given as UTF-8 and sent as Windows-1252.
std::string recordBytes(const std::string& utf8Body);
inline constexpr const char* kEndRecord = "004&&&&";

// One request as the peer received it, and what it sent back.
struct Frame {
    std::string service;  // kMainService or kPortService
    int nr = 0;
    int flag = 0;
    std::string text;     // Windows-1252 bytes
    std::string reply;    // plain bytes written back (extra bytes included)
    std::string extra;    // the part of reply that the script left over on purpose
    std::string utf8() const;
};

// One scripted request and its answer. Builders append to the answer in call order.
class Step {
public:
    Step& reply(Header h = {});
    Step& replyOk() { return reply(); }
    Step& replyCode(long skilakodi, std::string stada = "00");
    Step& record(const std::string& utf8Body);
    Step& records(const std::vector<std::string>& utf8Bodies);
    Step& end();
    Step& list(const std::vector<std::string>& utf8Bodies);  // ok header, records, end record
    Step& raw(std::string bytes);                             // exact bytes, e.g. a malformed reply
    Step& extra(std::string bytes);                           // bytes after the reply, meant to stay unread
    Step& splitWrites(size_t chunk, int pauseMs = 5);
    Step& delayMs(int ms);                                    // wait before answering
    Step& closeAfter();                                       // close the link after the answer
    Step& on(std::string service);                            // the request must come on this service
    // A reply off the register's shapes on purpose (a cut header, a record too many): not held to
    // Options::checkReply. Bytes given with extra() are never held to it.
    Step& offShape();

    // Matching, for custom responders.
    bool matches(const Frame& request, std::string* why) const;
    const std::string& answer() const { return m_answer; }
    int delay() const { return m_delayMs; }

private:
    friend class ScriptedPeer;
    friend struct PeerCore;
    int m_nr = -1;
    std::string m_text;       // Windows-1252
    bool m_isRegex = false;
    int m_flag = -1;
    std::string m_service;
    std::string m_answer;
    size_t m_extraBytes = 0;
    size_t m_chunk = 0;
    int m_pauseMs = 0;
    int m_delayMs = 0;
    bool m_close = false;
    bool m_offShape = false;
};

class ScriptedPeer {
public:
    // What the server sends as its public value in the key agreement.
    enum class PublicValue {
        Valid,
        NonDigit,   // a valid value with one digit replaced by 'x'
        One,        // "001": the value 1, padded so the client has its three bytes
        PMinusOne,  // p - 1: out of range
        Modulus,    // p itself: out of range
        Never,      // unit 1 is taken and nothing is sent back
    };

    struct Options {
        bool keyAgreement = false;            // on the main service
        std::string helloAnswer = "105";      // main service; "" never answers
        std::string portAnswer = "000";       // PortServer; "" never answers
        std::string confirmAnswer = "TENGT";  // the five letters sent back enciphered
        PublicValue publicValue = PublicValue::Valid;
        int agreementDelayMs = 0;             // before the public value is sent
        // The connector's cipher state is library-wide, so a test process has one: keep the
        // peer's mirror of it process-wide too (across peers), so that later connections and
        // later peers in the same process stay in step. Off: this peer has a state of its own.
        bool processCipher = true;
        // For a server whose clients are other processes: a connection that starts with a
        // plain hello or key agreement unit belongs to a fresh client, whose link is plain.
        bool guessFreshClient = false;
        uint16_t mainPort = 0;                // 0: an ephemeral port
        uint16_t portServerPort = 0;
        std::string bindAddress = "127.0.0.1";
        bool keepTranscript = true;
        // Replaces the ordered script: fills the answer for a request; false = unexpected.
        std::function<bool(const Frame& request, Step& answer)> responder;
        std::function<void(const std::string& line)> log;  // one line per event, when set
        // Holds each scripted reply (its extra() bytes left out) to the shape its reader reads: "" when
        // allowed, else the fault line. The reply still goes out, so the test runs on to its end.
        std::function<std::string(const Frame& request, const std::string& reply)> checkReply;
    };

    ScriptedPeer();
    explicit ScriptedPeer(Options options);
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    uint16_t port() const;            // main service (kMainService)
    uint16_t portServerPort() const;  // port-lookup service (kPortService)

    // Entries are consumed in order across all connections. text is UTF-8, compared exactly
    // after conversion; the regex is ECMAScript, matched against the whole text, both taken as
    // Windows-1252. flag -1 accepts any flag.
    Step& expect(int nr, const std::string& text, int flag = -1);
    Step& expectMatch(int nr, const std::string& ecmaRegex, int flag = -1);

    // Waits until every byte that reached the peer has been handled.
    void sync() const;

    std::vector<Frame> transcript() const;
    std::vector<std::string> hellos() const;                    // hello texts, deciphered
    std::string received(const std::string& service = {}) const;      // all plain bytes in
    std::string wireReceived(const std::string& service = {}) const;  // as they crossed the socket
    int connections(const std::string& service = {}) const;     // accepted so far
    int openConnections() const;                                // not yet closed by either side
    // Waits until the peer's thread has seen every link closed; false when that does not come.
    bool waitForNoOpenConnection() const;
    bool agreed() const;                                        // a key agreement completed

    // "" when all is well; otherwise one line per fault: an unexpected request or byte, a
    // partial frame, a failed agreement check, script entries that were never used.
    std::string failures() const;

    // A Korvall.ini for this peer: [Almennt] TimeOut, [Socket Korvall] Server, both ports.
    void writeSettings(const std::string& iniPath, int timeoutMs = 1500) const;

    // Forgets the process-wide cipher mirror (for a client process that starts afresh).
    static void resetProcessCipher();

private:
    std::unique_ptr<struct PeerCore> m_core;
};

}  // namespace talvpeer
