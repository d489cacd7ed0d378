// The connector's reply side: everything the server sends after a request (header, records, end
// record), split into arrivals where the input says, read through beidniFR and lesaFR (or the
// size-checked lesaFRn) until the reply ends or fails, then closed with lokaFR. Built twice: plain,
// and with the link cipher keyed once at start-up by a real key agreement.
//
// Input: flags, record buffer size / 4, number of splits (0-7) and one byte per split (a chunk
// length), then the server's bytes.
//   flags bit 0: the server keeps the link open after its bytes (the reads end at the time-out)
//   flags bit 1: records through lesaFRn with the chosen buffer size, else lesaFR (256 bytes)
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzzinput.h"
#include "korvall32.h"
#include "serverside.h"
#include "state.h"

namespace {

constexpr int kShortTimeoutMs = 20;    // when the server stays silent: keep the run short
constexpr int kLongTimeoutMs = 10000;  // when it closes: the close ends every wait first

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietConnector();
#ifdef FUZZ_LINK_CIPHER
    fuzz::AgreementServer server;
    check(server.open(fuzz::AgreementScript{}, 10) > 0);
    check(fuzz::cipherMirror().on);
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t flags = in.byte();
    const size_t recordSize = 1 + size_t(in.byte()) * 4;
    std::vector<size_t> splits(in.byte() % 8);
    for (size_t& s : splits) s = 1 + in.byte();
    const std::string stream = in.rest();
    std::vector<std::string> chunks;
    size_t at = 0;
    for (size_t s : splits) {
        if (at >= stream.size()) break;
        chunks.push_back(stream.substr(at, s));
        at += chunks.back().size();
    }
    if (at < stream.size()) chunks.push_back(stream.substr(at));

    const bool keepOpen = flags & 1;
    korvall::state().timeoutMs = keepOpen ? kShortTimeoutMs : kLongTimeoutMs;
    fuzz::ServerFeed feed(std::move(chunks), keepOpen);
    const int tengi = feed.clientSocket();

    std::unique_ptr<char[]> header(new char[26]);
    const int got = beidniFR(tengi, 708, "", 0, 40, header.get());
    check(got == 26 || (got == 0 && std::memcmp(header.get(), "-1", 3) == 0));
    if (got == 26) {
        const bool sized = flags & 2;
        const size_t bufferSize = sized ? recordSize : 256;
        for (;;) {
            // Exactly as large as the connector is told, so a write past it is caught.
            std::unique_ptr<char[]> record(new char[bufferSize]());
            const int r = sized ? lesaFRn(tengi, record.get(), bufferSize) : lesaFR(tengi, record.get());
            check(r == 0 || r == 100 || r == -1);
            if (r != 0) break;
        }
    }
    feed.finish();
    return 0;
}
