// Request round trip, port lookup, encrypted open and a long reply through the connector, against
// the scripted peer; the long reply also through a plain socket from the same peer, side by side.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "korvall32.h"
#include "profilefile.h"
#include "scriptedpeer.h"
#include "state.h"

namespace {

constexpr int kLongReply = 10000;

std::string longReplyRecords() {
    std::string list;
    for (int i = 0; i < kLongReply; ++i) list += talvpeer::recordBytes(std::to_string(i) + ";abc;");
    return list + talvpeer::kEndRecord;
}

void quietBox(const char*, const char*, KorvallOwner) {}

// The caller's zero fill of its record buffer, as the client makes it: through the C library (the
// client's buffer is filled by its string class, out of line). Inlined, the compiler turns the
// fixed 256 bytes into a string instruction that costs more than the read it prepares.
[[gnu::noinline]] void zeroFill(char* record, size_t n) { std::memset(record, 0, n); }

// One peer that answers request 1 with one record and request 2 with kLongReply records, and one
// Korvall.ini for it in a Windows folder of its own. Encrypted: the register service with the key
// agreement; the cipher stays on for the rest of the process, so those benchmarks come last.
struct Link {
    explicit Link(int packetSize, bool encrypted = false) {
        std::string templ = (std::filesystem::temp_directory_path() / "korvallbenchXXXXXX").string();
        folder = mkdtemp(templ.data());
        setenv("WINDIR", folder.c_str(), 1);

        const std::string list = longReplyRecords();
        talvpeer::ScriptedPeer::Options options;
        options.keepTranscript = false;
        options.keyAgreement = encrypted;
        options.responder = [list](const talvpeer::Frame& request, talvpeer::Step& answer) {
            answer.replyOk();
            if (request.nr == 1) answer.record("OK");
            else if (request.nr == 777) answer.record("5001");
            else answer.raw(list);
            return true;
        };
        peer = std::make_unique<talvpeer::ScriptedPeer>(options);
        const std::string ini = folder + "/Korvall.ini";
        peer->writeSettings(ini, 60000);
        profile::writeString(ini, "Socket Korvall", "PacketSize", std::to_string(packetSize));

        korvallSetMessageBox(&quietBox);
        tengi = open(encrypted ? talvpeer::kMainService : talvpeer::kPortService);
    }
    static int open(const char* service) {
        char hallo[18] = "Gestir", svar[10] = {}, stada[3] = {};
        return opnaFR(nullptr, service, hallo, svar, stada);
    }
    ~Link() {
        char stada[3];
        lokaFR(tengi, stada);
        peer.reset();
        std::filesystem::remove_all(folder);
    }
    std::string folder;
    std::unique_ptr<talvpeer::ScriptedPeer> peer;
    int tengi = 0;
};

void BM_RequestRoundTrip(benchmark::State& state, bool encrypted) {
    Link link(static_cast<int>(state.range(0)), encrypted);
    if (link.tengi <= 0) {
        state.SkipWithError("open failed");
        return;
    }
    char header[26];
    char record[256];
    for (auto _ : state) {
        if (beidniFR(link.tengi, 1, "x;", 2, 0, header) != 26) {
            state.SkipWithError("request failed");
            break;
        }
        zeroFill(record, sizeof record);
        lesaFR(link.tengi, record);
        benchmark::DoNotOptimize(record);
    }
}

// One plain link per PacketSize, shared by the connector's read and the plain socket's, so both
// read the same bytes from the same peer in the same run.
Link& longReplyLink(int packetSize) {
    // The library's state first, so that it outlives these links at exit, when they close.
    static korvall::LibraryState& library = korvall::state();
    (void)library;
    static std::map<int, std::unique_ptr<Link>> links;
    auto& link = links[packetSize];
    if (!link) link = std::make_unique<Link>(packetSize);
    return *link;
}

void BM_Read10000Records(benchmark::State& state) {
    Link& link = longReplyLink(static_cast<int>(state.range(0)));
    if (link.tengi <= 0) {
        state.SkipWithError("open failed");
        return;
    }
    char header[26];
    char record[256];
    const long receivesBefore = korvall::state().receiveCalls;
    for (auto _ : state) {
        if (beidniFR(link.tengi, 2, "", 0, 40, header) != 26) {
            state.SkipWithError("request failed");
            break;
        }
        int read = 0;
        for (;;) {
            zeroFill(record, sizeof record);
            if (lesaFR(link.tengi, record) != 0) break;
            ++read;
        }
        if (read != kLongReply) {
            state.SkipWithError("short reply");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLongReply);
    state.counters["receives"] = benchmark::Counter(
        static_cast<double>(korvall::state().receiveCalls - receivesBefore), benchmark::Counter::kAvgIterations);
}

// The reference: the same request on a socket of its own with the same buffer sizes, the reply
// read with poll and recv as fast as it comes, no framing, no copies into records.
void BM_Read10000RecordsPlainSocket(benchmark::State& state) {
    const int packetSize = static_cast<int>(state.range(0));
    Link& link = longReplyLink(packetSize);
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &packetSize, sizeof packetSize);
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, &packetSize, sizeof packetSize);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(link.peer->portServerPort());
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<char> buffer(1 << 17);
    long receives = 0;
    // Reads exactly n bytes; false when the link failed.
    auto readBytes = [&](size_t n) {
        size_t got = 0;
        while (got < n) {
            pollfd p{s, POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0) return false;
            const ssize_t r = recv(s, buffer.data(), std::min(buffer.size(), n - got), 0);
            ++receives;
            if (r <= 0) return false;
            got += static_cast<size_t>(r);
        }
        return true;
    };
    const size_t replySize = 26 + longReplyRecords().size();
    if (connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        send(s, "06Gestir", 8, MSG_NOSIGNAL) != 8 || !readBytes(3)) {
        state.SkipWithError("plain open failed");
        close(s);
        return;
    }
    receives = 0;
    for (auto _ : state) {
        if (send(s, "002000040", 9, MSG_NOSIGNAL) != 9 || !readBytes(replySize)) {
            state.SkipWithError("plain read failed");
            break;
        }
    }
    close(s);
    state.SetItemsProcessed(state.iterations() * kLongReply);
    state.counters["receives"] = benchmark::Counter(static_cast<double>(receives), benchmark::Counter::kAvgIterations);
}

// The least any reader of these records does under lesaFR's contract, without a link: the same bytes
// walked in memory, the caller's buffer zero-filled for each record and the record copied into it.
void BM_Read10000RecordsCallerFloor(benchmark::State& state) {
    const std::string list = longReplyRecords();
    char record[256];
    for (auto _ : state) {
        const char* p = list.data();
        int read = 0;
        for (;;) {
            zeroFill(record, sizeof record);
            const int n = (p[0] - '0') * 100 + (p[1] - '0') * 10 + (p[2] - '0');
            std::memcpy(record, p + 3, size_t(n));
            p += 3 + n;
            benchmark::DoNotOptimize(record);
            if (record[0] == '&') break;
            ++read;
        }
        if (read != kLongReply) {
            state.SkipWithError("short reply");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLongReply);
}

// The port lookup of a session start: open the port service, request 777, its record, close.
void BM_PortLookup(benchmark::State& state) {
    Link link(2048);
    if (link.tengi <= 0) {
        state.SkipWithError("open failed");
        return;
    }
    char header[26];
    char record[256];
    char stada[3];
    for (auto _ : state) {
        const int tengi = Link::open(talvpeer::kPortService);
        if (tengi <= 0 || beidniFR(tengi, 777, "VQtalvorn", 9, 1, header) != 26) {
            state.SkipWithError("port lookup failed");
            break;
        }
        zeroFill(record, sizeof record);
        if (lesaFR(tengi, record) != 0 || std::strcmp(record, "5001") != 0) {
            state.SkipWithError("port record not read");
            break;
        }
        lokaFR(tengi, stada);
    }
}

// One open of the register service, key agreement included, and its close.
void BM_EncryptedOpen(benchmark::State& state) {
    Link link(2048, true);
    if (link.tengi <= 0) {
        state.SkipWithError("open failed");
        return;
    }
    char stada[3];
    lokaFR(link.tengi, stada);
    link.tengi = 0;
    for (auto _ : state) {
        const int tengi = Link::open(talvpeer::kMainService);
        if (tengi <= 0) {
            state.SkipWithError("open failed");
            break;
        }
        lokaFR(tengi, stada);
    }
}

}  // namespace

// Argument: PacketSize of Korvall.ini, the socket buffer sizes.
BENCHMARK_CAPTURE(BM_RequestRoundTrip, plain, false)->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PortLookup)->Unit(benchmark::kMillisecond);
// The connector and the plain socket side by side at each PacketSize.
BENCHMARK(BM_Read10000Records)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read10000RecordsPlainSocket)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read10000Records)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read10000RecordsPlainSocket)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read10000RecordsCallerFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncryptedOpen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RequestRoundTrip, enciphered, true)->Arg(2048)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
