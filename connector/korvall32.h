#pragma once
/* The connector's exports. Plain C, callable through dlsym by name. All texts are
   Windows-1252 bytes in caller-owned buffers; the library keeps no pointer to them. */
#include <stddef.h>

#if defined(__GNUC__)
#define KORVALL_API __attribute__((visibility("default")))
#else
#define KORVALL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Owner windows are opaque to the library: it only hands them back to the message-box callback. */
typedef void* KorvallOwner;

/* Shows one of the library's message boxes (OK button, modal). Without a callback the text
   goes to standard error. */
typedef void (*KorvallMessageBoxFn)(const char* title, const char* text, KorvallOwner owner);
KORVALL_API void korvallSetMessageBox(KorvallMessageBoxFn fn);

/* Status */
KORVALL_API int tengiTeg(void);
KORVALL_API int tengiBod(char* texti);                 /* texti: at least 256 bytes */

/* Transport */
KORVALL_API int tengiOpna(KorvallOwner eigandi, char* hallo, char* svar, const char* thjonusta);
KORVALL_API int tengiLesa(int tengi, char* gogn, int n);
KORVALL_API int tengiSkrifa(int tengi, char* gogn, int n);
KORVALL_API int tengiLoka(int tengi);

/* Request functions. The plain forms assume the sizes the client always passes:
   hallo 18, svar 10, stada 3, record 256, status text 256. */
KORVALL_API int opnaFR(KorvallOwner eigandi, const char* thjonusta, char* hallo, char* svar, char* stada);
KORVALL_API int beidniFR(int tengi, int nr, const char* gogn, int lengd, int flagg, char* svarhaus);
KORVALL_API int lesaFR(int tengi, char* faersla);
KORVALL_API int lokaFR(int tengi, char* stada);
KORVALL_API int bodFR(char* texti);

/* Size-checked forms: a record or answer longer than its buffer is cut to it (no terminator
   when a record fills the buffer; the hello answer is cut to svarSize - 1 and always
   terminated) and the rest is drained from the link. */
KORVALL_API int opnaFRn(KorvallOwner eigandi, const char* thjonusta, char* hallo, size_t halloSize,
                        char* svar, size_t svarSize, char* stada, size_t stadaSize);
KORVALL_API int lesaFRn(int tengi, char* faersla, size_t faerslaSize);
KORVALL_API int lokaFRn(int tengi, char* stada, size_t stadaSize);
KORVALL_API int bodFRn(char* texti, size_t textiSize);

/* Test seam: bytes that arrived on the connection (or wait on its socket) and were not handed
   out yet; -1 when the handle is not open. The test fixtures fail a test on any unread byte. */
KORVALL_API int korvallUnread(int tengi);

#ifdef __cplusplus
}
#endif
