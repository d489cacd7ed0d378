#pragma once
// The client's one binding to the connector library korvall32, loaded by name at the first call: the
// five request functions with Qt texts (Windows-1252 at the boundary, converted here). Callers pause the
// idle timer around each call (IdleTimerPause) and use the session's handle and header.
// A missing library or entry point raises run-time error 53.
#include "svarhaus.h"

#include <QString>

class QWidget;

namespace core {

// Opens a connection for requests; the handle, or 0. `hello` may be rewritten by the library, `answer`
// receives its answer to the hello (at most 9 characters) and `status` "0" or "-1" in Stada.
int opnaFR(QWidget* owner, const QString& service, QString& hello, QString& answer, Svarhaus& status);

// Sends one request whose data are the Windows-1252 bytes of `text` and reads the reply header into
// `header`: 26 when the frame went out and the whole header came back, else 0 (header "-1").
int beidniFR(int tengi, int nr, const QString& text, int flag, Svarhaus& header);

// Reads one reply record into a zero-filled buffer of max(size, 256) bytes; the record is the text before
// its first zero byte, cut to the buffer. 0 a record, 100 it begins with "&", -1 failure.
int lesaFR(int tengi, QString& record, int size = 256);

// Closes the connection; status gets "00" or "-1" in Stada.
int lokaFR(int tengi, Svarhaus& status);

// The library's last status text (at most 255 characters) and its status code.
int bodFR(QString& text);

// The request text's length at the boundary, in bytes.
int boundaryLength(const QString& text);
// The text as the link carries it: one character per Windows-1252 byte, each character the code page
// lacks one "?". Counting and cutting this text counts and cuts bytes.
QString boundaryText(const QString& text);

// Requests longer than this the library refuses without sending.
inline constexpr int kMaxRequestBytes = 502;

// The library file and where it was loaded from ("" before the first call).
inline constexpr const char* kKorvallLibrary = "libkorvall32.so";
QString loadedKorvallPath();

}  // namespace core
