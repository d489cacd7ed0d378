#pragma once
// Transport internals shared by the request functions and the key agreement.
#include <netinet/in.h>

#include <cstddef>

#include "korvall32.h"

namespace korvall {

// Sends the strlen(texti) bytes of texti (enciphered when the link is) and waits until at least 3
// bytes of answer are there or the time-out passes. The answer (at most 255 bytes, cut to
// svarSize - 1 and zero-terminated, the rest drained) or "105" when nothing came lands in svar.
void sendaOgBida(int tengi, const char* texti, char* svar, size_t svarSize, KorvallOwner eigandi);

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
