#pragma once
// The server's half of the link cipher: the shared group, the key material rule and RC4.
// RC4 is written here rather than taken from OpenSSL so that the peer does not share a
// library's assumptions with the connector it checks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace talvpeer {

inline constexpr const char* kModulusHex =
    "FDA8DCA15620DAE482CE437922A73BF515111ED6B9ECD48F15C36460DE028703A817074F8F06189B";
inline constexpr unsigned kGenerator = 2;
inline constexpr std::string_view kConfirmWord = "TENGT";

class Rc4 {
public:
    Rc4();                                  // unkeyed: the identity permutation
    explicit Rc4(std::string_view key);     // key schedule over the key's bytes, indices at 0
    void apply(char* data, size_t n);       // exclusive-or with the keystream; the state advances
    std::string apply(std::string_view data);

private:
    std::array<uint8_t, 256> m_s{};
    uint8_t m_i = 0;
    uint8_t m_j = 0;
};

// The 80-byte form of a value below 2^640: words of 32 bits from the least significant,
// each written most significant byte first. bigEndian is the value's magnitude.
std::array<uint8_t, 80> byteForm(std::string_view bigEndian);

// 256 bytes of key material: the bytes before the last non-zero byte of the byte form,
// repeated. Empty when that byte is the first one (or there is none).
std::string keyMaterial(const std::array<uint8_t, 80>& form);

// One side of the key agreement over the shared group.
class Agreement {
public:
    Agreement();                                     // secret drawn from [2, (p-1)/2 - 1]
    explicit Agreement(std::string_view secretDecimal);
    ~Agreement();
    Agreement(const Agreement&) = delete;
    Agreement& operator=(const Agreement&) = delete;

    std::string publicValue() const;                 // g^secret mod p, decimal, no leading zeros

    // The big-endian shared value for the other side's decimal public value; empty when the
    // text is not all digits or the value is not within 1 < v < p-1.
    std::string sharedValue(std::string_view otherDecimal) const;

    static std::string modulusDecimal();
    static std::string modulusMinusOneDecimal();

private:
    struct Numbers;
    std::unique_ptr<Numbers> m_n;
};

}  // namespace talvpeer
