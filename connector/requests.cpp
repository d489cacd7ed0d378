// The request functions the client imports: open, request with its reply header, reply records,
// close and the last status text.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "korvall32.h"
#include "state.h"
#include "transport.h"

namespace korvall {
namespace {

constexpr const char* kTitle = "brenvik32.dll";
constexpr int kMaxData = 502;
constexpr int kHeaderSize = 26;
constexpr int kMaxRecord = 999;

void copyText(char* dst, size_t size, const char* text) {
    if (!dst || size == 0) return;
    const size_t n = std::min(std::strlen(text), size - 1);
    std::memcpy(dst, text, n);
    dst[n] = 0;
}

KorvallOwner ownerOf(int tengi) {
    for (const RequestConnection& c : state().requestConnections)
        if (c.tengi == tengi) return c.owner;
    return nullptr;
}

void box(const char* utf8Text, KorvallOwner owner) { messageBox(kTitle, ansi(utf8Text), owner); }

// "-1" and a zero byte, so Stada reads -1 and Skilakodi starts empty.
void failedHeader(char* svarhaus) {
    if (svarhaus) std::memcpy(svarhaus, "-1", 3);
}

void freeRequestBuffer() {
    state().requestBuffer.clear();
    state().requestBuffer.shrink_to_fit();
}

bool allocateRequestBuffer(size_t size) {
    freeRequestBuffer();
    try {
        state().requestBuffer.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ++state().requestBufferAllocations;
    return true;
}

// A frame field is three characters wide; "%03d" of anything outside -99..999 would be wider.
bool fitsField(int v) { return v >= -99 && v <= 999; }

// The C library's copy: inlined with a bounded size the compiler picks a string instruction that is
// slow for the short records of a list.
[[gnu::noinline]] void copyBytes(char* to, const unsigned char* from, size_t n) { std::memcpy(to, from, n); }

bool threeDigits(const char* d) {
    return std::all_of(d, d + 3, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int opnaFRimpl(KorvallOwner eigandi, const char* thjonusta, char* hallo, size_t halloSize, char* svar,
            size_t svarSize, char* stada, size_t stadaSize) {
    if (state().requestConnections.empty() && !allocateRequestBuffer(512)) {
        box("Minni búið", eigandi);
        copyText(stada, stadaSize, "-1");
        return 0;
    }
    const int tengi = opna(eigandi, hallo, halloSize, svar, svarSize, thjonusta);
    if (tengi <= 0) {
        copyText(stada, stadaSize, "-1");
        return 0;
    }
    copyText(stada, stadaSize, "0");
    state().requestConnections.push_back({tengi, eigandi});
    return tengi;
}

int beidniFRimpl(int tengi, int nr, const char* gogn, int lengd, int flagg, char* svarhaus) {
    // The frame carries the low 16 bits of each value, as signed numbers.
    const int nr16 = static_cast<int16_t>(nr);
    const int len16 = static_cast<int16_t>(lengd);
    const int flag16 = static_cast<int16_t>(flagg);
    const KorvallOwner owner = ownerOf(tengi);
    if (len16 > kMaxData || len16 < 0) {
        failedHeader(svarhaus);
        box("Fyrirspurn lengri en hámark", owner);
        return 0;
    }
    if (!fitsField(nr16) || !fitsField(flag16)) {
        setStatusText(format("Ógilt númer eða flagg fyrirspurnar: %d, %d", nr16, flag16));
        failedHeader(svarhaus);
        return 0;
    }
    if (!allocateRequestBuffer(static_cast<size_t>(len16) + 10)) {
        failedHeader(svarhaus);
        box("Fyrirspurn lengri en hámark", owner);
        return 0;
    }
    auto& frame = state().requestBuffer;
    std::snprintf(reinterpret_cast<char*>(frame.data()), frame.size(), "%03d%03d%03d", nr16, len16, flag16);
    if (len16 > 0 && gogn) std::memcpy(frame.data() + 9, gogn, static_cast<size_t>(len16));
    const int size = len16 + 9;
    if (skrifa(tengi, reinterpret_cast<char*>(frame.data()), size) != size) {
        failedHeader(svarhaus);
        return 0;
    }
    const int got = lesa(tengi, svarhaus, kHeaderSize);
    if (got != kHeaderSize) {
        failedHeader(svarhaus);
        box("Tókst ekki að lesa svar", owner);
    }
    return got;
}

namespace {

// The record read through the transport: its length digits, then its body.
[[gnu::noinline]] int readRecord(int tengi, char* faersla, size_t faerslaSize) {
    const KorvallOwner owner = ownerOf(tengi);
    char digits[4] = {};
    if (lesa(tengi, digits, 3) != 3) {
        box("Tókst ekki að lesa lengd", owner);
        return -1;
    }
    // A sign, blanks or letters would make a negative or unbounded length. The rest of this reply
    // cannot be framed any more: dropped, so that the next request does not take it for its header.
    if (!threeDigits(digits)) {
        fleygjaSvari(tengi);
        setStatusText(ansi("Tókst ekki að lesa lengd"));
        box("Tókst ekki að lesa lengd", owner);
        return -1;
    }
    const int n = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
    if (n > 0) {
        // Read whole so the link stays in step, then hand out what fits the caller's buffer.
        char body[kMaxRecord];
        const int got = lesa(tengi, body, n);
        if (faersla) std::memcpy(faersla, body, std::min(static_cast<size_t>(n), faerslaSize));
        if (got != n) {
            box("Fékk ekki færslu", owner);
            if (faersla) std::memcpy(faersla, "&&&", std::min<size_t>(3, faerslaSize));
            return -1;
        }
    }
    return faersla && faerslaSize > 0 && faersla[0] == '&' ? 100 : 0;
}

}  // namespace

int lesaFRimpl(int tengi, char* faersla, size_t faerslaSize) {
    // A long reply arrives in few receives and its records are then read from the buffer: a record
    // held whole there is handed out at once, with what the two reads would leave.
    if (const int i = finnaTengingu(tengi); i >= 0) {
        Tengirauf& slot = state().slots[size_t(i)];
        const int held = slot.fill - slot.readPos;
        const unsigned char* at = slot.buffer.data() + slot.readPos;
        if (held >= 3) {
            const unsigned d0 = at[0] - unsigned('0'), d1 = at[1] - unsigned('0'), d2 = at[2] - unsigned('0');
            const int n = int(d0 * 100 + d1 * 10 + d2);
            if (d0 < 10 && d1 < 10 && d2 < 10 && held >= 3 + n) {
                slot.readPos += 3 + n;
                if (!faersla || faerslaSize == 0) return 0;
                if (n > 0) copyBytes(faersla, at + 3, std::min(static_cast<size_t>(n), faerslaSize));
                return faersla[0] == '&' ? 100 : 0;
            }
        }
    }
    return readRecord(tengi, faersla, faerslaSize);
}

int lokaFRimpl(int tengi, char* stada, size_t stadaSize) {
    const int result = loka(tengi);
    char text[8];
    std::snprintf(text, sizeof text, "%02d", result != 0 ? -1 : 0);
    copyText(stada, stadaSize, text);
    auto& list = state().requestConnections;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [tengi](const RequestConnection& c) { return c.tengi == tengi; });
    if (it != list.end()) list.erase(it);
    if (list.empty()) freeRequestBuffer();
    return result;
}

int bodFRimpl(char* texti, size_t textiSize) {
    copyText(texti, textiSize, state().statusText.c_str());
    return state().statusCode;
}

}  // namespace korvall

extern "C" {

KORVALL_API int tengiBod(char* texti) { return korvall::bodFRimpl(texti, 256); }

KORVALL_API int opnaFR(KorvallOwner eigandi, const char* thjonusta, char* hallo, char* svar, char* stada) {
    return korvall::opnaFRimpl(eigandi, thjonusta, hallo, 18, svar, 10, stada, 3);
}

KORVALL_API int beidniFR(int tengi, int nr, const char* gogn, int lengd, int flagg, char* svarhaus) {
    return korvall::beidniFRimpl(tengi, nr, gogn, lengd, flagg, svarhaus);
}

KORVALL_API int lesaFR(int tengi, char* faersla) { return korvall::lesaFRimpl(tengi, faersla, 256); }

KORVALL_API int lokaFR(int tengi, char* stada) { return korvall::lokaFRimpl(tengi, stada, 3); }

KORVALL_API int bodFR(char* texti) { return korvall::bodFRimpl(texti, 256); }

KORVALL_API int opnaFRn(KorvallOwner eigandi, const char* thjonusta, char* hallo, size_t halloSize,
                        char* svar, size_t svarSize, char* stada, size_t stadaSize) {
    return korvall::opnaFRimpl(eigandi, thjonusta, hallo, halloSize, svar, svarSize, stada, stadaSize);
}

KORVALL_API int lesaFRn(int tengi, char* faersla, size_t faerslaSize) {
    return korvall::lesaFRimpl(tengi, faersla, faerslaSize);
}

KORVALL_API int lokaFRn(int tengi, char* stada, size_t stadaSize) {
    return korvall::lokaFRimpl(tengi, stada, stadaSize);
}

KORVALL_API int bodFRn(char* texti, size_t textiSize) { return korvall::bodFRimpl(texti, textiSize); }

}
