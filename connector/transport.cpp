/*
 * Opens, reads, writes and closes the library's TCP links. opna loads the settings, connects,
 * enters the socket in the connection table, runs the key agreement unless the service is
 * PortServer, and sends the hello frame. Incoming bytes pass through collect, which deciphers them
 * on arrival; lesa hands them out from the slot's buffer. Outgoing bytes are enciphered first and
 * then sent by sendAll. Time-out, status and table sit in the shared state, and the extern "C"
 * functions at the end only forward to this code.
 */
#include "transport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dulkodun.h"
#include "settings.h"
#include "state.h"

namespace korvall {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxAnswer = 255;
// With its terminator this makes the 18 bytes that tengiOpna states as the size of hallo.
constexpr int kMaxHello = 17;

// The interval starts anew at each call but is capped by the overall deadline, so a slow trickle
// of segments cannot prolong a wait without end.
Clock::time_point quietUntil(Clock::time_point deadline) {
    return std::min(deadline, Clock::now() + std::chrono::milliseconds(state().quietMs));
}

Clock::time_point deadlineIn(int ms) { return Clock::now() + std::chrono::milliseconds(std::max(ms, 0)); }

int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Round a fraction of a millisecond up so poll does not spin on 0.
    if (left.count() <= 0) return deadline > Clock::now() ? 1 : 0;
    // Capped at 2^30 so that the count fits the int that poll takes.
    return static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

// Receives whatever arrives and appends it, deciphered, to buf from fill, until want bytes are held,
// limit bytes are held (0: no limit), the peer has closed or the deadline has passed. Every
// arrival costs one receive. False after a socket failure, with the status set.
bool collect(int s, std::vector<unsigned char>& buf, int& fill, int want, int limit,
             Clock::time_point deadline, const char* recvName, bool& closed) {
    while (fill < want && (limit == 0 || fill < limit)) {
        // Recomputed on each pass, so interrupted polls and small arrivals all draw on the same
        // deadline.
        const int left = msLeft(deadline);
        if (left <= 0) break;
        pollfd p{s, POLLIN | POLLRDHUP, 0};
        const int r = poll(&p, 1, left);
        if (r < 0) {
            if (errno == EINTR) continue;
            villuTexti("ioctlsocket", errno);
            return false;
        }
        if (r == 0) break;
        int avail = 0;
        if (ioctl(s, FIONREAD, &avail) < 0) {
            villuTexti("ioctlsocket", errno);
            return false;
        }
        if (avail <= 0) avail = 1;   // nothing waiting yet readable: the receive tells close or error
        // Without a limit everything waiting is taken, even beyond want; lesa keeps the surplus in
        // its slot for the next read.
        if (limit > 0) avail = std::min(avail, limit - fill);
        // Resizing can move the storage, so pointers into buf must not be kept across a call.
        if (buf.size() < static_cast<size_t>(fill + avail)) buf.resize(static_cast<size_t>(fill + avail));
        const ssize_t got = recv(s, buf.data() + fill, static_cast<size_t>(avail), MSG_DONTWAIT);
        ++state().receiveCalls;
        if (got < 0) {
            // Readiness reported by poll may be gone by now. MSG_DONTWAIT makes that an EAGAIN,
            // and the loop waits again instead of blocking past the deadline.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            villuTexti(recvName, errno);
            return false;
        }
        if (got == 0) {
            // A close is no failure here: bytes received before it stay in buf and the result is
            // true, so callers must look at fill and closed.
            closed = true;
            break;
        }
        // Deciphered as received, also bytes a failed read drops later, to stay in step.
        afkodaInn(buf.data() + fill, static_cast<int>(got));
        fill += static_cast<int>(got);
    }
    return true;
}

// 0 when all n bytes went out within the time-out, else the errno of the failure.
int sendAll(int s, const unsigned char* data, int n) {
    const auto deadline = deadlineIn(state().timeoutMs);
    int sent = 0;
    while (sent < n) {
        // MSG_NOSIGNAL yields EPIPE on a broken link instead of a SIGPIPE, which by default ends
        // the process. send may take fewer bytes than offered, so the next pass continues from
        // sent.
        const ssize_t r = send(s, data + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (r > 0) {
            sent += static_cast<int>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The send buffer is full. One deadline covers the whole message; a poll that runs out
            // leads to one more send before ETIMEDOUT is returned.
            const int left = msLeft(deadline);
            if (left <= 0) return ETIMEDOUT;
            pollfd p{s, POLLOUT, 0};
            if (poll(&p, 1, left) < 0 && errno != EINTR) return errno;
            continue;
        }
        return r < 0 ? errno : EPIPE;
    }
    return 0;
}

// Keeps descriptors 0-2 free of sockets, so a handle is never below 3.
int liftedSocket(int fd) {
    if (fd < 0 || fd >= 3) return fd;
    // Takes the lowest free descriptor from 3 up. Besides, a socket numbered 0 would look like a
    // free slot in the table. errno is kept across close so the caller sees why the duplication
    // failed.
    const int lifted = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    const int err = errno;
    close(fd);
    errno = err;
    return lifted;
}

bool setNonBlocking(int s) {
    const int flags = fcntl(s, F_GETFL);
    return flags >= 0 && fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
}

// A non-blocking connect under way: 0 once it is made, else the errno it ended with.
int finishConnect(int s) {
    const auto deadline = deadlineIn(state().timeoutMs);
    for (;;) {
        const int left = msLeft(deadline);
        if (left <= 0) return ETIMEDOUT;
        pollfd p{s, POLLOUT, 0};
        const int r = poll(&p, 1, left);
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (r == 0) return ETIMEDOUT;
        // Being writable only means that the attempt is over; SO_ERROR tells how it ended, with 0
        // for connected.
        int err = 0;
        socklen_t len = sizeof err;
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) < 0) return errno;
        return err;
    }
}

// Undoes an open that got as far as creating the socket.
void abandon(int s) {
    // opna passes -1 when no socket came to exist; the count had been raised already and must come
    // down in either case.
    if (s > 0) close(s);
    --state().openCount;
}

// Cuts the answer to svarSize - 1 bytes and terminates it. With the 10 bytes of tengiOpna, a
// 12-byte answer leaves 9 bytes and a zero.
void writeAnswer(char* svar, size_t svarSize, const unsigned char* answer, int k) {
    if (!svar || svarSize == 0) return;
    std::memset(svar, 0, std::min(static_cast<size_t>(k) + 1, svarSize));
    std::memcpy(svar, answer, std::min(static_cast<size_t>(k), svarSize - 1));
    svar[std::min(static_cast<size_t>(k), svarSize - 1)] = 0;
}

}  // namespace

// Delivers a whole record or reports 0; there are no short reads. Bytes left over from earlier
// arrivals are used first, and the socket is touched only if they do not suffice.
int lesa(int s, char* gogn, int n) {
    if (n <= 0) return 0;
    std::memset(gogn, 0, static_cast<size_t>(n));
    const int i = finnaTengingu(s);
    if (i < 0) {
        setStatusText(ansi("Fann ekki tengi í töflu"));
        return 0;
    }
    Tengirauf& slot = state().slots[i];
    const int held = slot.fill - slot.readPos;
    if (held >= n) {
        std::memcpy(gogn, slot.buffer.data() + slot.readPos, static_cast<size_t>(n));
        slot.readPos += n;
        return n;
    }
    const int t = held;
    // The leftover must be copied out before fill and readPos are reset, because collect then
    // writes from the start of the same buffer.
    if (t > 0) std::memcpy(gogn, slot.buffer.data() + slot.readPos, static_cast<size_t>(t));
    slot.fill = 0;
    slot.readPos = 0;
    const int need = n - t;

    bool closed = false;
    const bool ok = collect(s, slot.buffer, slot.fill, need, 0, deadlineIn(state().timeoutMs), "recv2", closed);
    if (!ok) {
        slot.fill = 0;
        return 0;
    }
    if (slot.fill < need && !closed) ++state().timedOutWaits;
    if (slot.fill == 0) {
        setStatusText(ansi("tengiLesa: Samband í ólagi, fékk engin gögn"));
        return 0;
    }
    if (slot.fill < need) {
        // The incomplete record is dropped, including any leftover already copied to gogn; the
        // next read starts with what arrives after this point.
        slot.fill = 0;
        setStatusText(format("Fékk ekki færslu innan tímamarka <%ld>", static_cast<long>(state().timeoutMs)));
        return 0;
    }
    std::memcpy(gogn + t, slot.buffer.data(), static_cast<size_t>(need));
    // With n = 100 and 30 bytes held, need is 70; if 90 arrive, readPos becomes 70 and 20 bytes
    // wait for the next call.
    slot.readPos = need;
    return n;
}

int skrifa(int s, char* gogn, int n) {
    if (n <= 0) return 0;
    // Only the library's own sockets: a stray handle must not write into someone else's link.
    if (finnaTengingu(s) < 0) {
        setStatusText(ansi("Fann ekki tengi í töflu"));
        return 0;
    }
    auto* bytes = reinterpret_cast<unsigned char*>(gogn);
    // Works in place, so the caller's buffer may no longer hold the plain record afterwards, even
    // when sending fails.
    dulkodaUt(bytes, n);
    if (const int err = sendAll(s, bytes, n); err != 0) {
        villuTexti("send", err);
        return 0;
    }
    return n;
}

int loka(int s) {
    // Handle 0 stands for no connection and just returns the last status code.
    if (s == 0) return state().statusCode;
    if (finnaTengingu(s) < 0) return 0;
    shutdown(s, SHUT_RDWR);
    const int closed = close(s);
    const int err = errno;
    // The descriptor is gone even when close reports an error, so the slot is freed either way.
    afskraTengingu(s);
    --state().openCount;
    if (closed != 0) return villuTexti("closesocket", err);
    state().statusCode = 0;
    return 0;
}

int finnaMidlara(const char* server, sockaddr_in* addr, int port, const char* thjonusta) {
    in_addr address{};
    const std::string name = server ? server : "";
    // Text of digits and dots only is parsed as a numeric address and is not looked up as a name.
    // On each failure the function returns 0 with addr untouched.
    const bool dotted = !name.empty() && name.find_first_not_of("0123456789.") == std::string::npos;
    if (dotted) {
        if (inet_aton(name.c_str(), &address) == 0) return 0;
    } else {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (name.empty() || getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return 0;
        // The first address found is used, and it is copied before freeaddrinfo releases the list.
        address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
    }
    in_port_t netPort = htons(static_cast<uint16_t>(port));
    servent entry{};
    servent* result = nullptr;
    char scratch[1024];
    // A service name known for tcp overrides the port from the settings. s_port is already in
    // network byte order, so it needs no htons.
    if (thjonusta && getservbyname_r(thjonusta, "tcp", &entry, scratch, sizeof scratch, &result) == 0 && result)
        netPort = static_cast<in_port_t>(result->s_port);
    std::memset(addr, 0, sizeof *addr);
    addr->sin_family = AF_INET;
    addr->sin_addr = address;
    addr->sin_port = netPort;
    return 1;
}

int sendaOgBida(int tengi, const char* texti, char* svar, size_t svarSize, KorvallOwner, HeiltSvar heilt) {
    const int n = static_cast<int>(std::strlen(texti));
    // Enciphers a copy, so texti stays unchanged, unlike the buffer given to skrifa.
    std::vector<unsigned char> out(texti, texti + n);
    dulkodaUt(out.data(), n);
    if (const int err = sendAll(tengi, out.data(), n); err != 0) {
        villuTexti("send", err);
        return 0;
    }
    const auto deadline = deadlineIn(state().timeoutMs);
    std::vector<unsigned char> answer(kMaxAnswer);
    int k = 0;
    bool closed = false;
    // Waits up to the full time-out for the first 3 bytes. If only 1 or 2 came before a close or
    // the time-out, they are still handed over as the answer.
    bool ok = collect(tengi, answer, k, 3, kMaxAnswer, deadline, "recv3", closed);
    if (ok && !closed && k < 3) ++state().timedOutWaits;
    // An answer that is not known whole may still have segments on the way: take those that
    // follow within the quiet interval.
    while (ok && !closed && k >= 3 && k < kMaxAnswer && !(heilt && heilt(answer.data(), k))) {
        const int before = k;
        ok = collect(tengi, answer, k, k + 1, kMaxAnswer, quietUntil(deadline), "recv3", closed);
        // No growth means that the quiet interval passed. When heilt is given, it can end the loop
        // earlier by recognising a whole answer.
        if (k == before) break;
    }
    if (k == 0) {
        // A failed collect has set the status itself, so only a close or a time-out is translated
        // here.
        if (ok) villuTexti("recv3", closed ? ECONNRESET : ETIMEDOUT);
        if (svar && svarSize > 0) {
            const size_t m = std::min<size_t>(3, svarSize - 1);
            std::memcpy(svar, "105", m);
            svar[m] = 0;
        }
        return 0;
    }
    writeAnswer(svar, svarSize, answer.data(), k);
    return k;
}

void fleygjaSvari(int tengi) {
    const int i = finnaTengingu(tengi);
    if (i < 0) return;
    Tengirauf& slot = state().slots[i];
    slot.fill = 0;
    slot.readPos = 0;
    const auto deadline = deadlineIn(state().timeoutMs);
    bool closed = false;
    // Every arrival lands at the start of the buffer and is dropped; deciphered all the same.
    for (;;) {
        // Starts at 0 on each pass, which makes arrivals overwrite each other, while slot.fill
        // stays 0 and leaves nothing for the next lesa. The loop ends at the first quiet interval
        // and at the latest with the time-out.
        int got = 0;
        const bool ok = collect(tengi, slot.buffer, got, 1, 0, quietUntil(deadline), "recv2", closed);
        if (!ok || closed || got == 0) break;
    }
}

int opna(KorvallOwner eigandi, char* hallo, size_t halloSize, char* svar, size_t svarSize,
         const char* thjonusta) {
    LibraryState& st = state();
    // The open writes the random hello of an encrypted link even when the caller gave no buffer.
    char ownHello[kMaxHello + 1] = {};
    if (!hallo) {
        hallo = ownHello;
        halloSize = sizeof ownHello;
    }
    if (st.openCount >= kMaxTengingar) {
        messageBox("", ansi("Hámarks fjöldi tenginga í gangi"), eigandi);
        return 0;
    }
    if (st.openCount == 0) prepareTable();

    const std::string service = thjonusta ? thjonusta : "";
    const std::string path = settingsPath();
    if (path.empty()) {
        setStatusText(format("Fann ekki skra %s", "Korvall.ini"));
        return 0;
    }
    Stillingar settings;
    if (!lesaStillingar(path, service, settings)) return 0;
    // These values are shared, so opening another link also changes the time-out used by the links
    // already open.
    st.timeoutMs = settings.timeoutMs;
    st.packetSize = settings.packetSize;
    st.trumpet = settings.trumpet;

    // Counted before the socket exists, so each failing exit from here on must lower the count
    // again, through abandon or by hand after a failed connect.
    ++st.openCount;
    const int s = liftedSocket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (s < 0) {
        villuTexti("socket", errno);
        abandon(-1);
        return 0;
    }

    sockaddr_in addr{};
    if (!finnaMidlara(settings.server.c_str(), &addr, settings.port, service.c_str())) {
        setStatusText(format("Fann ekki miðlara %s", settings.server.c_str()));
        messageBox("GetHostByName", st.statusText, eigandi);
        abandon(s);
        return 0;
    }

    // Set before connect, because TCP settles its window scaling during the handshake.
    st.requestedRcvBuf = st.packetSize;
    st.requestedSndBuf = st.packetSize;
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &st.packetSize, sizeof st.packetSize);
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, &st.packetSize, sizeof st.packetSize);

    // With trumpet the connect returns at once and finishConnect bounds it by the time-out;
    // otherwise connect itself blocks until it is decided.
    if (st.trumpet && !setNonBlocking(s)) villuTexti("ioctlsocket", errno);

    int connectErr = 0;
    if (connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        connectErr = errno;
        st.statusCode = 1;
        // Nothing may be sent before a non-blocking connect has finished.
        if (connectErr == EINPROGRESS) connectErr = finishConnect(s);
    } else {
        st.statusCode = 0;
    }
    if (connectErr != 0) {
        villuTexti("connect", connectErr);
        close(s);
        messageBox("tengiOpna", st.statusText, eigandi);
        --st.openCount;
        return 0;
    }
    // Between reads the socket stays non-blocking; every wait is a poll.
    if (!st.trumpet && !setNonBlocking(s)) villuTexti("ioctlsocket", errno);

    setStatusText(format("Opnað tengi nr: %d", s));
    skraTengingu(s, eigandi);

    if (service != "PortServer" && !dulkodaTengingu(s, hallo, halloSize)) {
        // A link whose agreement failed is unusable: give its socket and slot back.
        afskraTengingu(s);
        abandon(s);
        return 0;
    }

    // strnlen bounds the scan if hallo has no terminator. The frame is a two-digit length and the
    // text, so "abc" is sent as "03abc".
    const size_t len = std::min(strnlen(hallo, halloSize), static_cast<size_t>(kMaxHello));
    char frame[2 + kMaxHello + 1];
    std::snprintf(frame, sizeof frame, "%02d", static_cast<int>(len));
    if (len > 0) std::memcpy(frame + 2, hallo, len);
    frame[2 + len] = 0;
    // The result is not checked: a missing answer shows in svar and the status, but the link stays
    // open and its handle is returned.
    sendaOgBida(s, frame, svar, svarSize, eigandi);
    return s;
}

int unread(int tengi) {
    const int i = finnaTengingu(tengi);
    if (i < 0) return -1;
    const Tengirauf& slot = state().slots[i];
    // Adds bytes the kernel still holds to those already deciphered: fill = 90, readPos = 70 and
    // 15 waiting give 35.
    int waiting = 0;
    if (ioctl(tengi, FIONREAD, &waiting) < 0) waiting = 0;
    return slot.fill - slot.readPos + waiting;
}

}  // namespace korvall

extern "C" {

// The sizes are fixed here, so hallo must offer 18 bytes and svar 10. Either may be null: opna
// then uses its own hello buffer or leaves the answer unwritten.
KORVALL_API int tengiOpna(KorvallOwner eigandi, char* hallo, char* svar, const char* thjonusta) {
    return korvall::opna(eigandi, hallo, 18, svar, 10, thjonusta);
}

KORVALL_API int tengiLesa(int tengi, char* gogn, int n) { return korvall::lesa(tengi, gogn, n); }

KORVALL_API int tengiSkrifa(int tengi, char* gogn, int n) { return korvall::skrifa(tengi, gogn, n); }

KORVALL_API int tengiLoka(int tengi) { return korvall::loka(tengi); }

KORVALL_API int korvallUnread(int tengi) { return korvall::unread(tengi); }

}
