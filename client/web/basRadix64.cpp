/*
 * Turns Base64 text into bytes with a lookup table built once, on the first call that needs it,
 * collecting four usable characters at a time into three bytes.
 */
#include "basRadix64.h"

#include "vberror.h"

#include <array>

namespace web {
namespace {

constexpr int kPad = 64;

std::array<int, 256> InitDecodeTable() {
    std::array<int, 256> table{};
    table.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    table['='] = kPad;
    return table;
}

}  // namespace

QByteArray Base64Decode(const QString& text) {
    if (text.size() < 4) return {};
    static const std::array<int, 256> table = InitDecodeTable();
    // Room for as many whole groups as the text could hold; skipped characters and padding only
    // make the result shorter, and the end cuts it to size.
    QByteArray out(text.size() / 4 * 3, '\0');
    int group[4];
    int inGroup = 0;
    qsizetype at = 0;
    for (QChar c : text) {
        if (c.unicode() > 255) continue;
        const int v = table[c.unicode()];
        if (v < 0) continue;
        group[inGroup++] = v;
        if (inGroup < 4) continue;
        const int a = group[0], b = group[1], cc = group[2], d = group[3];
        out[at++] = static_cast<char>(((a << 2) | (b >> 4)) & 0xFF);
        out[at++] = static_cast<char>((((b & 0x0F) << 4) | ((cc >> 2) & 0x0F)) & 0xFF);
        out[at++] = static_cast<char>((((cc & 0x03) << 6) | d) & 0xFF);
        // Padding has still produced a byte, which is taken back here: "QQ==" reads as 16, 16, 64,
        // 64, writes 65 and two more bytes, and ends as the single byte "A".
        if (d == kPad) out[--at] = 0;
        if (cc == kPad) out[--at] = 0;
        inGroup = 0;
    }
    if (at == 0) vb::raise(vb::SubscriptOutOfRange);
    out.truncate(at);
    return out;
}

}  // namespace web
