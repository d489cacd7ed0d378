#pragma once
// Transport internals shared by the request functions and the key agreement.
#include <netinet/in.h>

#include <cstddef>

#include "korvall32.h"

namespace korvall {

// Tells whether an answer of k bytes is known to be whole, so that the wait can end at once.
using HeiltSvar = bool (*)(const unsigned char* svar, int k);

// Sends the strlen(texti) bytes of texti (enciphered when the link is) and waits until at least 3
// bytes of answer are there or the time-out passes; then until heilt says the answer is whole or,
// where it cannot say (nullptr, or not yet), until the quiet interval passes with nothing more.
// The answer (at most 255 bytes, cut to svarSize - 1 and zero-terminated) lands in svar, or "105"
// when nothing came. Returns the number of answer bytes received: 0 when nothing came or the send
// failed (the status says which).
int sendaOgBida(int tengi, const char* texti, char* svar, size_t svarSize, KorvallOwner eigandi,
                HeiltSvar heilt = nullptr);

// Drops what is left of a reply that cannot be read on: the bytes the connection holds and what
// arrives until the quiet interval passes with nothing more, so the next request reads its own.
void fleygjaSvari(int tengi);

// The open of the transport with the caller's buffer sizes; the socket number or 0.
int opna(KorvallOwner eigandi, char* hallo, size_t halloSize, char* svar, size_t svarSize,
         const char* thjonusta);

// tengiLesa, tengiSkrifa and tengiLoka.
int lesa(int tengi, char* gogn, int n);
int skrifa(int tengi, char* gogn, int n);
int loka(int tengi);

// Server address and port: 1 resolved, 0 when the server name is not found.
int finnaMidlara(const char* server, sockaddr_in* addr, int port, const char* thjonusta);

// Bytes of the connection not handed out yet (buffered or waiting on the socket); -1 when not open.
int unread(int tengi);

}  // namespace korvall
