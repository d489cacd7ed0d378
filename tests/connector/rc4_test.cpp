/*
 * Checks the RC4 stream against known ciphertexts, then the step that turns a big number into key
 * bytes. The helpers key a state, encipher a copy in place and print it as hex, so a mismatch is
 * readable in the test output. The key material tests build numbers from one or two words and
 * compare the resulting states with ones keyed directly.
 */
#include "rc4.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace korvall;

namespace {

std::string hex(const unsigned char* bytes, size_t n) {
    std::string out;
    // Room for a space, two digits and the terminator.
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, i == 0 ? "%02X" : " %02X", bytes[i]);
        out += buf;
    }
    return out;
}

std::string encipher(const std::string& key, const std::string& plain) {
    Rc4State state;
    rc4Lykilrod(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()), state);
    std::string bytes = plain;
    rc4Sending(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), state);
    return hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Only the two lowest value words are set; low is the less significant one.
Stortala fromWords(uint32_t low, uint32_t next = 0) {
    Stortala s;
    s.w[kValueWord] = low;
    s.w[kValueWord + 1] = next;
    return s;
}

}  // namespace

TEST(Rc4, PublishedVectors) {
    EXPECT_EQ(encipher("Key", "Plaintext"), "BB F3 16 E8 D9 40 AF 0A D3");
    EXPECT_EQ(encipher("Secret", "Attack at dawn"), "45 A0 1F 64 5F C3 5B 38 35 52 54 4B 9B F5");
}

TEST(Rc4, StreamContinuesAcrossCalls) {
    Rc4State whole;
    Rc4State pieces;
    const unsigned char key[] = {1, 2, 3, 4, 5};
    rc4Lykilrod(key, 5, whole);
    rc4Lykilrod(key, 5, pieces);
    // Enciphering zeros yields the bare key stream, so comparing a and b compares the streams
    // themselves.
    unsigned char a[40] = {};
    unsigned char b[40] = {};
    rc4Sending(a, 40, whole);
    rc4Sending(b, 3, pieces);
    // A call with length 0 must not advance the stream, or the 37 bytes after it would differ.
    rc4Sending(b + 3, 0, pieces);
    rc4Sending(b + 3, 37, pieces);
    EXPECT_EQ(hex(a, 40), hex(b, 40));
    // Deciphering with a state keyed alike gives the text back.
    unsigned char text[] = "TENGT";
    // Each direction needs its own state, since enciphering advances the one it is given.
    Rc4State send;
    Rc4State receive;
    rc4Lykilrod(key, 5, send);
    rc4Lykilrod(key, 5, receive);
    rc4Sending(text, 5, send);
    EXPECT_NE(std::memcmp(text, "TENGT", 5), 0);
    rc4Sending(text, 5, receive);
    EXPECT_EQ(std::memcmp(text, "TENGT", 5), 0);
}

TEST(KeyMaterial, RepeatsTheBytesBeforeTheLastNonZeroOne) {
    unsigned char material[kKeyMaterialSize];

    // Last non-zero byte at position 3: bytes 0-2 repeated, 85 times and one more byte.
    const Stortala s3 = fromWords(0xA1B2C3D4);
    // The bytes are A1 B2 C3 D4. The last non-zero one, D4, only marks the end and is not part of
    // the key, so n is 3.
    ASSERT_EQ(buildKeyMaterial(s3, material), 3);
    for (int k = 0; k < kKeyMaterialSize; ++k) {
        const unsigned char expected[] = {0xA1, 0xB2, 0xC3};
        ASSERT_EQ(material[k], expected[k % 3]) << "byte " << k;
    }
    EXPECT_EQ(material[255], 0xA1);

    // 0x0102030405: byte form 02 03 04 05 00 00 00 01, so n = 7.
    const Stortala s7 = fromWords(0x02030405, 0x01);
    ASSERT_EQ(buildKeyMaterial(s7, material), 7);
    const unsigned char seven[] = {0x02, 0x03, 0x04, 0x05, 0x00, 0x00, 0x00};
    for (int k = 0; k < kKeyMaterialSize; ++k)
        ASSERT_EQ(material[k], seven[k % 7]) << "byte " << k;

    // Keying with the repeated 256 bytes is RC4 keyed with the n bytes themselves.
    Rc4State ut;
    Rc4State inn;
    // RC4 key setup takes key byte k mod length, so 256 bytes that repeat seven give the same
    // table as seven itself. Both directions start from that table.
    ASSERT_TRUE(stillaRc4Lykla(s7, kKeyMaterialSize, ut, inn));
    Rc4State direct;
    rc4Lykilrod(seven, 7, direct);
    EXPECT_EQ(std::memcmp(ut.S, direct.S, 256), 0);
    EXPECT_EQ(std::memcmp(inn.S, direct.S, 256), 0);
    EXPECT_EQ(ut.i, 0);
    EXPECT_EQ(ut.j, 0);
}

// With the last non-zero byte at position 0, or none at all, no bytes come before it. The length
// is then 0 and keying must report failure.
TEST(KeyMaterial, NoMaterialWhenOnlyTheFirstByteIsSet) {
    struct Case { const char* name; uint32_t low; };
    const Case cases[] = {{"zero", 0}, {"first byte only", 0x7F000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char material[kKeyMaterialSize];
        // The filler shows that a refused number leaves the start of the buffer unwritten.
        std::memset(material, 0xEE, sizeof material);
        EXPECT_EQ(buildKeyMaterial(fromWords(c.low), material), 0);
        EXPECT_EQ(material[0], 0xEE);
        Rc4State ut;
        Rc4State inn;
        EXPECT_FALSE(stillaRc4Lykla(fromWords(c.low), kKeyMaterialSize, ut, inn));
    }
}
