/*
 * Checks 640-bit unsigned arithmetic on Stortala, whose value is held in 32-bit words, least
 * significant first, starting at w[kValueWord]. Results are compared with fixed edge cases, with
 * OpenSSL's BIGNUM, with slow one-bit-at-a-time loops, and with the peer's side of the key
 * agreement. Values reach OpenSSL directly from their words through toBn, and hexOf turns them
 * into the text that many checks compare. Test operands come from generators with fixed seeds, so
 * a failing round number can be reproduced. Overflow is expected to wrap modulo 2 to the 640.
 */
#include "stortala.h"

#include "linkcrypto.h"

#include <openssl/bn.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace korvall;

namespace {

// Returning by value copies the number out, which matters if setjaLitlaTolu hands back a reference
// to its argument, the local here.
Stortala small(uint32_t v) {
    Stortala a;
    return setjaLitlaTolu(a, v);
}

// Meant for k from 0 to 639; at 640 the single bit has been shifted out and the value is zero.
Stortala powerOfTwo(int k) {
    Stortala a = small(1);
    hlidraVinstri(a, k);
    return a;
}

// Two upper-case digits per byte, leading zeros kept, to match the style of BN_bn2hex. The buffer
// needs three characters: two digits and the terminator.
std::string hex(const unsigned char* bytes, int n) {
    std::string out;
    char buf[4];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        out += buf;
    }
    return out;
}

// Independent conversions through the value words, so the OpenSSL side never relies on the
// decimal routines under test.
struct BnFree {
    void operator()(BIGNUM* b) const { BN_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// BN_bin2bn expects the most significant byte first, so the words are walked from the top down and
// each is split high byte first. The value 0x02030405 thus fills only the last four of the 80
// bytes. Passing nullptr makes OpenSSL allocate the number, which the returned Bn then owns.
Bn toBn(const Stortala& a) {
    unsigned char be[kValueWords * 4];
    for (int i = 0; i < kValueWords; ++i) {
        const uint32_t word = a.w[kValueWord + kValueWords - 1 - i];
        be[4 * i] = static_cast<unsigned char>(word >> 24);
        be[4 * i + 1] = static_cast<unsigned char>(word >> 16);
        be[4 * i + 2] = static_cast<unsigned char>(word >> 8);
        be[4 * i + 3] = static_cast<unsigned char>(word);
    }
    return Bn(BN_bin2bn(be, sizeof be, nullptr));
}

// OpenSSL allocates the text, so it is copied and then released with OPENSSL_free. The digits come
// in whole bytes without leading zero bytes: one is "01", while zero is the single digit "0".
// Expected strings in the tests follow that form.
std::string bnHex(const BIGNUM* b) {
    char* text = BN_bn2hex(b);
    std::string out = text;
    OPENSSL_free(text);
    return out;
}

std::string bnDec(const BIGNUM* b) {
    char* text = BN_bn2dec(b);
    std::string out = text;
    OPENSSL_free(text);
    return out;
}

// The temporary Bn lives until the full expression ends, so the raw pointer stays valid while
// bnHex reads it.
std::string hexOf(const Stortala& a) { return bnHex(toBn(a).get()); }

// A value of exactly `bits` bits (top bit set), random below it.
Stortala randomValue(std::mt19937& rng, int bits) {
    Stortala a;
    // Whole words are filled first, rounded up: 33 bits take two words. Words above them are not
    // written, so the size holds only because a new Stortala starts at zero. bits must lie between
    // 1 and 640.
    for (int i = 0; i < (bits + 31) / 32; ++i)
        a.w[kValueWord + i] = rng();
    const int top = (bits - 1) / 32;
    const int topBit = (bits - 1) % 32;
    // Clears what lies above the wanted top bit. For 33 bits, top is 1 and topBit is 0, so the
    // mask is 1 and a single bit of the second word remains.
    a.w[kValueWord + top] &= topBit == 31 ? 0xFFFFFFFFu : (2u << topBit) - 1;
    // Forcing the top bit gives the exact length and also means the result is never zero, so it
    // can serve as a divisor for OpenSSL.
    a.w[kValueWord + top] |= 1u << topBit;
    return a;
}

// The shift-and-add and shift-and-subtract loops, one bit per round, as the reference that the
// word-by-word routines must match on every input.
Stortala serialProduct(const Stortala& a, const Stortala& b) {
    Stortala product = small(0);
    Stortala multiplicand = a;
    Stortala multiplier = b;
    do {
        // For 5 times 3 the multiplier is binary 11, so 5 and then 10 are added, giving 15.
        if (multiplier.w[kValueWord] & 1u)
            baetaVid(product, multiplicand);
        hlidraHaegri(multiplier, 1);
        // Bits pushed past bit 639 are lost, which makes the product wrap modulo 2 to the 640, as
        // margfalda must.
        hlidraVinstri(multiplicand, 1);
    } while (!isZero(multiplier));
    return product;
}

// Lines the divisor up under the dividend, then subtracts and halves. For 42 by 5 the divisor
// grows to 80 with shifts at 4, steps back to 40 with shifts at 3, and four rounds give quotient
// bits 1000, so 8 with rest 2. A zero divisor returns quotient 0 with the dividend as rest, which
// is why rest is set before that test.
Stortala serialQuotient(const Stortala& dividend, const Stortala& divisor, Stortala& rest) {
    Stortala quotient = small(0);
    rest = dividend;
    Stortala d = divisor;
    if (isZero(d))
        return quotient;
    int shifts = 0;
    // The check of the top bit stops the shifting before the divisor would lose its highest bit
    // and become a different, smaller number.
    while (minniEn(d, rest) && (d.w[kValueWord + kValueWords - 1] & 0x80000000u) == 0) {
        hlidraVinstri(d, 1);
        ++shifts;
    }
    // Undoes a shift that went too far. When the dividend was smaller from the start, as in 6 by
    // 7, shifts drops to -1, the loop below does not run, and quotient 0 with rest 6 comes back.
    if (staerriEn(d, rest)) {
        hlidraHaegri(d, 1);
        --shifts;
    }
    for (int round = 0; round <= shifts; ++round) {
        hlidraVinstri(quotient, 1);
        if (minniEdaJafnt(d, rest)) {
            dragaFra(rest, d);
            quotient.w[kValueWord] |= 1u;
        }
        hlidraHaegri(d, 1);
    }
    return quotient;
}

// Operands of every shape the word routines treat apart: any length, zero words, words of all
// ones, top words equal to another operand's (the quotient estimate's corrections).
Stortala shapedValue(std::mt19937& rng) {
    Stortala a = small(0);
    // Anything from no words to the full 20, so zero turns up both as a factor and as a divisor.
    const int words = static_cast<int>(rng() % (kValueWords + 1));
    for (int i = 0; i < words; ++i) {
        // Four of the six draws pick a fixed pattern; the remaining two share the default and give
        // a random word.
        switch (rng() % 6) {
        case 0: a.w[kValueWord + i] = 0; break;
        case 1: a.w[kValueWord + i] = 0xFFFFFFFFu; break;
        case 2: a.w[kValueWord + i] = 0x80000000u; break;
        case 3: a.w[kValueWord + i] = 1; break;
        default: a.w[kValueWord + i] = rng(); break;
        }
    }
    return a;
}

}  // namespace

// baetalengd gives the index of the last byte that is not zero in the byte form, not a count: one
// is stored as 00 00 00 01 and yields 3. Zero yields 0.
TEST(Stortala, ByteFormOfOneAndItsLength) {
    Stortala one = small(1);
    const unsigned char* bytes = baetaform(one);
    EXPECT_EQ(hex(bytes, 4), "00000001");
    EXPECT_EQ(hex(bytes + 4, 76), std::string(152, '0'));
    EXPECT_EQ(baetalengd(one), 3);

    Stortala zero = small(0);
    EXPECT_EQ(baetalengd(zero), 0);
}

// The low word 0x02030405 comes first as 02 03 04 05, then the second word as 00 00 00 01, whose
// last non-zero byte is at index 7. Bit 639 is the first byte of the last word, hence index 76.
TEST(Stortala, ByteFormListsWordsLeastSignificantFirstEachBigEndian) {
    Stortala a = small(0x02030405);
    a.w[kValueWord + 1] = 0x01;
    const unsigned char* bytes = baetaform(a);
    EXPECT_EQ(hex(bytes, 12), "020304050000000100000000");
    EXPECT_EQ(baetalengd(a), 7);
    Stortala top = powerOfTwo(639);
    EXPECT_EQ(baetalengd(top), 76);
}

TEST(Stortala, WrapsModulo2To640) {
    Stortala top = powerOfTwo(639);
    EXPECT_FALSE(isZero(top));
    hlidraVinstri(top, 1);
    EXPECT_TRUE(isZero(top));

    // Zero minus one borrows through the whole number and leaves 2 to the 640 minus 1, the largest
    // value.
    const Stortala allOnes = mismunur(small(0), small(1));
    for (int i = 0; i < kValueWords; ++i)
        EXPECT_EQ(allOnes.w[kValueWord + i], 0xFFFFFFFFu) << "word " << i;

    Stortala wrapped = allOnes;
    haekka(wrapped);
    EXPECT_TRUE(isZero(wrapped));
    EXPECT_TRUE(isZero(summa(allOnes, small(1))));
    // 2 to the 320 squared is 2 to the 640, exactly one past the range, so nothing is left of it.
    EXPECT_EQ(hexOf(margfalda(powerOfTwo(320), powerOfTwo(320))), "0");
}

TEST(Stortala, ComparisonsLookAtTheValueWordsOnly) {
    Stortala a = small(5);
    Stortala b = small(5);
    // w[0] lies outside the value words, so two equal numbers may differ there and must still
    // compare as equal.
    a.w[0] = 0x12345678;          // scratch differs
    EXPECT_EQ(jafnt(a, b), 1);
    EXPECT_EQ(ojafnt(a, b), 0);
    EXPECT_EQ(minniEdaJafnt(a, b), 1);
    EXPECT_EQ(minniEn(a, b), 0);
    EXPECT_EQ(staerriEn(a, b), 0);

    // The low word of this number is 0, below the 5 in a; only a comparison that gives the high
    // words precedence gets the order right.
    const Stortala high = powerOfTwo(600);
    EXPECT_EQ(minniEn(a, high), 1);
    EXPECT_EQ(staerriEn(high, a), 1);
    EXPECT_EQ(minniEdaJafnt(high, a), 0);
    EXPECT_EQ(ojafnt(high, a), 1);
}

TEST(Stortala, DecimalText) {
    Stortala billion = small(1000000000u);
    EXPECT_EQ(tilTugatexta(billion), "1000000000");
    EXPECT_EQ(tilTugatexta(small(0)), "0");
    EXPECT_EQ(tilTugatexta(small(999999999u)), "999999999");
    EXPECT_EQ(tilTugatexta(small(4294967295u)), "4294967295");

    // Starting from 77 shows that parsing replaces the old value even when the text is empty.
    // Leading zeros in "000123" must not matter.
    Stortala a = small(77);
    EXPECT_TRUE(isZero(fraTugatexta(a, "")));
    a = small(77);
    EXPECT_TRUE(isZero(fraTugatexta(a, "0")));
    EXPECT_EQ(lagOrd(fraTugatexta(a, "000123")), 123u);

    const Stortala allOnes = mismunur(small(0), small(1));
    const std::string maxText = tilTugatexta(allOnes);
    // 2 to the 640 minus 1 has 193 decimal digits, the longest text a Stortala can need.
    EXPECT_EQ(maxText.size(), 193u);
    EXPECT_EQ(maxText, bnDec(toBn(allOnes).get()));
    EXPECT_EQ(jafnt(fraTugatexta(a, maxText.c_str()), allOnes), 1);
}

TEST(Stortala, ModulusIsTheGroupPrime) {
    EXPECT_EQ(tilTugatexta(groupModulus()),
              "2116459580029133524053798730682822250226549325171274394857249061367177711051284792548031067461787");
    // The hexadecimal form does not pass through the decimal routines, so the two checks pin the
    // constant independently. Its 80 digits make it a 320-bit number, so the product of two
    // remainders modulo it still fits in 640 bits.
    EXPECT_EQ(hexOf(groupModulus()),
              "FDA8DCA15620DAE482CE437922A73BF515111ED6B9ECD48F15C36460DE028703A817074F8F06189B");
}

// Dividing by zero is defined here: quotient 0, and the dividend comes back as remainder. kvoti
// and afgangur must agree with the two results that deila gives in one call.
TEST(Stortala, DivisionEdges) {
    struct Case { const char* name; uint32_t dividend, divisor, quotient, remainder; };
    const Case cases[] = {
        {"equal", 7, 7, 1, 0},
        {"smaller dividend", 6, 7, 0, 6},
        {"zero dividend", 0, 7, 0, 0},
        {"by one", 123456789, 1, 123456789, 0},
        {"by zero", 42, 0, 0, 42},
        {"largest word", 0xFFFFFFFF, 0x10000, 0xFFFF, 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stortala r;
        const Stortala q = deila(small(c.dividend), small(c.divisor), &r);
        EXPECT_EQ(hexOf(q), hexOf(small(c.quotient)));
        EXPECT_EQ(hexOf(r), hexOf(small(c.remainder)));
        EXPECT_EQ(jafnt(kvoti(small(c.dividend), small(c.divisor)), q), 1);
        EXPECT_EQ(jafnt(afgangur(small(c.dividend), small(c.divisor)), r), 1);
    }

    // A divisor with bit 639 set cannot be shifted any further.
    const Stortala allOnes = mismunur(small(0), small(1));
    // The largest value holds 2 to the 639 exactly once, and what remains is 2 to the 639 minus 1.
    Stortala r;
    const Stortala q = deila(allOnes, powerOfTwo(639), &r);
    EXPECT_EQ(lagOrd(q), 1u);
    EXPECT_EQ(jafnt(r, mismunur(powerOfTwo(639), small(1))), 1);
}

// Base zero is included, so zero to the power zero counts as 1. The moduli start at 2, since
// modulo 1 the answer would be 0.
TEST(Stortala, PowerWithExponentZeroIsOne) {
    std::mt19937 rng(7);
    const Stortala bases[] = {small(0), small(5), randomValue(rng, 320)};
    const Stortala moduli[] = {small(2), small(97), groupModulus()};
    for (const auto& b : bases) {
        for (const auto& m : moduli)
            EXPECT_EQ(hexOf(veldiMod(b, small(0), m)), "01");
    }
}

// Random operands of many sizes against OpenSSL's BIGNUM.
TEST(Stortala, AgreesWithOpenSsl) {
    std::mt19937 rng(20240611);
    std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
    Bn expected(BN_new());
    Bn rem(BN_new());
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Factors of at most 320 bits keep the product within 640 bits. BIGNUM does not wrap, so a
        // longer product would differ from margfalda for that reason alone.
        const int bitsA = 1 + static_cast<int>(rng() % 320);
        const int bitsB = 1 + static_cast<int>(rng() % 320);
        const Stortala a = randomValue(rng, bitsA);
        const Stortala b = randomValue(rng, bitsB);
        const Bn bnA = toBn(a);
        const Bn bnB = toBn(b);

        const Stortala product = margfalda(a, b);
        ASSERT_TRUE(BN_mul(expected.get(), bnA.get(), bnB.get(), ctx.get()));
        EXPECT_EQ(hexOf(product), bnHex(expected.get()));
        EXPECT_EQ(tilTugatexta(product), bnDec(expected.get()));
        Stortala back;
        EXPECT_EQ(jafnt(fraTugatexta(back, tilTugatexta(product).c_str()), product), 1);

        // The lambda is called on the spot; it reuses expected for the sum, so the product has to
        // be checked before this point.
        EXPECT_EQ(hexOf(summa(a, b)), [&] {
            BN_add(expected.get(), bnA.get(), bnB.get());
            return bnHex(expected.get());
        }());

        // A full 640-bit dividend by a divisor of any size.
        const Stortala dividend = randomValue(rng, 321 + static_cast<int>(rng() % 320));
        const Bn bnDividend = toBn(dividend);
        Stortala r;
        const Stortala q = deila(dividend, b, &r);
        ASSERT_TRUE(BN_div(expected.get(), rem.get(), bnDividend.get(), bnB.get(), ctx.get()));
        EXPECT_EQ(hexOf(q), bnHex(expected.get()));
        EXPECT_EQ(hexOf(r), bnHex(rem.get()));

        // Powers with the group modulus and with a random modulus of up to 320 bits.
        const Stortala modulus = round % 2 == 0 ? groupModulus() : randomValue(rng, 2 + rng() % 319);
        const Bn bnModulus = toBn(modulus);
        // The base is brought below the modulus before the power is taken, and OpenSSL receives
        // the same reduced base.
        const Stortala base = afgangur(a, modulus);
        const Bn bnBase = toBn(base);
        const Stortala power = veldiMod(base, b, modulus);
        ASSERT_TRUE(BN_mod_exp(expected.get(), bnBase.get(), bnB.get(), bnModulus.get(), ctx.get()));
        EXPECT_EQ(hexOf(power), bnHex(expected.get()));
    }
}

// Unlike the OpenSSL comparison, this one includes zero divisors and products that overflow, since
// the serial loops define a result for both.
TEST(Stortala, WordRoutinesMatchTheBitSerialLoops) {
    std::mt19937 rng(640);
    for (int round = 0; round < 10000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Stortala a = shapedValue(rng);
        Stortala b = shapedValue(rng);
        // One round in four copies up to three top words of a into b. Random operands would hardly
        // ever share them, and division is hardest to get right when they match.
        if (round % 4 == 1) {
            // A divisor that shares the dividend's top words.
            const int top = static_cast<int>(rng() % 4);
            for (int i = 0; i < top && i < kValueWords; ++i)
                b.w[kValueWord + kValueWords - 1 - i] = a.w[kValueWord + kValueWords - 1 - i];
        }
        ASSERT_EQ(hexOf(margfalda(a, b)), hexOf(serialProduct(a, b)));

        Stortala serialRest;
        const Stortala serialQ = serialQuotient(a, b, serialRest);
        Stortala rest;
        const Stortala q = deila(a, b, &rest);
        ASSERT_EQ(hexOf(q), hexOf(serialQ));
        ASSERT_EQ(hexOf(rest), hexOf(serialRest));
    }
}

// Both halves of the key agreement as the connector computes them, against the peer's.
TEST(Stortala, AgreementValuesMatchThePeers) {
    std::mt19937 rng(1104);
    // Half of the modulus minus one; the secret exponents below are reduced to stay under it.
    Stortala upper = mismunur(groupModulus(), bigOne());
    hlidraHaegri(upper, 1);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Stortala x = afgangur(randomValue(rng, 2 + static_cast<int>(rng() % 318)), upper);
        const std::string xText = tilTugatexta(x);
        const talvpeer::Agreement client(xText);
        // The client is built from the test's own exponent, so its public value can be recomputed
        // with veldiMod; the server picks its own.
        const talvpeer::Agreement server;
        const std::string clientValue = tilTugatexta(veldiMod(bigTwo(), x, groupModulus()));
        EXPECT_EQ(clientValue, client.publicValue());

        const std::string serverValue = server.publicValue();
        Stortala y;
        fraTugatexta(y, serverValue.c_str());
        // Each side raises the other's public value to its own exponent. Both arrive at 2 to the
        // product of the two exponents, so the order in which they are applied makes no
        // difference.
        Stortala shared = veldiMod(y, x, groupModulus());
        const std::string bigEndian = server.sharedValue(clientValue);
        ASSERT_FALSE(bigEndian.empty());
        // hexOf drops leading zero bytes, so the peer's big-endian bytes match only if they carry
        // no padding either.
        EXPECT_EQ(hexOf(shared), hex(reinterpret_cast<const unsigned char*>(bigEndian.data()),
                                     static_cast<int>(bigEndian.size())));
        EXPECT_EQ(client.sharedValue(serverValue), bigEndian);
    }
}

TEST(Stortala, ShiftsAndAnd) {
    std::mt19937 rng(3);
    const Stortala a = randomValue(rng, 640);
    const Bn bnA = toBn(a);
    Bn expected(BN_new());
    // The counts sit on and around word borders; 640 and 700 shift everything out and must give
    // zero.
    for (int k : {0, 1, 31, 32, 33, 64, 319, 639, 640, 700}) {
        SCOPED_TRACE("k = " + std::to_string(k));
        Stortala right = a;
        hlidraHaegri(right, k);
        BN_rshift(expected.get(), bnA.get(), k);
        EXPECT_EQ(hexOf(right), bnHex(expected.get()));

        Stortala left = a;
        hlidraVinstri(left, k);
        BN_lshift(expected.get(), bnA.get(), k);
        // BN_lshift lets the number grow, so it is cut to 640 bits to match a shift that drops its
        // high bits. For k = 0 there is nothing to cut.
        BN_mask_bits(expected.get(), 640);
        EXPECT_EQ(hexOf(left), bnHex(expected.get()));
    }
    // With only 500 bits in b, the top four words of the result must be zero although a fills
    // them.
    const Stortala b = randomValue(rng, 500);
    const Stortala both = bitaOg(a, b);
    for (int i = 0; i < kValueWords; ++i)
        EXPECT_EQ(both.w[kValueWord + i], a.w[kValueWord + i] & b.w[kValueWord + i]);
}
