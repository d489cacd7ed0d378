/*
 * Loads the connector library on first use and wraps its C functions so that the rest of the
 * client sees only Qt strings and Svarhaus records. Each wrapper gets the bound entry points,
 * copies its input into zero-filled Windows-1252 buffers, makes the call and converts the buffers
 * back. Sending, reading and closing are also reported to openreply, in an order that must be kept
 * around the library calls. The entry table is kept once loading succeeds, while a failed load
 * raises and is tried again at the next call.
 */
#include "korvall.h"

#include "korvallunread.h"
#include "openreply.h"

#include "cp1252string.h"
#include "korvall32.h"
#include "messageservice.h"
#include "vberror.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <dlfcn.h>

#include <algorithm>

namespace core {
namespace {

// The pointer types are taken from the declarations in korvall32.h, so a signature changed there
// changes here too. dlsym itself checks only the name.
struct Entries {
    decltype(&::opnaFRn) opnaFRn = nullptr;
    decltype(&::beidniFR) beidniFR = nullptr;
    decltype(&::lesaFRn) lesaFRn = nullptr;
    decltype(&::lokaFRn) lokaFRn = nullptr;
    decltype(&::bodFRn) bodFRn = nullptr;
    decltype(&::korvallSetMessageBox) setMessageBox = nullptr;
    decltype(&::korvallUnread) unread = nullptr;
};

QString g_loadedPath;
std::function<void(const QString&)> g_libraryBoxObserver;

// The library's boxes go to the system's plain box; nothing may unwind through the library's frames.
void showLibraryBox(const char* title, const char* text, KorvallOwner) {
    try {
        // The observer gets the text before the box is shown; if it throws, the box is skipped.
        if (g_libraryBoxObserver) g_libraryBoxObserver(adapters::fromCp1252(text));
        adapters::messages().msgBox(adapters::fromCp1252(text), 0, adapters::fromCp1252(title));
    } catch (...) {
    }
}

void* openLibrary() {
    // Next to the program first, as the library it was shipped with; then the library path.
    const QString besideProgram =
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2) + u'/' +
        QString::fromLatin1(kKorvallLibrary);
    // RTLD_NOW resolves the library's function symbols at once, so a missing one fails here and
    // not in the middle of a request. RTLD_LOCAL keeps its names out of the lookup for libraries
    // loaded later.
    if (void* h = dlopen(QFile::encodeName(besideProgram).constData(), RTLD_NOW | RTLD_LOCAL)) {
        g_loadedPath = besideProgram;
        return h;
    }
    // A name without a slash makes dlopen search the system's library path.
    if (void* h = dlopen(kKorvallLibrary, RTLD_NOW | RTLD_LOCAL)) {
        g_loadedPath = QString::fromLatin1(kKorvallLibrary);
        return h;
    }
    return nullptr;
}

template <class F>
bool bind(void* handle, const char* name, F& entry) {
    // dlsym gives null for a name it does not find; the result lets the caller stop at the first
    // missing entry.
    entry = reinterpret_cast<F>(dlsym(handle, name));
    return entry != nullptr;
}

const Entries& entries() {
    static Entries loaded;
    static bool ready = false;
    // ready is set only after every entry is bound, so this shortcut never returns a partly filled
    // table.
    if (ready) return loaded;
    void* handle = openLibrary();
    if (!handle) vb::raise(vb::FileNotFound, vb::errorText(vb::FileNotFound) + QStringLiteral(": %1").arg(QString::fromLatin1(kKorvallLibrary)));
    // Binding goes into a local copy, and loaded is assigned only when the whole set is there.
    Entries e;
    const bool all = bind(handle, "opnaFRn", e.opnaFRn) && bind(handle, "beidniFR", e.beidniFR) &&
                     bind(handle, "lesaFRn", e.lesaFRn) && bind(handle, "lokaFRn", e.lokaFRn) &&
                     bind(handle, "bodFRn", e.bodFRn) && bind(handle, "korvallSetMessageBox", e.setMessageBox) &&
                     bind(handle, "korvallUnread", e.unread);
    if (!all) {
        dlclose(handle);
        // openLibrary has already noted the path; it is cleared so that loadedKorvallPath does not
        // name a library that was closed again.
        g_loadedPath.clear();
        vb::raise(vb::FileNotFound, vb::errorText(vb::FileNotFound) + QStringLiteral(": %1").arg(QString::fromLatin1(kKorvallLibrary)));
    }
    // Installed before any wrapper can make its first call, so the library's boxes go through
    // showLibraryBox from the start. The handle is deliberately left open, since the stored
    // pointers are valid only while the library stays loaded.
    e.setMessageBox(&showLibraryBox);
    loaded = e;
    ready = true;
    return loaded;
}

// Takes the text up to the first zero byte, or the whole buffer when it holds none.
QString textBefore0(const QByteArray& buffer) {
    const qsizetype zero = buffer.indexOf('\0');
    return adapters::fromCp1252(zero < 0 ? buffer : buffer.left(zero));
}

}  // namespace

int opnaFR(QWidget* owner, const QString& service, QString& hello, QString& answer, Svarhaus& status) {
    const Entries& e = entries();
    const QByteArray serviceBytes = adapters::toCp1252(service);
    QByteArray helloBuffer(18, '\0');
    // At most 17 bytes go into the 18-byte buffer, so the text always ends in a zero. A hello of
    // 20 characters is cut to 17, and the caller's string is replaced by what the buffer holds
    // after the call.
    const QByteArray helloBytes = adapters::toCp1252(hello).left(17);
    std::copy(helloBytes.begin(), helloBytes.end(), helloBuffer.begin());
    QByteArray answerBuffer(10, '\0');
    // One byte more than the size the library is told, so a zero follows even a completely filled
    // record.
    QByteArray statusBuffer(Svarhaus::kSize + 1, '\0');
    const int tengi = e.opnaFRn(static_cast<KorvallOwner>(owner), serviceBytes.constData(), helloBuffer.data(),
                                size_t(helloBuffer.size()), answerBuffer.data(), size_t(answerBuffer.size()),
                                statusBuffer.data(), size_t(Svarhaus::kSize));
    hello = textBefore0(helloBuffer);
    answer = textBefore0(answerBuffer);
    status = Svarhaus::fromBytes(statusBuffer);
    return tengi;
}

int beidniFR(int tengi, int nr, const QString& text, int flag, Svarhaus& header) {
    const Entries& e = entries();
    // Converted into a variable of its own because the library gets a pointer into it, and its
    // size is the length in bytes that goes with the request.
    const QByteArray data = adapters::toCp1252(text);
    // A fresh record each time: what a failed exchange leaves must not mix with the last header.
    QByteArray headerBuffer(Svarhaus::kSize + 1, '\0');
    // openreply hears of the request before it goes out and of the outcome only after the header
    // has been read, since answered needs both the return code and the header.
    openreply::sending(tengi, nr);
    const int r = e.beidniFR(tengi, nr, data.constData(), int(data.size()), flag, headerBuffer.data());
    header = Svarhaus::fromBytes(headerBuffer);
    openreply::answered(r, header);
    return r;
}

int lesaFR(int tengi, QString& record, int size) {
    const Entries& e = entries();
    // One buffer for every record of a reply, zero-filled for each as the connector wants it.
    static QByteArray buffer;
    // fill also resizes: a size of 80 still gives 256 bytes, 1200 gives 1200. The buffer is shared
    // by all calls, so the text is copied out before the next record overwrites it and calls must
    // not overlap.
    buffer.fill('\0', std::max(size, 256));
    const int r = e.lesaFRn(tengi, buffer.data(), size_t(buffer.size()));
    record = textBefore0(buffer);
    openreply::recordRead(tengi, r);
    return r;
}

int lokaFR(int tengi, Svarhaus& status) {
    const Entries& e = entries();
    QByteArray statusBuffer(Svarhaus::kSize + 1, '\0');
    // Reported before the library call and whatever its result, so openreply counts the connection
    // as closed even when closing fails.
    openreply::closed(tengi);
    const int r = e.lokaFRn(tengi, statusBuffer.data(), size_t(Svarhaus::kSize));
    status = Svarhaus::fromBytes(statusBuffer);
    return r;
}

int bodFR(QString& text) {
    const Entries& e = entries();
    QByteArray buffer(256, '\0');
    const int code = e.bodFRn(buffer.data(), size_t(buffer.size()));
    text = textBefore0(buffer);
    return code;
}

// Measured after conversion, which makes it comparable with kMaxRequestBytes: "það" counts as 3
// bytes here, though it takes 5 in UTF-8.
int boundaryLength(const QString& text) { return int(adapters::toCp1252(text).size()); }

QString boundaryText(const QString& text) { return adapters::fromCp1252(adapters::toCp1252(text)); }

QString loadedKorvallPath() { return g_loadedPath; }

namespace testseam {

// Goes through entries() like the wrappers, so it loads the library if nothing has yet and raises
// if that fails.
int korvallUnread(int tengi) { return entries().unread(tengi); }

// Replaces the earlier observer; an empty function turns observing off, as showLibraryBox tests
// for one before calling it.
void observeLibraryBoxes(std::function<void(const QString& text)> observer) {
    g_libraryBoxObserver = std::move(observer);
}

}  // namespace testseam

}  // namespace core
