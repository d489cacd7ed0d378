/*
 * Plays the server side of a client-server link over TCP, so a test can check what a client sends
 * and choose what it gets back. One background thread polls two listening sockets and their
 * connections, deciphers incoming bytes when the link cipher is on, and moves each connection
 * through optional key agreement, hello and requests. A request is answered by a responder
 * callback or by the next scripted Step, whose answer bytes were built beforehand. Deviations are
 * collected as fault lines instead of thrown. Test-side getters first call sync(), which makes the
 * thread handle what has arrived, then copy results under the mutex.
 */
#include "scriptedpeer.h"

#include "linkcrypto.h"

#include "cp1252.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <thread>

namespace talvpeer {

// ---- texts -------------------------------------------------------------------------------

std::string headerBytes(const Header& h) {
    // A header is 26 bytes: two characters padded or cut to width, then three right-aligned
    // numbers of 8 (2 + 3 * 8). A number wider than 8 characters makes the text longer, which the
    // size check catches. Three 20-character longs need 63 bytes with the terminator, so the
    // buffer holds even those.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%-2.2s%8ld%8ld%8ld", h.stada.c_str(), h.skilakodi, h.fjoldi, h.aukasvid);
    std::string out(buf);
    if (out.size() != 26)
        throw std::invalid_argument("header numbers must fit 8 characters: " + out);
    return out;
}

// Puts a three-digit length before the body, so "abc" becomes "003abc". The length counts cp1252
// bytes, not UTF-8 bytes: "þ" is two bytes in UTF-8 but goes out as "001" and one byte. That is
// why the conversion comes before the size check.
std::string recordBytes(const std::string& utf8Body) {
    std::string body = cp1252::fromUtf8(utf8Body);
    if (body.size() > 999)
        throw std::invalid_argument("a record body holds at most 999 bytes");
    char len[8];
    std::snprintf(len, sizeof len, "%03zu", body.size());
    return len + body;
}

std::string Frame::utf8() const {
    return cp1252::toUtf8(text);
}

namespace {

// Readable form of bytes for failure lines: the text as UTF-8, control bytes escaped.
std::string shown(const std::string& bytes, size_t limit = 120) {
    // The limit applies to the raw bytes, before escaping, so the result can be longer than the
    // limit. The suffix added for a cut text gives the full byte count.
    std::string cut = bytes.size() > limit ? bytes.substr(0, limit) : bytes;
    std::string out;
    for (unsigned char c : cut) {
        if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += cp1252::toUtf8(std::string(1, static_cast<char>(c)));
        }
    }
    if (cut.size() < bytes.size())
        out += "...(" + std::to_string(bytes.size()) + " bytes)";
    return "\"" + out + "\"";
}

// True for an empty text as well, so callers make sure there are enough bytes before they ask.
bool digitsOnly(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Has no check for digits or overflow. Callers pass slices of two to four characters that
// digitsOnly has accepted, so the result is at most 9999.
int number(std::string_view s) {
    int v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
}

// The hello of an encrypted link: a number 0..32767 in lower-case base 36.
bool isRandomHello(const std::string& text) {
    // Three base-36 digits reach 46655, so the length limit alone is not enough and the value is
    // compared too: "pa7" is 25*1296 + 10*36 + 7 = 32767 and passes, "pa8" does not. "0" is
    // accepted, but "01" is refused for its leading zero.
    if (text.empty() || text.size() > 3)
        return false;
    long v = 0;
    for (char c : text) {
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'z') ? c - 'a' + 10 : -1;
        if (d < 0)
            return false;
        v = v * 36 + d;
    }
    return v <= 32767 && (text.size() == 1 || text[0] != '0');
}

// Holds one RC4 stream per direction, and several connections can share one object. The stream
// position then runs on from one connection to the next, so each byte has to pass through exactly
// once and in order. While on is false, bytes pass unchanged.
struct LinkCipher {
    bool on = false;
    Rc4 toClient;    // mirrors the client's receive state
    Rc4 fromClient;  // mirrors the client's send state
};

// Guards the process-wide pointer and the contents of every LinkCipher, including those owned by a
// single peer. It is never held together with PeerCore::mutex, so the two need no lock order.
std::mutex& cipherMutex() {
    static std::mutex m;
    return m;
}

// Returns a reference to the pointer itself, so resetProcessCipher() can swap in a new object
// while open connections keep the one they hold.
std::shared_ptr<LinkCipher>& processCipherState() {
    static std::shared_ptr<LinkCipher> c = std::make_shared<LinkCipher>();
    return c;
}

// Returns a listening descriptor that the caller must close. Port 0 lets the kernel choose a free
// port, which boundPort() then reads back.
int listenOn(const std::string& address, uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1) {
        ::close(fd);
        throw std::runtime_error("not an IPv4 address: " + address);
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 16) != 0) {
        // Saved first because close() may overwrite errno before the message is built.
        int e = errno;
        ::close(fd);
        throw std::runtime_error("listen on " + address + ":" + std::to_string(port) + ": " + std::strerror(e));
    }
    return fd;
}

uint16_t boundPort(int fd) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    return ntohs(sa.sin_port);
}

}  // namespace

// ---- Step --------------------------------------------------------------------------------

Step& Step::reply(Header h) {
    m_answer += headerBytes(h);
    return *this;
}

Step& Step::replyCode(long skilakodi, std::string stada) {
    return reply(Header{std::move(stada), skilakodi, 0, 0});
}

Step& Step::record(const std::string& utf8Body) {
    m_answer += recordBytes(utf8Body);
    return *this;
}

Step& Step::records(const std::vector<std::string>& utf8Bodies) {
    for (const auto& b : utf8Bodies)
        record(b);
    return *this;
}

Step& Step::end() {
    m_answer += kEndRecord;
    return *this;
}

// The header's fjoldi is taken from the list, so it agrees with the records that follow: two
// bodies give a header with 2, two records and the end record. An empty list gives a header with 0
// and the end record.
Step& Step::list(const std::vector<std::string>& utf8Bodies) {
    return reply(Header{"00", 0, static_cast<long>(utf8Bodies.size()), 0}).records(utf8Bodies).end();
}

// These bytes count as part of the reply that opt.checkReply sees, unlike those added by extra().
Step& Step::raw(std::string bytes) {
    m_answer += bytes;
    return *this;
}

// Must come last in the chain. request() takes the final m_extraBytes bytes of the answer as the
// extra part, so anything appended afterwards would shift that split.
Step& Step::extra(std::string bytes) {
    m_answer += bytes;
    m_extraBytes += bytes.size();
    return *this;
}

// A chunk of 0 sends the answer in one piece. The pause falls between chunks, not before the first
// one; delayMs() sets the wait before the answer.
Step& Step::splitWrites(size_t chunk, int pauseMs) {
    m_chunk = chunk;
    m_pauseMs = pauseMs;
    return *this;
}

Step& Step::delayMs(int ms) {
    m_delayMs = ms;
    return *this;
}

Step& Step::closeAfter() {
    m_close = true;
    return *this;
}

// Exempts this answer from opt.checkReply, for steps that send a malformed reply on purpose.
Step& Step::offShape() {
    m_offShape = true;
    return *this;
}

Step& Step::on(std::string service) {
    m_service = std::move(service);
    return *this;
}

// Compares number, flag and service first and the text only if those agree. A negative m_flag or
// an empty m_service accepts any value. When why is given, it receives the reason for a mismatch.
bool Step::matches(const Frame& request, std::string* why) const {
    std::string expected = "request " + std::to_string(m_nr) + (m_isRegex ? " matching " : " ") + shown(m_text) +
                           (m_flag >= 0 ? " flag " + std::to_string(m_flag) : "") +
                           (m_service.empty() ? "" : " on " + m_service);
    bool ok = request.nr == m_nr && (m_flag < 0 || request.flag == m_flag) &&
              (m_service.empty() || request.service == m_service);
    if (ok) {
        if (m_isRegex) {
            try {
                // regex_match has to cover the whole text, so a pattern for just a part needs ".*"
                // around it. Both sides are cp1252 bytes, so "." stands for one character,
                // accented letters included.
                ok = std::regex_match(request.text, std::regex(m_text, std::regex::ECMAScript));
            } catch (const std::regex_error& e) {
                if (why)
                    *why = "bad pattern " + shown(m_text) + ": " + e.what();
                return false;
            }
        } else {
            ok = request.text == m_text;
        }
    }
    if (!ok && why)
        *why = "expected " + expected;
    return ok;
}

// ---- the server --------------------------------------------------------------------------

struct PeerCore {
    // A main connection starts in Unit1 when key agreement is on and otherwise in Hello, where
    // port connections always start. Refused follows a deliberately wrong or withheld answer: the
    // client must then stay silent, and any further byte is a fault.
    enum class Phase { Unit1, Confirm, Hello, Requests, Refused };

    // State of one accepted socket. Handlers only set closing; step() closes the descriptor and
    // removes the entry at the end of its round, so references and indexes into conns hold while
    // handlers run.
    struct Conn {
        int fd = -1;
        int id = 0;
        std::string service;
        Phase phase = Phase::Hello;
        std::string in;  // plain bytes not handled yet
        // True until the first bytes are read, which is when readFrom() may decide that a new
        // client has started.
        bool fresh = true;
        // Set when this connection itself completed the key agreement; hello() then insists on a
        // base-36 number.
        bool agreedHere = false;
        bool closing = false;
        std::shared_ptr<LinkCipher> cipher;
    };

    ScriptedPeer::Options opt;
    int mainListen = -1;
    int portListen = -1;
    uint16_t mainPort = 0;
    uint16_t portPort = 0;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::thread thread;
    // Shared by all connections of this peer unless opt.processCipher is set, so a key agreed on
    // the main connection also enciphers later port connections.
    std::shared_ptr<LinkCipher> ownCipher = std::make_shared<LinkCipher>();
    std::vector<Conn> conns;  // the thread's own
    int nextConnId = 1;

    // Guards the members declared below it, which the test's thread and the peer's thread both
    // use. It is not recursive, so fault() and refuse() must be called without it.
    mutable std::mutex mutex;
    mutable std::condition_variable cv;
    bool stop = false;
    // Tickets: sync() raises syncWanted, and run() copies the value it has served into syncDone.
    // Only the peer's thread writes syncDone, so run() may compare it without the lock.
    mutable uint64_t syncWanted = 0;
    uint64_t syncDone = 0;
    std::deque<Step> steps;
    // Index of the first step not used yet. Steps stay in the deque after use, so failures() can
    // number the remaining ones by their place in the script.
    size_t nextStep = 0;
    std::vector<Frame> transcript;
    std::vector<std::string> hellos;
    std::vector<std::string> faults;
    std::vector<std::string> pending;  // partial frames seen at the last sweep
    std::string receivedMain, receivedPort, wireMain, wirePort;
    int acceptedMain = 0;
    int acceptedPort = 0;
    int openCount = 0;
    bool agreed = false;

    explicit PeerCore(ScriptedPeer::Options o) : opt(std::move(o)) {
        mainListen = listenOn(opt.bindAddress, opt.mainPort);
        // The destructor does not run when a constructor throws, so the first listener has to be
        // closed by hand here.
        try {
            portListen = listenOn(opt.bindAddress, opt.portServerPort);
        } catch (...) {
            ::close(mainListen);
            throw;
        }
        mainPort = boundPort(mainListen);
        portPort = boundPort(portListen);
        // Both ends are non-blocking: step() drains the pipe until read() finds nothing, and
        // wake() must not stall on a full pipe.
        int p[2];
        if (::pipe2(p, O_CLOEXEC | O_NONBLOCK) != 0)
            throw std::runtime_error("pipe");
        wakeRead = p[0];
        wakeWrite = p[1];
        // Started last, because run() uses the descriptors set above.
        thread = std::thread([this] { run(); });
    }

    ~PeerCore() {
        {
            // The thread can be waiting in two places: notify_all() ends a pause(), and the byte
            // from wake() ends the poll in step(). The descriptors and conns are touched only
            // after join(), when nothing else uses them.
            std::lock_guard lock(mutex);
            stop = true;
        }
        cv.notify_all();
        wake();
        thread.join();
        for (auto& c : conns)
            ::close(c.fd);
        ::close(mainListen);
        ::close(portListen);
        ::close(wakeRead);
        ::close(wakeWrite);
    }

    void wake() const {
        char b = 1;
        // The result can be ignored: if the pipe is full, the bytes already in it make poll()
        // return anyway.
        [[maybe_unused]] auto r = ::write(wakeWrite, &b, 1);
    }

    // The callback runs on the peer's thread. It must not call a getter that syncs, since the
    // thread would then wait for itself until sync() times out. The same holds for opt.responder
    // and opt.checkReply.
    void log(const std::string& line) {
        if (opt.log)
            opt.log(line);
    }

    void fault(const std::string& line) {
        {
            std::lock_guard lock(mutex);
            faults.push_back(line);
        }
        log("FAULT " + line);
    }

    std::string where(const Conn& c) const {
        return c.service + " connection " + std::to_string(c.id);
    }

    // Waits ms, or less when the peer is being destroyed.
    void pause(int ms) {
        std::unique_lock lock(mutex);
        cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop; });
    }

    void run() {
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stop)
                    return;
            }
            // Blocks without a time limit until a socket has something or wake() writes to the
            // pipe.
            step(-1);
            uint64_t wanted;
            {
                std::lock_guard lock(mutex);
                wanted = syncWanted;
            }
            if (wanted > syncDone) {
                // Let loopback bytes in flight land, then handle all that is there.
                bool first = true;
                // The first round waits up to 10 ms, later ones do not wait; the sweep ends with
                // the first round in which no socket had anything.
                while (step(first ? 10 : 0))
                    first = false;
                // The snapshot and the ticket are published under one lock, so a caller released
                // by syncDone sees the matching state.
                std::lock_guard lock(mutex);
                snapshotPending();
                syncDone = wanted;
                cv.notify_all();
            }
        }
    }

    // Expects the caller to hold mutex. A half-received unit is not yet a fault, because the rest
    // may still arrive, so the list is rebuilt at each sweep instead of being added to faults.
    void snapshotPending() {
        pending.clear();
        for (const auto& c : conns)
            if (!c.in.empty())
                pending.push_back("partial unit on " + where(c) + ": " + shown(c.in) + " left unhandled");
        openCount = static_cast<int>(conns.size());
    }

    // One poll round; true when any socket had something.
    bool step(int timeoutMs) {
        // The order matters below: 0 is the wake pipe, 1 and 2 are the listeners, and conns[k] is
        // at k + 3. A wake byte alone does not count as activity in the return value.
        std::vector<pollfd> fds;
        fds.push_back({wakeRead, POLLIN, 0});
        fds.push_back({mainListen, POLLIN, 0});
        fds.push_back({portListen, POLLIN, 0});
        for (const auto& c : conns)
            fds.push_back({c.fd, POLLIN, 0});
        int n = ::poll(fds.data(), fds.size(), timeoutMs);
        if (n <= 0)
            return false;
        bool any = false;
        if (fds[0].revents) {
            char buf[64];
            while (::read(wakeRead, buf, sizeof buf) > 0) {
            }
        }
        if (fds[1].revents & POLLIN) {
            acceptOn(mainListen, kMainService);
            any = true;
        }
        if (fds[2].revents & POLLIN) {
            acceptOn(portListen, kPortService);
            any = true;
        }
        // conns may grow in acceptOn; only the ones polled are looked at.
        size_t polled = fds.size() - 3;
        for (size_t k = 0; k < polled; ++k) {
            // Any event counts, not just POLLIN, so hang-ups and errors also reach recv() in
            // readFrom(), which ends the connection.
            if (fds[k + 3].revents) {
                any = true;
                readFrom(conns[k]);
            }
        }
        // Removal waits until here because erasing inside the loop above would break the match
        // between fds and conns.
        size_t before = conns.size();
        for (auto& c : conns)
            if (c.closing)
                ::close(c.fd);
        std::erase_if(conns, [](const Conn& c) { return c.closing; });
        if (conns.size() != before) {
            {
                std::lock_guard lock(mutex);
                openCount = static_cast<int>(conns.size());
            }
            // Wakes waitForNoOpenConnection(), which watches openCount.
            cv.notify_all();
        }
        return any;
    }

    void acceptOn(int listenFd, const char* service) {
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        // Turns off Nagle's algorithm, so small chunks from splitWrites() are not held back and
        // merged while earlier data is unacknowledged.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Conn c;
        c.fd = fd;
        c.id = nextConnId++;
        c.service = service;
        bool main = c.service == kMainService;
        c.phase = (main && opt.keyAgreement) ? Phase::Unit1 : Phase::Hello;
        if (opt.processCipher) {
            std::lock_guard cl(cipherMutex());
            c.cipher = processCipherState();
        } else {
            c.cipher = ownCipher;
        }
        {
            std::lock_guard lock(mutex);
            (main ? acceptedMain : acceptedPort)++;
            // The new connection joins conns only further down, hence the + 1.
            openCount = static_cast<int>(conns.size()) + 1;
        }
        log("accepted " + where(c));
        conns.push_back(std::move(c));
    }

    void readFrom(Conn& c) {
        if (c.closing)
            return;
        char buf[65536];
        ssize_t n = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        // Zero means the client closed in an orderly way and a negative value is a real error;
        // both end the connection. Bytes still in c.in are then a unit that can no longer be
        // completed.
        if (n <= 0) {
            if (!c.in.empty())
                fault("partial unit on " + where(c) + " when the client closed: " + shown(c.in));
            log("closed by the client: " + where(c));
            c.in.clear();
            c.closing = true;
            return;
        }
        std::string bytes(buf, static_cast<size_t>(n));
        // The test looks at raw bytes, before deciphering. Digits such as the "03" of a hello
        // start a new cipher that is off, while older connections keep the previous object.
        // Otherwise the connection takes the current ownCipher, which may have been replaced since
        // it was accepted.
        if (c.fresh && opt.guessFreshClient && !opt.processCipher) {
            // A plain opening (digits of a hello or key agreement unit) marks a new client process.
            size_t want = c.phase == Phase::Unit1 ? 4 : 2;
            if (bytes.size() >= want && digitsOnly(std::string_view(bytes).substr(0, want))) {
                ownCipher = std::make_shared<LinkCipher>();
                c.cipher = ownCipher;
            } else {
                c.cipher = ownCipher;
            }
        }
        c.fresh = false;
        // A copy, because the bytes as they came over the wire are recorded too.
        std::string plain = bytes;
        {
            std::lock_guard cl(cipherMutex());
            if (c.cipher->on)
                c.cipher->fromClient.apply(plain.data(), plain.size());
        }
        if (opt.keepTranscript) {
            std::lock_guard lock(mutex);
            bool main = c.service == kMainService;
            (main ? receivedMain : receivedPort) += plain;
            (main ? wireMain : wirePort) += bytes;
        }
        c.in += plain;
        handle(c);
    }

    // Sends in one write per chunk, enciphering each chunk just before it goes out.
    bool send(Conn& c, const std::string& plain, size_t chunk = 0, int pauseMs = 0) {
        // A chunk of 0 becomes the whole text; if that is empty, the loop does not run at all. Ten
        // bytes in chunks of 4 go out as 4, 4 and 2 with two pauses.
        if (chunk == 0)
            chunk = plain.size();
        for (size_t at = 0; at < plain.size(); at += chunk) {
            if (at > 0 && pauseMs > 0)
                pause(pauseMs);
            std::string piece = plain.substr(at, chunk);
            {
                // The lock covers only the enciphering, so a pause or a slow write does not hold
                // up another peer that shares the process cipher.
                std::lock_guard cl(cipherMutex());
                if (c.cipher->on)
                    c.cipher->toClient.apply(piece.data(), piece.size());
            }
            size_t done = 0;
            // The socket is non-blocking and may take only part of a piece. The rest continues
            // from done and is not enciphered again, as that would advance the key stream twice
            // for the same bytes.
            while (done < piece.size()) {
                // MSG_NOSIGNAL turns a write to a closed connection into an error return instead
                // of a SIGPIPE that would end the test process.
                ssize_t w = ::send(c.fd, piece.data() + done, piece.size() - done, MSG_NOSIGNAL);
                if (w > 0) {
                    done += static_cast<size_t>(w);
                    continue;
                }
                if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                    pollfd p{c.fd, POLLOUT, 0};
                    if (::poll(&p, 1, 5000) > 0)
                        continue;
                }
                log("write failed on " + where(c) + ": " + std::strerror(errno));
                c.closing = true;
                return false;
            }
        }
        return true;
    }

    // One read can bring several units, such as a hello and the first request, so handlers run
    // until one returns false: it needs more bytes, or the connection is closing. Incomplete units
    // stay in c.in for the next read.
    void handle(Conn& c) {
        bool progress = true;
        while (progress && !c.closing) {
            progress = false;
            switch (c.phase) {
            case Phase::Unit1: progress = unit1(c); break;
            case Phase::Confirm: progress = confirm(c); break;
            case Phase::Hello: progress = hello(c); break;
            case Phase::Requests: progress = request(c); break;
            case Phase::Refused:
                if (!c.in.empty()) {
                    fault("the client went on after the public value it had to refuse, on " + where(c) + ": " +
                          shown(c.in));
                    c.in.clear();
                    c.closing = true;
                }
                break;
            }
        }
    }

    // Records the fault and drops unread input, so the leftovers are not reported a second time as
    // a partial unit.
    void refuse(Conn& c, const std::string& why) {
        fault(why + " (" + where(c) + ")");
        c.in.clear();
        c.closing = true;
    }

    // Reads a four-digit total length that includes those four digits, then the client's public
    // value in decimal. "0007123" declares 7 bytes and carries "123". Nothing is consumed until
    // the whole unit is there.
    bool unit1(Conn& c) {
        if (c.in.size() < 4)
            return false;
        std::string lenText = c.in.substr(0, 4);
        if (!digitsOnly(lenText)) {
            refuse(c, "key agreement unit 1 does not start with four digits: " + shown(c.in));
            return false;
        }
        size_t total = static_cast<size_t>(number(lenText));
        // Leaves 1 to 255 digits for the value, so a[0] below exists.
        if (total < 5 || total > 259) {
            refuse(c, "key agreement unit 1 declares " + std::to_string(total) + " bytes");
            return false;
        }
        if (c.in.size() < total)
            return false;
        std::string a = c.in.substr(4, total - 4);
        // The client has to wait for the answer before it sends more. Anything that came along was
        // read before the new key was in place, so it is reported and dropped.
        std::string extraBytes = c.in.substr(total);
        c.in.clear();
        if (!extraBytes.empty())
            fault("bytes after key agreement unit 1 before the server's answer on " + where(c) + ": " +
                  shown(extraBytes));
        if (!digitsOnly(a) || a[0] == '0') {
            refuse(c, "the client's public value is not decimal without leading zeros: " + shown(a));
            return false;
        }
        // A fresh secret until the public value has three digits and the key material is not empty.
        std::unique_ptr<Agreement> server;
        std::string material;
        std::string b;
        for (int tries = 0; tries < 64 && material.empty(); ++tries) {
            server = std::make_unique<Agreement>();
            b = server->publicValue();
            if (b.size() < 3)
                continue;
            // An empty shared value is the client's doing, so it ends the attempt at once; a short
            // public value or empty key material only leads to another secret.
            std::string s = server->sharedValue(a);
            if (s.empty()) {
                refuse(c, "the client's public value is out of range: " + shown(a));
                return false;
            }
            material = keyMaterial(byteForm(s));
        }
        if (material.empty()) {
            refuse(c, "no usable shared value");
            return false;
        }
        // The variants other than Valid replace what is sent after the key material was computed.
        // NonDigit overwrites the middle character, so "12345" becomes "12x45". Never sends
        // nothing at all and skips the delay.
        switch (opt.publicValue) {
        case ScriptedPeer::PublicValue::Valid: break;
        case ScriptedPeer::PublicValue::NonDigit: b[b.size() / 2] = 'x'; break;
        case ScriptedPeer::PublicValue::One: b = "001"; break;
        case ScriptedPeer::PublicValue::PMinusOne: b = Agreement::modulusMinusOneDecimal(); break;
        case ScriptedPeer::PublicValue::Modulus: b = Agreement::modulusDecimal(); break;
        case ScriptedPeer::PublicValue::Never:
            log("key agreement on " + where(c) + ": no public value sent");
            c.phase = Phase::Refused;
            return true;
        }
        if (opt.agreementDelayMs > 0)
            pause(opt.agreementDelayMs);
        log("key agreement on " + where(c) + ": sending public value of " + std::to_string(b.size()) + " digits");
        if (!send(c, b))
            return false;
        if (opt.publicValue != ScriptedPeer::PublicValue::Valid) {
            c.phase = Phase::Refused;
            return true;
        }
        {
            // Done only after the send, or the public value would go out enciphered with the key
            // it is meant to establish. Both directions start at the beginning of the same key
            // stream but advance separately.
            std::lock_guard cl(cipherMutex());
            c.cipher->toClient = Rc4(material);
            c.cipher->fromClient = Rc4(material);
            c.cipher->on = true;
        }
        c.phase = Phase::Confirm;
        return true;
    }

    // The word has already been deciphered by readFrom(), so a match shows that the client derived
    // the same key. An opt.confirmAnswer that differs from the word tests the client's refusal and
    // leads to Refused.
    bool confirm(Conn& c) {
        if (c.in.size() < kConfirmWord.size())
            return false;
        std::string word = c.in.substr(0, kConfirmWord.size());
        c.in.erase(0, kConfirmWord.size());
        if (!c.in.empty()) {
            fault("bytes after the confirmation word before the server's answer on " + where(c) + ": " +
                  shown(c.in));
            c.in.clear();
        }
        if (word != kConfirmWord) {
            refuse(c, "confirmation word reads " + shown(word));
            return false;
        }
        if (!send(c, opt.confirmAnswer))
            return false;
        if (opt.confirmAnswer != kConfirmWord) {
            c.phase = Phase::Refused;
            return true;
        }
        c.agreedHere = true;
        {
            std::lock_guard lock(mutex);
            agreed = true;
        }
        c.phase = Phase::Hello;
        return true;
    }

    // Reads a two-digit length and that many bytes: "03abc" gives "abc". A hello that is too long
    // or of the wrong form is recorded as a fault, but the connection goes on.
    bool hello(Conn& c) {
        if (c.in.size() < 2)
            return false;
        if (!digitsOnly(c.in.substr(0, 2))) {
            refuse(c, "hello does not start with two digits: " + shown(c.in));
            return false;
        }
        size_t n = static_cast<size_t>(number(c.in.substr(0, 2)));
        if (c.in.size() < 2 + n)
            return false;
        std::string text = c.in.substr(2, n);
        c.in.erase(0, 2 + n);
        {
            std::lock_guard lock(mutex);
            hellos.push_back(text);
        }
        log("hello " + shown(text) + " on " + where(c));
        if (n > 17)
            fault("hello of " + std::to_string(n) + " bytes on " + where(c));
        if (c.agreedHere && !isRandomHello(text))
            fault("hello on an encrypted link is not a base-36 number up to 32767: " + shown(text));
        const std::string& answer = c.service == kMainService ? opt.helloAnswer : opt.portAnswer;
        // With an empty answer nothing is sent, yet the connection still moves on to requests.
        if (!answer.empty() && !send(c, answer))
            return false;
        c.phase = Phase::Requests;
        return true;
    }

    // A frame has nine digits, three each for the number, the text length and the flag, then the
    // text. "012005001hello" is request 12 with 5 bytes of text and flag 1.
    bool request(Conn& c) {
        if (c.in.size() < 9)
            return false;
        std::string head = c.in.substr(0, 9);
        if (!digitsOnly(head)) {
            refuse(c, "request frame does not start with nine digits: " + shown(c.in));
            return false;
        }
        size_t n = static_cast<size_t>(number(head.substr(3, 3)));
        if (c.in.size() < 9 + n)
            return false;
        Frame f;
        f.service = c.service;
        f.nr = number(head.substr(0, 3));
        f.flag = number(head.substr(6, 3));
        f.text = c.in.substr(9, n);
        c.in.erase(0, 9 + n);
        log("request " + std::to_string(f.nr) + " " + shown(f.text) + " flag " + std::to_string(f.flag) + " on " +
            where(c));

        Step answer;
        bool found = false;
        std::string why;
        // A responder replaces the script completely and is called without the mutex held.
        if (opt.responder) {
            found = opt.responder(f, answer);
            why = "no rule answers it";
        } else {
            std::lock_guard lock(mutex);
            if (nextStep >= steps.size()) {
                why = "the script has no more entries";
            } else if (steps[nextStep].matches(f, &why)) {
                // Copied, because the answer is used after the lock is released. On a mismatch
                // nextStep stays put, so failures() also lists the expected entry as never
                // requested.
                answer = steps[nextStep++];
                found = true;
            }
        }
        if (!found) {
            refuse(c, "unexpected request " + std::to_string(f.nr) + " " + shown(f.text) + " flag " +
                          std::to_string(f.flag) + " on " + c.service + ": " + why);
            // Taken only after refuse(), which locks the same mutex itself. The refused request
            // still enters the transcript, with no reply.
            std::lock_guard lock(mutex);
            if (opt.keepTranscript)
                transcript.push_back(f);
            return false;
        }
        f.reply = answer.m_answer;
        // With a 30-byte answer and 4 extra bytes, f.extra is the last 4 and the check below sees
        // only the first 26; f.reply keeps all 30.
        f.extra = answer.m_answer.substr(answer.m_answer.size() - answer.m_extraBytes);
        // A step that sends nothing at all is a lost link, not a reply of some shape.
        if (opt.checkReply && !answer.m_offShape && !answer.m_answer.empty()) {
            const std::string bad =
                opt.checkReply(f, answer.m_answer.substr(0, answer.m_answer.size() - answer.m_extraBytes));
            if (!bad.empty())
                fault("scripted reply: " + bad + " (request text " + shown(f.text) + ")");
        }
        {
            // Stored before the delay and the send, so the request is on record even if the write
            // fails.
            std::lock_guard lock(mutex);
            if (opt.keepTranscript)
                transcript.push_back(f);
        }
        if (answer.m_delayMs > 0)
            pause(answer.m_delayMs);
        if (!answer.m_answer.empty() && !send(c, answer.m_answer, answer.m_chunk, answer.m_pauseMs))
            return false;
        log("reply to " + std::to_string(f.nr) + " sent: " + std::to_string(answer.m_answer.size()) + " bytes on " +
            where(c));
        if (answer.m_close) {
            // shutdown() lets the client see the end of the connection now; the descriptor itself
            // is closed later in step().
            log("closing " + where(c) + " as scripted");
            ::shutdown(c.fd, SHUT_RDWR);
            c.in.clear();
            c.closing = true;
        }
        return true;
    }

    // Takes a ticket and waits until the peer's thread has served it. The 30 second limit keeps a
    // stuck peer from hanging the test; after that the caller sees whatever state there is.
    void sync() const {
        std::unique_lock lock(mutex);
        uint64_t ticket = ++syncWanted;
        wake();
        cv.wait_for(lock, std::chrono::seconds(30), [&] { return syncDone >= ticket || stop; });
    }
};

// ---- ScriptedPeer ------------------------------------------------------------------------

ScriptedPeer::ScriptedPeer() : ScriptedPeer(Options{}) {}

ScriptedPeer::ScriptedPeer(Options options) : m_core(std::make_unique<PeerCore>(std::move(options))) {}

// PeerCore is a complete type here, as deleting it requires. Its destructor stops and joins the
// thread.
ScriptedPeer::~ScriptedPeer() = default;

// Needs neither sync() nor the lock, as the port is fixed before the thread starts and does not
// change.
uint16_t ScriptedPeer::port() const {
    return m_core->mainPort;
}

uint16_t ScriptedPeer::portServerPort() const {
    return m_core->portPort;
}

// The returned reference stays valid when more steps are added, because push_back on a deque does
// not move its elements. Calls chained on it run without the lock, so the chain must be finished
// before the client can send this request.
Step& ScriptedPeer::expect(int nr, const std::string& text, int flag) {
    Step s;
    s.m_nr = nr;
    s.m_text = cp1252::fromUtf8(text);
    s.m_flag = flag;
    std::lock_guard lock(m_core->mutex);
    m_core->steps.push_back(std::move(s));
    return m_core->steps.back();
}

// The pattern goes through expect(), so it is converted to cp1252 like a literal text and fits the
// bytes it is matched against.
Step& ScriptedPeer::expectMatch(int nr, const std::string& ecmaRegex, int flag) {
    Step& s = expect(nr, ecmaRegex, flag);
    s.m_isRegex = true;
    std::regex(s.m_text, std::regex::ECMAScript);  // a bad pattern throws here, in the test
    return s;
}

void ScriptedPeer::sync() const {
    m_core->sync();
}

std::vector<Frame> ScriptedPeer::transcript() const {
    // Comes before the lock, here and in the getters below, because sync() locks the same mutex. A
    // copy is returned, since the thread may append again as soon as the lock is released.
    sync();
    std::lock_guard lock(m_core->mutex);
    return m_core->transcript;
}

std::vector<std::string> ScriptedPeer::hellos() const {
    sync();
    std::lock_guard lock(m_core->mutex);
    return m_core->hellos;
}

// Gives the deciphered bytes, and nothing when opt.keepTranscript is off. With an empty service
// the port bytes come first and then the main ones, which need not be the order of arrival.
std::string ScriptedPeer::received(const std::string& service) const {
    sync();
    std::lock_guard lock(m_core->mutex);
    if (service.empty())
        return m_core->receivedPort + m_core->receivedMain;
    return service == kMainService ? m_core->receivedMain : m_core->receivedPort;
}

// The same bytes as they came over the wire; they differ from received() only where the cipher was
// on.
std::string ScriptedPeer::wireReceived(const std::string& service) const {
    sync();
    std::lock_guard lock(m_core->mutex);
    if (service.empty())
        return m_core->wirePort + m_core->wireMain;
    return service == kMainService ? m_core->wireMain : m_core->wirePort;
}

// Counts every connection ever accepted, so the number does not drop when one closes.
int ScriptedPeer::connections(const std::string& service) const {
    sync();
    std::lock_guard lock(m_core->mutex);
    if (service.empty())
        return m_core->acceptedMain + m_core->acceptedPort;
    return service == kMainService ? m_core->acceptedMain : m_core->acceptedPort;
}

int ScriptedPeer::openConnections() const {
    sync();
    std::lock_guard lock(m_core->mutex);
    return m_core->openCount;
}

// Does not sync but waits up to 30 seconds for step() to report closed connections. It returns
// true at once if none is open, even if none ever was. The second test of openCount gives false
// when the wait ended for another reason.
bool ScriptedPeer::waitForNoOpenConnection() const {
    std::unique_lock lock(m_core->mutex);
    return m_core->cv.wait_for(lock, std::chrono::seconds(30), [this] { return m_core->openCount == 0 || m_core->stop; }) &&
           m_core->openCount == 0;
}

bool ScriptedPeer::agreed() const {
    sync();
    std::lock_guard lock(m_core->mutex);
    return m_core->agreed;
}

// An empty result means that everything went as scripted. The lines come in a fixed order: faults
// as they occurred, partial units from the last sweep, then script entries that were not used.
std::string ScriptedPeer::failures() const {
    sync();
    std::lock_guard lock(m_core->mutex);
    std::vector<std::string> lines = m_core->faults;
    lines.insert(lines.end(), m_core->pending.begin(), m_core->pending.end());
    // With a responder the steps are not consulted, so unused ones mean nothing.
    if (!m_core->opt.responder) {
        for (size_t k = m_core->nextStep; k < m_core->steps.size(); ++k) {
            const Step& s = m_core->steps[k];
            lines.push_back("script entry " + std::to_string(k + 1) + " (request " + std::to_string(s.m_nr) + " " +
                            shown(s.m_text) + ") was never requested");
        }
    }
    std::string out;
    for (const auto& l : lines)
        out += (out.empty() ? "" : "\n") + l;
    return out;
}

// Writes the ports actually bound, so the file is right even when the options asked for port 0.
void ScriptedPeer::writeSettings(const std::string& iniPath, int timeoutMs) const {
    std::ofstream f(iniPath, std::ios::binary | std::ios::trunc);
    if (!f)
        throw std::runtime_error("cannot write " + iniPath);
    f << "[Almennt]\nTimeOut=" << timeoutMs << "\n\n[Socket Korvall]\nServer=" << m_core->opt.bindAddress
      << "\n" << kMainService << "=" << port() << "\n" << kPortService << "=" << portServerPort() << "\n";
    // The stream buffers its output, so a write error may show only at this flush.
    if (!f.flush())
        throw std::runtime_error("cannot write " + iniPath);
}

// Connections already open keep the old cipher through their shared_ptr; only those accepted
// afterwards get the new one, which starts switched off.
void ScriptedPeer::resetProcessCipher() {
    std::lock_guard cl(cipherMutex());
    processCipherState() = std::make_shared<LinkCipher>();
}

}  // namespace talvpeer
