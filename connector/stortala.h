#pragma once
// Fixed-size unsigned integers for the key agreement: 640-bit values, arithmetic modulo 2^640.
// No allocation, no dynamic size; a modulus for veldiMod has at most 320 bits so that the
// product of two residues still fits before it is reduced.
#include <cstdint>
#include <string>

namespace korvall {

inline constexpr int kValueWord = 20;      // words 0-19: byte-form scratch, 20-39: the value
inline constexpr int kValueWords = 20;
inline constexpr int kValueBits = 640;
inline constexpr int kByteFormSize = 80;

struct Stortala {
    uint32_t w[40] = {};
};

// The library constants 0, 1, 2 and the group modulus; built once, read-only afterwards.
const Stortala& bigZero();
const Stortala& bigOne();
const Stortala& bigTwo();
const Stortala& groupModulus();

Stortala& nyStortala(Stortala& a);                     // makes sure the constants exist
Stortala& setjaLitlaTolu(Stortala& a, uint32_t v);
Stortala& smidaHopfasta(Stortala& p);                 // the group modulus, built from its words

Stortala summa(const Stortala& a, const Stortala& b);
void baetaVid(Stortala& a, const Stortala& b);
void haekka(Stortala& a);
Stortala mismunur(const Stortala& a, const Stortala& b);
void dragaFra(Stortala& a, const Stortala& b);

int minniEn(const Stortala& a, const Stortala& b);
int staerriEn(const Stortala& a, const Stortala& b);
int minniEdaJafnt(const Stortala& a, const Stortala& b);
int jafnt(const Stortala& a, const Stortala& b);
int ojafnt(const Stortala& a, const Stortala& b);

Stortala bitaOg(const Stortala& a, const Stortala& b);
void hlidraHaegri(Stortala& a, int k);
void hlidraVinstri(Stortala& a, int k);

Stortala margfalda(const Stortala& a, const Stortala& b);
// A divisor of 0 gives quotient 0 and the dividend as remainder.
Stortala deila(const Stortala& dividend, const Stortala& divisor, Stortala* remainder = nullptr);
Stortala kvoti(const Stortala& a, const Stortala& b);
Stortala afgangur(const Stortala& a, const Stortala& b);
Stortala veldiMod(const Stortala& base, const Stortala& exponent, const Stortala& modulus);

uint32_t lagOrd(const Stortala& a);
// Writes the byte form into a's scratch words and returns its 80 bytes: value words from the
// least significant up, each word most significant byte first.
const unsigned char* baetaform(Stortala& a);
int baetalengd(Stortala& a);                          // position of the last non-zero byte, or 0

std::string tilTugatexta(const Stortala& a);
Stortala& fraTugatexta(Stortala& a, const char* texti);

bool isZero(const Stortala& a);
void wipe(Stortala& a);                               // explicit_bzero, for secret values

}  // namespace korvall
