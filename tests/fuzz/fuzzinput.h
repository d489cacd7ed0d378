#pragma once
// Taking a fuzz input apart: small choices first, then byte strings, then the rest.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint16_t word() { return static_cast<uint16_t>(byte() << 8 | byte()); }
    // n bytes, fewer at the end of the input.
    std::string bytes(size_t n) {
        n = std::min(n, m_size - m_pos);
        std::string out(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return out;
    }
    // A string whose length is the next byte.
    std::string shortString() { return bytes(byte()); }
    // A string whose length is the next two bytes.
    std::string longString() { return bytes(word()); }
    std::string rest() { return bytes(m_size - m_pos); }
    bool empty() const { return m_pos >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

}  // namespace fuzz
