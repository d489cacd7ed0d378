// Differential check of the connector's big numbers against OpenSSL's BIGNUM: the input gives
// decimal texts (each byte taken as a digit), every routine runs on them and its result must
// equal BIGNUM's on the same values, modulo 2^640. Any difference aborts.
//
// Input: a shift count, then texts a, b, m and e (each a length byte and its bytes).
#include <openssl/bn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzzinput.h"
#include "stortala.h"

using namespace korvall;

namespace {

// Lets unique_ptr release a BIGNUM through BN_free, since one made by the library must not go to
// delete.
struct BnFree {
    void operator()(BIGNUM* b) const { BN_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// Scratch space for the BN calls that need it, made on first use and kept for the whole run, so
// inputs do not pay for a new one.
BN_CTX* ctx() {
    static BN_CTX* c = BN_CTX_new();
    return c;
}

Bn newBn() { return Bn(BN_new()); }

void differ(const char* what, const std::string& detail) {
    std::fprintf(stderr, "Stortala and BIGNUM differ in %s: %s\n", what, detail.c_str());
    std::abort();
}

// 2^640: every result is taken modulo it.
const BIGNUM* wrap() {
    static Bn w = [] {
        Bn b = newBn();
        BN_set_bit(b.get(), kValueBits);
        return b;
    }();
    return w.get();
}

// BN_nnmod gives a remainder that is never negative, so a difference below zero wraps as unsigned
// words do: 3 - 5 becomes 2^640 - 2.
Bn reduced(Bn b) {
    BN_nnmod(b.get(), b.get(), wrap(), ctx());
    return b;
}

Bn toBn(const Stortala& a) {
    unsigned char bytes[4 * kValueWords];
    for (int i = 0; i < kValueWords; ++i) {
        // The value's words lie least significant first from index kValueWord, while BN_bin2bn
        // wants the most significant byte first, so the walk starts at the highest word.
        const uint32_t word = a.w[kValueWord + kValueWords - 1 - i];
        bytes[4 * i] = static_cast<unsigned char>(word >> 24);
        bytes[4 * i + 1] = static_cast<unsigned char>(word >> 16);
        bytes[4 * i + 2] = static_cast<unsigned char>(word >> 8);
        bytes[4 * i + 3] = static_cast<unsigned char>(word);
    }
    return Bn(BN_bin2bn(bytes, sizeof bytes, nullptr));
}

std::string decimal(const BIGNUM* b) {
    char* text = BN_bn2dec(b);
    std::string out(text);
    OPENSSL_free(text);
    return out;
}

// Takes the plain BIGNUM result and reduces it here, so callers may pass negative or oversized
// values. It consumes want; a caller that needs the number again passes a copy.
void same(const char* what, const Stortala& got, Bn want) {
    want = reduced(std::move(want));
    Bn have = toBn(got);
    if (BN_cmp(have.get(), want.get()) != 0) differ(what, decimal(have.get()) + " != " + decimal(want.get()));
}

void sameInt(const char* what, int got, int want) {
    if (got != want) differ(what, std::to_string(got) + " != " + std::to_string(want));
}

// Digits stay as they are, so readable inputs keep their meaning; 'a' (97) becomes '7'. The
// unsigned cast keeps the remainder from going negative for bytes above 127.
std::string digits(std::string raw) {
    for (char& c : raw)
        if (c < '0' || c > '9') c = static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
    return raw;
}

// A text can have 255 digits while 2^640 has 193, so the value is reduced. Empty text counts as
// zero and returns early, because BN_dec2bn would leave b null.
Bn fromDecimal(const std::string& text) {
    BIGNUM* b = nullptr;
    if (text.empty()) return newBn();
    BN_dec2bn(&b, text.c_str());
    return reduced(Bn(b));
}

Bn copy(const BIGNUM* b) { return Bn(BN_dup(b)); }

}  // namespace

// Each number exists twice, as a Stortala in lower case and as a BIGNUM in upper case. The
// originals stay unchanged throughout; routines that work in place get the copy t.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    // Ranges from 0 to 647, so shifts by the full width and beyond are tried too.
    const int k = in.word() % (kValueBits + 8);
    const std::string ta = digits(in.shortString()), tb = digits(in.shortString());
    const std::string tm = digits(in.shortString()), te = digits(in.shortString());

    Stortala a, b, m, e;
    nyStortala(a);
    fraTugatexta(a, ta.c_str());
    fraTugatexta(b, tb.c_str());
    fraTugatexta(m, tm.c_str());
    fraTugatexta(e, te.c_str());
    const Bn A = fromDecimal(ta), B = fromDecimal(tb), M = fromDecimal(tm), E = fromDecimal(te);
    same("fraTugatexta", a, copy(A.get()));
    same("fraTugatexta", b, copy(B.get()));

    if (tilTugatexta(a) != decimal(A.get())) differ("tilTugatexta", tilTugatexta(a) + " != " + decimal(A.get()));

    Bn r = newBn();
    BN_add(r.get(), A.get(), B.get());
    same("summa", summa(a, b), std::move(r));
    Stortala t = a;
    baetaVid(t, b);
    // The move into same left r null, so it needs a new BIGNUM before each use.
    r = newBn();
    BN_add(r.get(), A.get(), B.get());
    same("baetaVid", t, std::move(r));
    t = a;
    haekka(t);
    r = copy(A.get());
    BN_add_word(r.get(), 1);
    same("haekka", t, std::move(r));
    r = newBn();
    BN_sub(r.get(), A.get(), B.get());
    same("mismunur", mismunur(a, b), std::move(r));
    t = a;
    dragaFra(t, b);
    r = newBn();
    BN_sub(r.get(), A.get(), B.get());
    same("dragaFra", t, std::move(r));

    const int c = BN_cmp(A.get(), B.get());
    // The results are compared as numbers, so true must come back as exactly 1.
    sameInt("minniEn", minniEn(a, b), c < 0);
    sameInt("staerriEn", staerriEn(a, b), c > 0);
    sameInt("minniEdaJafnt", minniEdaJafnt(a, b), c <= 0);
    sameInt("jafnt", jafnt(a, b), c == 0);
    sameInt("ojafnt", ojafnt(a, b), c != 0);

    // BIGNUM has no bitwise and: take it byte by byte.
    unsigned char ba[80] = {}, bb[80] = {};
    // Padding on the left to 80 bytes lines up equal weights at equal indices, whatever the
    // lengths of the two numbers.
    BN_bn2binpad(A.get(), ba, sizeof ba);
    BN_bn2binpad(B.get(), bb, sizeof bb);
    for (size_t i = 0; i < sizeof ba; ++i) ba[i] &= bb[i];
    same("bitaOg", bitaOg(a, b), Bn(BN_bin2bn(ba, sizeof ba, nullptr)));

    t = a;
    hlidraHaegri(t, k);
    r = newBn();
    BN_rshift(r.get(), A.get(), k);
    same("hlidraHaegri", t, std::move(r));
    t = a;
    hlidraVinstri(t, k);
    r = newBn();
    BN_lshift(r.get(), A.get(), k);
    same("hlidraVinstri", t, std::move(r));

    r = newBn();
    BN_mul(r.get(), A.get(), B.get(), ctx());
    same("margfalda", margfalda(a, b), std::move(r));

    // Division by zero has no result to compare. B is zero for an empty text, for "000" and for
    // multiples of 2^640.
    if (!BN_is_zero(B.get())) {
        Bn q = newBn(), rem = newBn();
        BN_div(q.get(), rem.get(), A.get(), B.get(), ctx());
        Stortala sr;
        same("deila", deila(a, b, &sr), copy(q.get()));
        same("deila (remainder)", sr, copy(rem.get()));
        same("kvoti", kvoti(a, b), copy(q.get()));
        same("afgangur", afgangur(a, b), copy(rem.get()));
    }

    unsigned char be[80];
    BN_bn2binpad(A.get(), be, sizeof be);
    // The last four big-endian bytes are the lowest word; widening before the shift keeps a top
    // byte of 0x80 or more out of the sign bit.
    const uint32_t low = uint32_t(be[76]) << 24 | uint32_t(be[77]) << 16 | uint32_t(be[78]) << 8 | be[79];
    if (lagOrd(a) != low) differ("lagOrd", ta);

    // Byte form: the words from the least significant, each most significant byte first.
    unsigned char form[80];
    // Word 0 comes from be[76..79] and word 19 from be[0..3]. The value 258 gives form[2] = 1 and
    // form[3] = 2.
    for (int w = 0; w < kValueWords; ++w)
        for (int i = 0; i < 4; ++i) form[4 * w + i] = be[80 - 4 * (w + 1) + i];
    // An index, not a count: 258 gives 3, and zero gives 0.
    int last = 0;
    for (int i = 0; i < 80; ++i)
        if (form[i] != 0) last = i;
    t = a;
    if (std::memcmp(baetaform(t), form, sizeof form) != 0) differ("baetaform", ta);
    t = a;
    sameInt("baetalengd", baetalengd(t), last);

    // The modular power for what it is meant for: a modulus of at most 320 bits above 1, a
    // base below it.
    if (BN_num_bits(M.get()) <= kValueBits / 2 && BN_cmp(M.get(), BN_value_one()) > 0) {
        Bn base = newBn();
        BN_nnmod(base.get(), A.get(), M.get(), ctx());
        Stortala sb;
        // The reduced base crosses over as decimal text, through the conversion already checked
        // above.
        fraTugatexta(sb, decimal(base.get()).c_str());
        r = newBn();
        BN_mod_exp(r.get(), base.get(), E.get(), M.get(), ctx());
        same("veldiMod", veldiMod(sb, e, m), std::move(r));
    }
    return 0;
}
