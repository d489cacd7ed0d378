#pragma once
// Transport internals shared by the request functions and the key agreement.
#include <cstddef>

#include "korvall32.h"

namespace korvall {

// Sends the strlen(texti) bytes of texti (enciphered when the link is) and waits until at least 3
// bytes of answer are there or the time-out passes. The answer (at most 255 bytes, cut to
// svarSize - 1 and zero-terminated, the rest drained) or "105" when nothing came lands in svar.
void sendaOgBida(int tengi, const char* texti, char* svar, size_t svarSize, KorvallOwner eigandi);

}  // namespace korvall
