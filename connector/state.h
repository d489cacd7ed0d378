#pragma once
// The one set of state the whole library shares: connection table, library-wide settings, last
// status, the request buffer and the request-connection list. Single-threaded by contract.
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "korvall32.h"

namespace korvall {

constexpr int kMaxTengingar = 10;
constexpr size_t kMaxStatusText = 255;
// An answer whose end cannot be told from its bytes (the hello answer) is whole once nothing more
// came for this long; the server writes it in one piece, so this only bridges split segments.
constexpr int kQuietIntervalMs = 2;

struct Tengirauf {
    int socket = 0;                      // 0 marks a free slot
    KorvallOwner owner = nullptr;
    int fill = 0;                        // bytes held in the buffer
    int readPos = 0;                     // bytes already handed out
    std::vector<unsigned char> buffer;   // capacity = buffer.size(); grows, never shrinks
};

struct RequestConnection {
    int tengi = 0;
    KorvallOwner owner = nullptr;
};

struct LibraryState {
    std::array<Tengirauf, kMaxTengingar> slots{};
    int occupied = 0;
    int openCount = 0;                   // sockets counted as open, at most kMaxTengingar

    // Library-wide values of the last open's settings.
    int timeoutMs = 60000;
    int packetSize = 2048;
    bool trumpet = false;
    int quietMs = kQuietIntervalMs;

    int statusCode = 0;
    std::string statusText;              // Windows-1252, at most kMaxStatusText bytes

    KorvallMessageBoxFn messageBox = nullptr;

    std::vector<unsigned char> requestBuffer;   // empty = not allocated
    std::vector<RequestConnection> requestConnections;
    int lastSlot = 0;                    // the slot found last: every record of a reply asks for it

    // Observations for the tests.
    long receiveCalls = 0;               // recv() calls on any socket
    long timedOutWaits = 0;              // waits that ended because the time-out passed
    int requestedRcvBuf = 0;             // last SO_RCVBUF / SO_SNDBUF asked for
    int requestedSndBuf = 0;
    long requestBufferAllocations = 0;
};

// Inline: every record read asks for it.
inline LibraryState& state() {
    static LibraryState s;
    return s;
}
// Closes every socket the table holds and starts over as at load (the message-box callback stays).
void resetState();

// Status line of the library.
void setStatus(int code, const std::string& text);
void setStatusText(const std::string& text);
// Windows Sockets number standing for errno after the named call failed.
int wsaNumber(const char* kall, int err);
// The status for a failed call: code and text from the error table; returns the number.
int villuTexti(const char* kall, int err);

// Windows-1252 bytes of a UTF-8 literal.
std::string ansi(const char* utf8);
// printf into a Windows-1252 text cut to the status length; the format is UTF-8.
std::string format(const char* utf8Format, ...) __attribute__((format(printf, 1, 2)));

// One of the library's message boxes (texts UTF-8 here, Windows-1252 for the callback).
void messageBox(const char* title, const std::string& ansiText, KorvallOwner owner);

// Connection table.
void prepareTable();
int skraTengingu(int socket, KorvallOwner owner);
int finnaTenginguLeit(int socket);
// The slot of the socket, or -1. A socket is in one slot at most, so the test alone tells whether the
// remembered slot still holds it.
inline int finnaTengingu(int socket) {
    LibraryState& st = state();
    if (socket != 0 && st.slots[size_t(st.lastSlot)].socket == socket) return st.lastSlot;
    return finnaTenginguLeit(socket);
}
int afskraTengingu(int socket);

}  // namespace korvall
