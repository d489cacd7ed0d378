/*
 * Implements the RC4 stream cipher of the link and derives its key from the agreed big number.
 * stillaRc4Lykla expands the number into a 256-byte buffer with buildKeyMaterial and runs the key
 * schedule on it once for each direction. After that rc4Sending advances one state per direction.
 */
#include "rc4.h"

#include <string.h>

#include <utility>

namespace korvall {

void rc4Lykilrod(const unsigned char* lykill, int lengd, Rc4State& state) {
    for (int k = 0; k < 256; ++k)
        state.S[k] = static_cast<unsigned char>(k);
    unsigned char j = 0;
    for (int k = 0; k < 256; ++k) {
        j = static_cast<unsigned char>(j + state.S[k] + lykill[k % lengd]);
        std::swap(state.S[k], state.S[j]);
    }
    state.i = 0;
    state.j = 0;
}

void rc4Sending(unsigned char* gogn, int n, Rc4State& state) {
    // The indices are written back after the loop, so the next call continues the keystream: 10
    // bytes then 5 encipher exactly as 15 at once.
    unsigned char i = state.i;
    unsigned char j = state.j;
    for (int k = 0; k < n; ++k) {
        i = static_cast<unsigned char>(i + 1);
        j = static_cast<unsigned char>(j + state.S[i]);
        std::swap(state.S[i], state.S[j]);
        gogn[k] ^= state.S[static_cast<unsigned char>(state.S[i] + state.S[j])];
    }
    state.i = i;
    state.j = j;
}

int buildKeyMaterial(const Stortala& s, unsigned char (&efni)[kKeyMaterialSize]) {
    Stortala copy = s;
    const int n = baetalengd(copy);
    if (n > 0) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(copy.w);
        // With n = 3 the bytes repeat as 0, 1, 2, 0, 1, 2 and so on, and the last, k = 255, takes
        // byte 0.
        for (int k = 0; k < kKeyMaterialSize; ++k)
            efni[k] = bytes[k % n];
    }
    wipe(copy);
    return n;
}

bool stillaRc4Lykla(const Stortala& s, int lykillengd, Rc4State& ut, Rc4State& inn) {
    unsigned char efni[kKeyMaterialSize];
    // The length is tested first: rc4Lykilrod takes k % lengd, so zero would divide by zero. A
    // zero return leaves efni unwritten, so nothing may be keyed from it.
    if (lykillengd <= 0 || lykillengd > kKeyMaterialSize || buildKeyMaterial(s, efni) == 0) {
        explicit_bzero(efni, sizeof efni);
        return false;
    }
    rc4Lykilrod(efni, lykillengd, ut);
    rc4Lykilrod(efni, lykillengd, inn);
    explicit_bzero(efni, sizeof efni);
    return true;
}

void wipe(Rc4State& state) { explicit_bzero(&state, sizeof state); }

}  // namespace korvall
