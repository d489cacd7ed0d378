// Request round trip and a long reply through the connector, against the scripted peer.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "korvall32.h"
#include "profilefile.h"
#include "scriptedpeer.h"
#include "state.h"

namespace {

constexpr int kLongReply = 10000;

void quietBox(const char*, const char*, KorvallOwner) {}

// One peer that answers request 1 with one record and request 2 with kLongReply records, and one
// Korvall.ini for it in a Windows folder of its own. Encrypted: the register service with the key
// agreement; the cipher stays on for the rest of the process, so those benchmarks come last.
struct Link {
    explicit Link(int packetSize, bool encrypted = false) {
        std::string templ = (std::filesystem::temp_directory_path() / "korvallbenchXXXXXX").string();
        folder = mkdtemp(templ.data());
        setenv("WINDIR", folder.c_str(), 1);

        std::string list;
        for (int i = 0; i < kLongReply; ++i) list += talvpeer::recordBytes(std::to_string(i) + ";abc;");
        list += talvpeer::kEndRecord;
        talvpeer::ScriptedPeer::Options options;
        options.keepTranscript = false;
        options.keyAgreement = encrypted;
        options.responder = [list](const talvpeer::Frame& request, talvpeer::Step& answer) {
            answer.replyOk();
            if (request.nr == 1) answer.record("OK");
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
        std::memset(record, 0, sizeof record);
        lesaFR(link.tengi, record);
        benchmark::DoNotOptimize(record);
    }
}

void BM_Read10000Records(benchmark::State& state) {
    Link link(static_cast<int>(state.range(0)));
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
            std::memset(record, 0, sizeof record);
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
BENCHMARK(BM_Read10000Records)->Arg(2048)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncryptedOpen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RequestRoundTrip, enciphered, true)->Arg(2048)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
