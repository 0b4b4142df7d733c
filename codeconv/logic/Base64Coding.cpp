// Base64 without line breaks, and the lenient decoder whose quirks callers rely on.
#include <array>
#include <cstring>

#include "codeconv/logic/ByteSink.h"
#include "codeconv/logic/CodecCores.h"
#include "codeconv/logic/DigitTables.h"
#include "codeconv/logic/PzConv.h"

using namespace pzconv;

namespace {

using u8 = std::uint8_t;

// Two output characters per 12 input bits: three input bytes cost two lookups.
const std::array<std::array<u8, 2>, 4096> kB64DigitPairs = [] {
    std::array<std::array<u8, 2>, 4096> t{};
    for (int v = 0; v < 4096; ++v)
        t[v] = {static_cast<u8>(kB64Digits[v >> 6]), static_cast<u8>(kB64Digits[v & 63])};
    return t;
}();

// A value of 64 (outside the alphabet, "=" included) contributes no bits.
inline unsigned bitsOf(u8 c) {
    const u8 v = kB64Value[c];
    return v == kB64Outside ? 0 : v;
}

}  // namespace

u8* pzconv::b64EncodeInto(const u8* s, std::size_t n, u8* w) {
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3, w += 4) {
        const unsigned v = unsigned(s[i]) << 16 | unsigned(s[i + 1]) << 8 | s[i + 2];
        std::memcpy(w, kB64DigitPairs[v >> 12].data(), 2);
        std::memcpy(w + 2, kB64DigitPairs[v & 0xFFF].data(), 2);
    }
    if (n - i == 1) {
        const unsigned v = unsigned(s[i]) << 4;
        std::memcpy(w, kB64DigitPairs[v].data(), 2);
        w[2] = w[3] = '=';
        w += 4;
    } else if (n - i == 2) {
        const unsigned v = (unsigned(s[i]) << 8 | s[i + 1]) << 2;
        std::memcpy(w, kB64DigitPairs[v >> 6].data(), 2);
        w[2] = static_cast<u8>(kB64Digits[v & 63]);
        w[3] = '=';
        w += 4;
    }
    return w;
}

std::string TPzConv::B64Encode(std::string_view text) {
    std::string out = freshBuffer(b64EncodedSize(text.size()));
    b64EncodeInto(bytesOf(text), text.size(), reinterpret_cast<u8*>(out.data()));
    return out;
}

// The second and third byte of a group are kept only when they are not zero; that is how
// the pad characters vanish, and a real zero byte there is lost.
u8* pzconv::b64DecodeInto(const u8* s, std::size_t n, u8* w) {
    for (std::size_t i = 0; i + 4 <= n; i += 4) {
        const unsigned v = bitsOf(s[i]) << 18 | bitsOf(s[i + 1]) << 12 |
                           bitsOf(s[i + 2]) << 6 | bitsOf(s[i + 3]);
        const u8 second = static_cast<u8>(v >> 8);
        const u8 third = static_cast<u8>(v);
        w[0] = static_cast<u8>(v >> 16);
        w[1] = second;
        w += 1 + (second != 0);
        w[0] = third;
        w += third != 0;
    }
    return w;
}

std::string TPzConv::B64Decode(std::string_view text) {
    ByteSink sink(text.size(), text.size() / 4 * 3 + 1);
    u8* w = b64DecodeInto(bytesOf(text), text.size(), sink.begin());
    return sink.finish(w);
}
