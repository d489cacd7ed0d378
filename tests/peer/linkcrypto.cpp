/*
 * Runs one side of a finite-field Diffie-Hellman exchange and derives an RC4 key from its result.
 * Agreement holds the secret and yields the public value as decimal text and the shared value as
 * big-endian bytes; byteForm lays those bytes out in word order, keyMaterial turns the layout into
 * 256 bytes, and these key an Rc4. The caller chains the steps and has to stop at an empty result,
 * because the keyed Rc4 constructor throws on an empty key. An Rc4 carries its position from call
 * to call, so two ends stay in step only by processing the same number of bytes.
 */
#include "linkcrypto.h"

#include <openssl/bn.h>

#include <algorithm>
#include <stdexcept>

namespace talvpeer {

Rc4::Rc4() {
    for (int k = 0; k < 256; ++k)
        m_s[k] = static_cast<uint8_t>(k);
}

Rc4::Rc4(std::string_view key) : Rc4() {
    if (key.empty())
        throw std::invalid_argument("RC4 needs a key");
    uint8_t j = 0;
    for (int k = 0; k < 256; ++k) {
        // The cast wraps j at 256. A shorter key is repeated, while a 256-byte key from
        // keyMaterial has each byte used once.
        j = static_cast<uint8_t>(j + m_s[k] + static_cast<uint8_t>(key[k % key.size()]));
        std::swap(m_s[k], m_s[j]);
    }
}

void Rc4::apply(char* data, size_t n) {
    for (size_t k = 0; k < n; ++k) {
        m_i = static_cast<uint8_t>(m_i + 1);
        m_j = static_cast<uint8_t>(m_j + m_s[m_i]);
        std::swap(m_s[m_i], m_s[m_j]);
        data[k] = static_cast<char>(static_cast<uint8_t>(data[k]) ^ m_s[static_cast<uint8_t>(m_s[m_i] + m_s[m_j])]);
    }
}

std::string Rc4::apply(std::string_view data) {
    std::string out(data);
    apply(out.data(), out.size());
    return out;
}

std::array<uint8_t, 80> byteForm(std::string_view bigEndian) {
    // Strip leading zeros so that only the magnitude counts against the 80-byte limit.
    size_t first = 0;
    while (first < bigEndian.size() && bigEndian[first] == 0)
        ++first;
    bigEndian.remove_prefix(first);
    if (bigEndian.size() > 80)
        throw std::invalid_argument("value does not fit 640 bits");
    std::array<uint8_t, 80> little{};
    for (size_t k = 0; k < bigEndian.size(); ++k)
        little[k] = static_cast<uint8_t>(bigEndian[bigEndian.size() - 1 - k]);
    // Reverses each group of four: 0x0102030405 is 05 04 03 02 01 in little and becomes 02 03 04
    // 05 00 00 00 01 here, followed by zeros.
    std::array<uint8_t, 80> form{};
    for (size_t word = 0; word < 20; ++word)
        for (size_t b = 0; b < 4; ++b)
            form[4 * word + b] = little[4 * word + 3 - b];
    return form;
}

std::string keyMaterial(const std::array<uint8_t, 80>& form) {
    size_t n = 0;
    for (size_t k = 0; k < form.size(); ++k)
        if (form[k] != 0)
            n = k;
    // n is the index of the last non-zero byte and also the repeat length, so index 0 would make j
    // % n divide by zero.
    if (n == 0)
        return {};
    std::string key(256, '\0');
    for (size_t j = 0; j < key.size(); ++j)
        key[j] = static_cast<char>(form[j % n]);
    return key;
}

namespace {

struct BnFree {
    void operator()(BIGNUM* b) const { BN_clear_free(b); }
};
struct CtxFree {
    void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
using Ctx = std::unique_ptr<BN_CTX, CtxFree>;

Bn newBn() {
    Bn b(BN_new());
    if (!b)
        throw std::bad_alloc();
    return b;
}

Bn modulus() {
    BIGNUM* p = nullptr;
    if (!BN_hex2bn(&p, kModulusHex))
        throw std::runtime_error("modulus");
    return Bn(p);
}

std::string toDecimal(const BIGNUM* v) {
    char* text = BN_bn2dec(v);
    if (!text)
        throw std::bad_alloc();
    std::string out(text);
    OPENSSL_free(text);
    return out;
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// ctx is scratch space that even the const methods write to, so one Agreement must not be used
// from two threads at once.
struct Agreement::Numbers {
    Bn p = modulus();
    Bn secret = newBn();
    Ctx ctx{BN_CTX_new()};
};

Agreement::Agreement() : m_n(std::make_unique<Numbers>()) {
    // (p-1)/2 - 2 values: 0 .. (p-1)/2 - 3, shifted up by 2.
    Bn range = newBn();
    BN_rshift1(range.get(), m_n->p.get());
    BN_sub_word(range.get(), 2);
    if (!BN_rand_range(m_n->secret.get(), range.get()))
        throw std::runtime_error("random secret");
    BN_add_word(m_n->secret.get(), 2);
}

Agreement::Agreement(std::string_view secretDecimal) : m_n(std::make_unique<Numbers>()) {
    if (!allDigits(secretDecimal))
        throw std::invalid_argument("secret must be decimal digits");
    // BN_dec2bn writes into the number it is given, so ownership leaves m_n for the call and
    // returns with reset.
    BIGNUM* s = m_n->secret.release();
    std::string text(secretDecimal);
    BN_dec2bn(&s, text.c_str());
    m_n->secret.reset(s);
}

Agreement::~Agreement() = default;

std::string Agreement::publicValue() const {
    Bn g = newBn();
    BN_set_word(g.get(), kGenerator);
    Bn v = newBn();
    BN_mod_exp(v.get(), g.get(), m_n->secret.get(), m_n->p.get(), m_n->ctx.get());
    return toDecimal(v.get());
}

std::string Agreement::sharedValue(std::string_view otherDecimal) const {
    if (!allDigits(otherDecimal) || otherDecimal.size() > 200)
        return {};
    BIGNUM* raw = nullptr;
    std::string text(otherDecimal);
    BN_dec2bn(&raw, text.c_str());
    Bn other(raw);
    Bn pMinusOne = newBn();
    BN_copy(pMinusOne.get(), m_n->p.get());
    BN_sub_word(pMinusOne.get(), 1);
    // With 0, 1 or p-1 the result could only be 0, 1 or p-1, whatever the secret is.
    if (BN_cmp(other.get(), BN_value_one()) <= 0 || BN_cmp(other.get(), pMinusOne.get()) >= 0)
        return {};
    Bn s = newBn();
    BN_mod_exp(s.get(), other.get(), m_n->secret.get(), m_n->p.get(), m_n->ctx.get());
    std::string out(static_cast<size_t>(BN_num_bytes(s.get())), '\0');
    BN_bn2bin(s.get(), reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

std::string Agreement::modulusDecimal() {
    return toDecimal(modulus().get());
}

std::string Agreement::modulusMinusOneDecimal() {
    Bn p = modulus();
    BN_sub_word(p.get(), 1);
    return toDecimal(p.get());
}

}  // namespace talvpeer
