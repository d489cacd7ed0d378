/*
 * Does unsigned arithmetic modulo 2^640 on fixed arrays of 32-bit words, least significant word
 * first, so carries climb the index and comparisons descend it. Multiplication and division carry
 * the weight: veldiMod alternates margfalda with afgangur, and the modulus and the decimal
 * conversions are built from the same pieces. Arithmetic works on the value half of a Stortala;
 * baetaform fills the scratch half with bytes, which go stale once the value changes. Temporaries
 * that may derive from secrets are wiped on the way out of division and exponentiation.
 */
#include "stortala.h"

#include <string.h>

namespace korvall {

namespace {

uint32_t* val(Stortala& a) { return a.w + kValueWord; }
const uint32_t* val(const Stortala& a) { return a.w + kValueWord; }

// Values derived from the private exponent pass through the temporaries of the arithmetic.
struct WipeOnExit {
    // Held by reference, so the number must be declared before its guard; destruction runs in
    // reverse order and the wipe then happens on every return path.
    Stortala& a;
    ~WipeOnExit() { wipe(a); }
};

int compare(const Stortala& a, const Stortala& b) {
    const uint32_t* x = val(a);
    const uint32_t* y = val(b);
    // The highest differing word decides whatever lies below it, so the scan starts at the top.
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
    // Ends as soon as the carry dies out. Adding 1 to a low word of 0xFFFFFFFF leaves 0 and
    // carries 1 into the next word; a carry out of the last word is dropped.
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
        // The old word is needed for the borrow test: 3 - 5 wraps to 0xFFFFFFFE, and 3 < 5 takes 1
        // from the next word.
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
    // Calling each accessor once builds its static here; a itself is returned unchanged.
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
    // Horner's scheme in base 2^32: the first word is moved up nine times and ends as the top of a
    // 320-bit value, the last one stays in word 0.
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
        // The sum is at most 0x1FFFFFFFF, so 64 bits hold it. Both words are read before the
        // write, which lets a and b be the same object.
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
        // Added in 64 bits so that 0xFFFFFFFF plus a borrow becomes 2^32 instead of wrapping to 0.
        // If b is larger than a, the result wraps modulo 2^640.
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
    // Ascending order allows the shift in place, because each word reads from its own index or
    // higher. A shift by 37 gives words = 1 and bits = 5: x[0] gets the upper 27 bits of x[1] and
    // the low 5 bits of x[2].
    for (int i = 0; i < kValueWords; ++i) {
        const int src = i + words;
        const uint32_t lo = src < kValueWords ? x[src] : 0;
        const uint32_t hi = src + 1 < kValueWords ? x[src + 1] : 0;
        // Shifting a 32-bit word by 32 is undefined in C++, so whole-word shifts copy instead.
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
    // Runs downward because the sources lie at the same or a lower index and must be read before
    // they are overwritten.
    for (int i = kValueWords - 1; i >= 0; --i) {
        const int src = i - words;
        const uint32_t hi = src >= 0 ? x[src] : 0;
        const uint32_t lo = src - 1 >= 0 ? x[src - 1] : 0;
        x[i] = bits == 0 ? hi : (hi << bits) | (lo >> (32 - bits));
    }
}

// Schoolbook on 32-bit words, keeping the low 640 bits of the product.
Stortala margfalda(const Stortala& a, const Stortala& b) {
    Stortala product;
    const uint32_t* x = val(a);
    const uint32_t* y = val(b);
    uint32_t* r = val(product);
    for (int i = 0; i < kValueWords; ++i) {
        if (x[i] == 0)
            continue;
        uint64_t carry = 0;
        // Stopping at the last word drops everything from 2^640 up. The sum cannot overflow: (2^32
        // - 1)^2 + 2 * (2^32 - 1) is exactly 2^64 - 1.
        for (int j = 0; i + j < kValueWords; ++j) {
            carry += static_cast<uint64_t>(x[i]) * y[j] + r[i + j];
            r[i + j] = static_cast<uint32_t>(carry);
            carry >>= 32;
        }
    }
    return product;
}

namespace {

int significantWords(const uint32_t* x) {
    int n = kValueWords;
    while (n > 0 && x[n - 1] == 0)
        --n;
    return n;
}

}  // namespace

// Long division on 32-bit words (normalised so that each quotient word is estimated from the top
// two words of the rest and is off by at most one after the correction).
Stortala deila(const Stortala& dividend, const Stortala& divisor, Stortala* remainder) {
    Stortala quotient;
    Stortala rest;
    // One word longer than a value, because normalising can push bits out of the dividend's top
    // word.
    uint32_t u[kValueWords + 1] = {};
    uint32_t v[kValueWords] = {};
    struct Scrub {
        uint32_t* u;
        uint32_t* v;
        ~Scrub() {
            explicit_bzero(u, sizeof(uint32_t) * (kValueWords + 1));
            explicit_bzero(v, sizeof(uint32_t) * kValueWords);
        }
    } scrub{u, v};
    WipeOnExit w1{rest};
    for (int i = 0; i < kValueWords; ++i)
        val(rest)[i] = val(dividend)[i];

    const int n = significantWords(val(divisor));
    const int m = significantWords(val(dividend));
    uint32_t* q = val(quotient);
    if (n == 0 || compare(dividend, divisor) < 0) {
        // Nothing to divide by (no caller passes 0) or nothing to take: the dividend is the rest.
    } else if (n == 1) {
        const uint32_t d = val(divisor)[0];
        uint64_t r = 0;
        // r stays below d, so each quotient word fits 32 bits. For 2^32 + 5 divided by 10, the top
        // word gives 0 rest 1, the next 429496730 rest 1.
        for (int i = m - 1; i >= 0; --i) {
            const uint64_t cur = (r << 32) | val(dividend)[i];
            q[i] = static_cast<uint32_t>(cur / d);
            r = cur % d;
        }
        setjaLitlaTolu(rest, static_cast<uint32_t>(r));
    } else {
        // Moves the divisor's top bit to bit 31, which keeps the estimates close; a top word of 3
        // gives shift = 30. The word is non-zero by the choice of n, as __builtin_clz requires.
        const int shift = __builtin_clz(val(divisor)[n - 1]);
        const uint32_t* dv = val(divisor);
        const uint32_t* dd = val(dividend);
        for (int i = n - 1; i > 0; --i)
            v[i] = shift == 0 ? dv[i] : (dv[i] << shift) | (dv[i - 1] >> (32 - shift));
        v[0] = dv[0] << shift;
        u[m] = shift == 0 ? 0 : dd[m - 1] >> (32 - shift);
        for (int i = m - 1; i > 0; --i)
            u[i] = shift == 0 ? dd[i] : (dd[i] << shift) | (dd[i - 1] >> (32 - shift));
        u[0] = dd[0] << shift;

        for (int j = m - n; j >= 0; --j) {
            const uint64_t top = (static_cast<uint64_t>(u[j + n]) << 32) | u[j + n - 1];
            uint64_t qhat = top / v[n - 1];
            uint64_t rhat = top % v[n - 1];
            // The estimate is never too small; the second divisor word lowers it while it is too
            // large. Once rhat exceeds 32 bits the test could not succeed any more, and rhat << 32
            // would overflow.
            while (qhat > 0xFFFFFFFFu || qhat * v[n - 2] > ((rhat << 32) | u[j + n - 2])) {
                --qhat;
                rhat += v[n - 1];
                if (rhat > 0xFFFFFFFFu)
                    break;
            }
            // u[j..j+n] -= qhat * v
            uint64_t borrow = 0;
            for (int i = 0; i < n; ++i) {
                const uint64_t p = qhat * v[i] + borrow;
                const uint32_t low = static_cast<uint32_t>(p);
                // Must come before u[i + j] changes: it joins the high half of the product with
                // the borrow of this word.
                borrow = (p >> 32) + (u[i + j] < low ? 1 : 0);
                u[i + j] -= low;
            }
            const bool negative = u[j + n] < borrow;
            u[j + n] = static_cast<uint32_t>(u[j + n] - borrow);
            if (negative) {
                // One too many: add the divisor back once.
                --qhat;
                uint64_t carry = 0;
                for (int i = 0; i < n; ++i) {
                    carry += static_cast<uint64_t>(u[i + j]) + v[i];
                    u[i + j] = static_cast<uint32_t>(carry);
                    carry >>= 32;
                }
                u[j + n] = static_cast<uint32_t>(u[j + n] + carry);
            }
            q[j] = static_cast<uint32_t>(qhat);
        }
        setjaLitlaTolu(rest, 0);
        // Undoes the normalising shift. The top step reads u[n], which the extra word of u keeps
        // inside the array.
        for (int i = 0; i < n; ++i)
            val(rest)[i] = shift == 0 ? u[i] : (u[i] >> shift) | (u[i + 1] << (32 - shift));
    }
    // Written after the last use of the operands, so remainder may point at the dividend or the
    // divisor.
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
    // The product of result and b^e keeps the same residue throughout. For 3^5 mod 7, result
    // becomes 3, b goes 2 then 4, and 3 * 4 = 12 leaves 5. An exponent of 0 returns 1. The base is
    // not reduced first, so its square must fit 640 bits.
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
    // The returned pointer aims into a and is valid only as long as a lives.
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
    // The result is an index, not a count: the value 1 is laid out as 0, 0, 0, 1 and gives 3.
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
    // Room for 9 * 22 + 1 = 199 characters; the largest value has 193 digits, which takes 22
    // chunks or 198 characters.
    char digits[9 * ((kValueBits + 29) / 30) + 1];
    int pos = static_cast<int>(sizeof digits);
    Stortala x = a;
    Stortala r;
    while (true) {
        Stortala q = deila(x, billion, &r);
        uint32_t chunk = lagOrd(r);
        // Nine digits are written even for a small chunk, so inner zeros survive: 1000000005
        // splits into 5 and 1, and the 5 is written as 000000005. The padding of the leading chunk
        // is stripped below.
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
        // The cast keeps bytes above 127 positive. A character below '0' gives a negative count,
        // such as -16 for a space, and is subtracted.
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

// Clears the scratch words as well, since they may hold the byte form of the same secret;
// explicit_bzero is not optimised away.
void wipe(Stortala& a) { explicit_bzero(a.w, sizeof a.w); }

}  // namespace korvall
