#include "stortala.h"

#include <string.h>

namespace korvall {

namespace {

uint32_t* val(Stortala& a) { return a.w + kValueWord; }
const uint32_t* val(const Stortala& a) { return a.w + kValueWord; }

// Values derived from the private exponent pass through the temporaries of the arithmetic.
struct WipeOnExit {
    Stortala& a;
    ~WipeOnExit() { wipe(a); }
};

int compare(const Stortala& a, const Stortala& b) {
    const uint32_t* x = val(a);
    const uint32_t* y = val(b);
    for (int i = kValueWords - 1; i >= 0; --i) {
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

Stortala fromWord(uint32_t v) {
    Stortala a;
    val(a)[0] = v;
    return a;
}

void addSmall(Stortala& a, uint32_t v) {
    uint32_t* x = val(a);
    uint64_t carry = v;
    for (int i = 0; i < kValueWords && carry != 0; ++i) {
        carry += x[i];
        x[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
}

void subtractSmall(Stortala& a, uint32_t v) {
    uint32_t* x = val(a);
    uint32_t borrow = v;
    for (int i = 0; i < kValueWords && borrow != 0; ++i) {
        const uint32_t before = x[i];
        x[i] = before - borrow;
        borrow = before < borrow ? 1 : 0;
    }
}

// Most significant word first.
constexpr uint32_t kModulusWords[10] = {
    0xFDA8DCA1, 0x5620DAE4, 0x82CE4379, 0x22A73BF5, 0x15111ED6,
    0xB9ECD48F, 0x15C36460, 0xDE028703, 0xA817074F, 0x8F06189B,
};

}  // namespace

const Stortala& bigZero() {
    static const Stortala k = fromWord(0);
    return k;
}

const Stortala& bigOne() {
    static const Stortala k = fromWord(1);
    return k;
}

const Stortala& bigTwo() {
    static const Stortala k = fromWord(2);
    return k;
}

const Stortala& groupModulus() {
    static const Stortala k = [] {
        Stortala p;
        return smidaHopfasta(p);
    }();
    return k;
}

Stortala& nyStortala(Stortala& a) {
    bigZero();
    bigOne();
    bigTwo();
    groupModulus();
    return a;
}

Stortala& setjaLitlaTolu(Stortala& a, uint32_t v) {
    uint32_t* x = val(a);
    x[0] = v;
    for (int i = 1; i < kValueWords; ++i)
        x[i] = 0;
    return a;
}

Stortala& smidaHopfasta(Stortala& p) {
    setjaLitlaTolu(p, 0);
    const Stortala word32 = [] {
        Stortala t;
        setjaLitlaTolu(t, 1);
        hlidraVinstri(t, 32);
        return t;
    }();
    for (uint32_t word : kModulusWords) {
        p = margfalda(p, word32);
        addSmall(p, word);
    }
    return p;
}

Stortala summa(const Stortala& a, const Stortala& b) {
    Stortala r;
    setjaLitlaTolu(r, 0);
    baetaVid(r, a);
    baetaVid(r, b);
    return r;
}

void baetaVid(Stortala& a, const Stortala& b) {
    uint32_t* x = val(a);
    const uint32_t* y = val(b);
    uint64_t carry = 0;
    for (int i = 0; i < kValueWords; ++i) {
        carry += static_cast<uint64_t>(x[i]) + y[i];
        x[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
}

void haekka(Stortala& a) { addSmall(a, 1); }

Stortala mismunur(const Stortala& a, const Stortala& b) {
    Stortala r = a;
    dragaFra(r, b);
    return r;
}

void dragaFra(Stortala& a, const Stortala& b) {
    uint32_t* x = val(a);
    const uint32_t* y = val(b);
    uint32_t borrow = 0;
    for (int i = 0; i < kValueWords; ++i) {
        const uint64_t sub = static_cast<uint64_t>(y[i]) + borrow;
        borrow = x[i] < sub ? 1 : 0;
        x[i] = static_cast<uint32_t>(x[i] - sub);
    }
}

int minniEn(const Stortala& a, const Stortala& b) { return compare(a, b) < 0 ? 1 : 0; }
int staerriEn(const Stortala& a, const Stortala& b) { return compare(a, b) > 0 ? 1 : 0; }
int minniEdaJafnt(const Stortala& a, const Stortala& b) { return compare(a, b) <= 0 ? 1 : 0; }
int jafnt(const Stortala& a, const Stortala& b) { return compare(a, b) == 0 ? 1 : 0; }
int ojafnt(const Stortala& a, const Stortala& b) { return compare(a, b) != 0 ? 1 : 0; }

Stortala bitaOg(const Stortala& a, const Stortala& b) {
    Stortala r;
    for (int i = 0; i < kValueWords; ++i)
        val(r)[i] = val(a)[i] & val(b)[i];
    return r;
}

void hlidraHaegri(Stortala& a, int k) {
    if (k <= 0)
        return;
    uint32_t* x = val(a);
    if (k >= kValueBits) {
        setjaLitlaTolu(a, 0);
        return;
    }
    const int words = k / 32;
    const int bits = k % 32;
    for (int i = 0; i < kValueWords; ++i) {
        const int src = i + words;
        const uint32_t lo = src < kValueWords ? x[src] : 0;
        const uint32_t hi = src + 1 < kValueWords ? x[src + 1] : 0;
        x[i] = bits == 0 ? lo : (lo >> bits) | (hi << (32 - bits));
    }
}

void hlidraVinstri(Stortala& a, int k) {
    if (k <= 0)
        return;
    uint32_t* x = val(a);
    if (k >= kValueBits) {
        setjaLitlaTolu(a, 0);
        return;
    }
    const int words = k / 32;
    const int bits = k % 32;
    for (int i = kValueWords - 1; i >= 0; --i) {
        const int src = i - words;
        const uint32_t hi = src >= 0 ? x[src] : 0;
        const uint32_t lo = src - 1 >= 0 ? x[src - 1] : 0;
        x[i] = bits == 0 ? hi : (hi << bits) | (lo >> (32 - bits));
    }
}

// Shift and add: the multiplicand doubles while the multiplier gives up its lowest bit.
Stortala margfalda(const Stortala& a, const Stortala& b) {
    Stortala product;
    Stortala multiplicand = a;
    Stortala multiplier = b;
    WipeOnExit w1{multiplicand}, w2{multiplier};
    do {
        if (val(multiplier)[0] & 1u)
            baetaVid(product, multiplicand);
        hlidraHaegri(multiplier, 1);
        hlidraVinstri(multiplicand, 1);
    } while (!isZero(multiplier));
    return product;
}

// Shift and subtract, one quotient bit per round.
Stortala deila(const Stortala& dividend, const Stortala& divisor, Stortala* remainder) {
    Stortala quotient;
    Stortala rest;
    Stortala d;
    WipeOnExit w1{rest}, w2{d};
    for (int i = 0; i < kValueWords; ++i) {
        val(rest)[i] = val(dividend)[i];
        val(d)[i] = val(divisor)[i];
    }
    if (!isZero(d)) {
        int shifts = 0;
        while (minniEn(d, rest) && (val(d)[kValueWords - 1] & 0x80000000u) == 0) {
            hlidraVinstri(d, 1);
            ++shifts;
        }
        if (staerriEn(d, rest)) {
            hlidraHaegri(d, 1);
            --shifts;
        }
        for (int round = 0; round <= shifts; ++round) {
            hlidraVinstri(quotient, 1);
            if (minniEdaJafnt(d, rest)) {
                dragaFra(rest, d);
                val(quotient)[0] |= 1u;
            }
            hlidraHaegri(d, 1);
        }
    }
    if (remainder != nullptr) {
        *remainder = Stortala{};
        for (int i = 0; i < kValueWords; ++i)
            val(*remainder)[i] = val(rest)[i];
    }
    return quotient;
}

Stortala kvoti(const Stortala& a, const Stortala& b) { return deila(a, b); }

Stortala afgangur(const Stortala& a, const Stortala& b) {
    Stortala r;
    Stortala q = deila(a, b, &r);
    wipe(q);
    return r;
}

// Right to left square and multiply.
Stortala veldiMod(const Stortala& base, const Stortala& exponent, const Stortala& modulus) {
    Stortala result;
    setjaLitlaTolu(result, 1);
    Stortala b = base;
    Stortala e = exponent;
    Stortala t;
    WipeOnExit w1{b}, w2{e}, w3{t};
    while (!isZero(e)) {
        if (val(e)[0] & 1u) {
            t = margfalda(b, result);
            result = afgangur(t, modulus);
        }
        hlidraHaegri(e, 1);
        if (isZero(e))
            break;                  // the last square would not be used
        t = margfalda(b, b);
        b = afgangur(t, modulus);
    }
    return result;
}

uint32_t lagOrd(const Stortala& a) { return val(a)[0]; }

const unsigned char* baetaform(Stortala& a) {
    auto* out = reinterpret_cast<unsigned char*>(a.w);
    for (int i = 0; i < kValueWords; ++i) {
        const uint32_t x = val(a)[i];
        out[4 * i] = static_cast<unsigned char>(x >> 24);
        out[4 * i + 1] = static_cast<unsigned char>(x >> 16);
        out[4 * i + 2] = static_cast<unsigned char>(x >> 8);
        out[4 * i + 3] = static_cast<unsigned char>(x);
    }
    return out;
}

int baetalengd(Stortala& a) {
    const unsigned char* bytes = baetaform(a);
    int last = 0;
    for (int i = 0; i < kByteFormSize; ++i) {
        if (bytes[i] != 0)
            last = i;
    }
    return last;
}

std::string tilTugatexta(const Stortala& a) {
    if (isZero(a))
        return "0";
    static const Stortala billion = fromWord(1000000000u);
    char digits[9 * ((kValueBits + 29) / 30) + 1];
    int pos = static_cast<int>(sizeof digits);
    Stortala x = a;
    Stortala r;
    while (true) {
        Stortala q = deila(x, billion, &r);
        uint32_t chunk = lagOrd(r);
        for (int i = 0; i < 9; ++i) {
            digits[--pos] = static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
        x = q;
        if (isZero(x))
            break;
    }
    while (pos < static_cast<int>(sizeof digits) - 1 && digits[pos] == '0')
        ++pos;
    return std::string(digits + pos, sizeof digits - pos);
}

// Every character counts as its code minus '0', digit or not; callers check the text first.
Stortala& fraTugatexta(Stortala& a, const char* texti) {
    static const Stortala ten = fromWord(10);
    setjaLitlaTolu(a, 0);
    for (const char* c = texti; *c != '\0'; ++c) {
        a = margfalda(a, ten);
        const int digit = static_cast<unsigned char>(*c) - '0';
        if (digit >= 0)
            addSmall(a, static_cast<uint32_t>(digit));
        else
            subtractSmall(a, static_cast<uint32_t>(-digit));
    }
    return a;
}

bool isZero(const Stortala& a) {
    const uint32_t* x = val(a);
    for (int i = 0; i < kValueWords; ++i) {
        if (x[i] != 0)
            return false;
    }
    return true;
}

void wipe(Stortala& a) { explicit_bzero(a.w, sizeof a.w); }

}  // namespace korvall
