/*
 * Holds the operations on the library-wide state: the last status, the message-box callback and
 * the table of open connections. A failed system call goes through villuTexti, which turns errno
 * into a Windows Sockets number, picks its text and stores both as the status. Texts are kept as
 * Windows-1252, so the UTF-8 literals of the source pass through ansi or format first. In the
 * table a socket value of 0 marks a free slot, and occupied counts the others, so registering and
 * unregistering must change both together.
 */
#include "state.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cp1252.h"

namespace korvall {
namespace {

// Each text is a format string that takes the call's name and then the number, in that order;
// villuTexti passes just these two arguments.
struct ErrorLine {
    int number;
    const char* text;
};

// Texts for the Windows Sockets numbers the status line knows.
const ErrorLine kErrorLines[] = {
    {10004, "%s: Villa %d, hætt við með WSACancelBlockingCall"},
    {10014, "%s: Villa %d, röng lýsing á sambandi"},
    {10039, "%s: Villa %d, röng lýsing á sambandi"},
    {10022, "%s: Villa %d, viðföng ekki í lagi"},
    {10024, "%s: Villa %d, öll tengi upptekin"},
    {10035, "%s: Villa %d, tengi \"non-blocked\" og ekki hægt að tengjast"},
    {10036, "%s: Villa %d, \"blocking\" í gangi"},
    {10038, "%s: Villa %d, tengi ekki \"socket\""},
    {10041, "%s: Villa %d, rangt \"protocol\" notað"},
    {10043, "%s: Villa %d, rangt \"protocol\" notað"},
    {10044, "%s: Villa %d, \"adress family\" ekki nothæf"},
    {10047, "%s: Villa %d, \"adress family\" ekki nothæf"},
    {10048, "%s: Villa %d, \"address\" þegar í notkun"},
    {10049, "%s: Villa %d, rangt \"address\" notað"},
    {10050, "%s: Villa %d, netið er ekki í gangi"},
    {10051, "%s: Villa %d, netið er ekki í gangi"},
    {10055, "%s: Villa %d, vantar minni, of mörg forrit í gangi"},
    {10056, "%s: Villa %d, tengi þegar í notkun"},
    {10060, "%s: Villa %d, tókst ekki að tengjast(timed out)"},
    {10061, "%s: Villa %d, tengingu hafnað"},
    {10091, "%s: Villa %d, net ekki í gangi"},
    {10092, "%s: Villa %d, röng útgáfa "},
    {10093, "%s: Villa %d, WSAStartup ekki í gangi"},
};
constexpr const char* kUnknownError = "%s: Villa %d, óskilgreind";

struct ErrnoNumber {
    int err;
    int number;
};

// EWOULDBLOCK and EAGAIN are the same value on Linux, and both rows give 10035, so it does not
// matter which matches first. EALREADY maps to 10037, which has no line above and therefore gets
// kUnknownError.
const ErrnoNumber kErrnoNumbers[] = {
    {EINTR, 10004},        {EFAULT, 10014},          {EINVAL, 10022},       {EMFILE, 10024},
    {EWOULDBLOCK, 10035},  {EAGAIN, 10035},          {EALREADY, 10037},     {ENOTSOCK, 10038},
    {EDESTADDRREQ, 10039}, {EPROTOTYPE, 10041},      {EPROTONOSUPPORT, 10043},
    {ESOCKTNOSUPPORT, 10044}, {EAFNOSUPPORT, 10047}, {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049},
    {ENETDOWN, 10050},     {ENETUNREACH, 10051},     {ENOBUFS, 10055},      {EISCONN, 10056},
    {ETIMEDOUT, 10060},    {ECONNREFUSED, 10061},
};

std::string cut(std::string s) {
    if (s.size() > kMaxStatusText) s.resize(kMaxStatusText);
    return s;
}

}  // namespace


// Sockets are closed before the assignment below discards their numbers. The callback is carried
// over because it belongs to the caller's setup, not to a connection.
void resetState() {
    LibraryState& s = state();
    for (const Tengirauf& slot : s.slots)
        if (slot.socket > 0) close(slot.socket);
    const KorvallMessageBoxFn box = s.messageBox;
    s = LibraryState{};
    s.messageBox = box;
}

void setStatus(int code, const std::string& text) {
    state().statusCode = code;
    state().statusText = cut(text);
}

// Leaves statusCode as it was; use setStatus when the number must change with the text.
void setStatusText(const std::string& text) { state().statusText = cut(text); }

int wsaNumber(const char* kall, int err) {
    // A connect under way reads "would block"; elsewhere it is a blocking call in progress.
    if (err == EINPROGRESS) return std::strcmp(kall, "connect") == 0 ? 10035 : 10036;
    for (const ErrnoNumber& e : kErrnoNumbers)
        if (e.err == err) return e.number;
    // An errno without a row is passed on unchanged.
    return err;
}

// For "connect" and ECONNREFUSED the number is 10061 and the status reads "connect: Villa 10061,
// tengingu hafnað". The same number becomes the status code and the return value.
int villuTexti(const char* kall, int err) {
    const int number = wsaNumber(kall, err);
    const char* line = kUnknownError;
    for (const ErrorLine& e : kErrorLines)
        if (e.number == number) line = e.text;
    setStatus(number, format(line, kall, number));
    return number;
}

std::string ansi(const char* utf8) { return cp1252::fromUtf8(utf8); }

// Only the format string is converted, so text arguments must already be Windows-1252. The result
// is cut to kMaxStatusText bytes by vsnprintf, which keeps one byte of out for the terminator.
std::string format(const char* utf8Format, ...) {
    const std::string fmt = ansi(utf8Format);
    char out[kMaxStatusText + 1];
    va_list args;
    va_start(args, utf8Format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(out, sizeof out, fmt.c_str(), args);
#pragma GCC diagnostic pop
    va_end(args);
    return out;
}

// The title comes in as UTF-8 but the text must already be Windows-1252. The callback gets both as
// Windows-1252; standard error gets both as UTF-8.
void messageBox(const char* title, const std::string& ansiText, KorvallOwner owner) {
    const std::string ansiTitle = ansi(title);
    if (state().messageBox) {
        state().messageBox(ansiTitle.c_str(), ansiText.c_str(), owner);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", cp1252::toUtf8(ansiTitle).c_str(),
                 cp1252::toUtf8(ansiText).c_str());
}

// Marks every slot free without closing any socket; resetState is the one that closes them.
void prepareTable() {
    LibraryState& s = state();
    for (Tengirauf& slot : s.slots) {
        slot.socket = 0;
        slot.owner = nullptr;
        slot.fill = 0;
        slot.readPos = 0;
        slot.buffer.assign(12, 0);
    }
    s.occupied = 0;
}

// Takes the lowest free slot and returns its index, or -1 when the table is full. The buffer, fill
// and readPos are not touched here, so they must have been prepared separately.
int skraTengingu(int socket, KorvallOwner owner) {
    LibraryState& s = state();
    for (int i = 0; i < kMaxTengingar; ++i) {
        if (s.slots[i].socket == 0) {
            s.slots[i].socket = socket;
            s.slots[i].owner = owner;
            ++s.occupied;
            return i;
        }
    }
    return -1;
}

int finnaTenginguLeit(int socket) {
    // Zero marks a free slot, so looking it up would return an unused one as a match.
    if (socket == 0) return -1;
    LibraryState& st = state();
    for (int i = 0; i < kMaxTengingar; ++i)
        if (st.slots[size_t(i)].socket == socket) return st.lastSlot = i;
    return -1;
}

// Frees the slot but does not close the socket. An unknown socket returns before the count is
// touched, so occupied drops only when a slot is released.
int afskraTengingu(int socket) {
    const int i = finnaTengingu(socket);
    if (i < 0) return -1;
    Tengirauf& slot = state().slots[i];
    slot.socket = 0;
    slot.owner = nullptr;
    slot.fill = 0;
    slot.readPos = 0;
    slot.buffer.clear();
    // clear alone keeps the capacity; this asks for the memory to be given back as well.
    slot.buffer.shrink_to_fit();
    --state().occupied;
    return 0;
}

}  // namespace korvall

extern "C" {

// Passing null brings back the output to standard error.
KORVALL_API void korvallSetMessageBox(KorvallMessageBoxFn fn) { korvall::state().messageBox = fn; }

KORVALL_API int tengiTeg(void) { return 0; }

}
