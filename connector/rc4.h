#pragma once
// The link's stream cipher and the key material drawn from the agreed value.
#include <cstdint>

#include "stortala.h"

namespace korvall {

struct Rc4State {
    unsigned char S[256] = {};
    unsigned char i = 0;
    unsigned char j = 0;
};

inline constexpr int kKeyMaterialSize = 256;

void rc4Lykilrod(const unsigned char* lykill, int lengd, Rc4State& state);   // indices reset to 0
void rc4Sending(unsigned char* gogn, int n, Rc4State& state);                // xor in place

// Fills the 256 bytes with the first n bytes of s's byte form repeated, n being the position of
// its last non-zero byte (that byte itself is left out; the server counts the same way). Returns
// n; 0 means there is no material and nothing was written.
int buildKeyMaterial(const Stortala& s, unsigned char (&efni)[kKeyMaterialSize]);

// Keys both states alike from s. False when s gives no key material.
bool stillaRc4Lykla(const Stortala& s, int lykillengd, Rc4State& ut, Rc4State& inn);

void wipe(Rc4State& state);

}  // namespace korvall
