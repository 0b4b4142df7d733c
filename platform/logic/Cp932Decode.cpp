// Shift_JIS bytes -> UTF-8, and the labels the editor shows for escapes.
#include <algorithm>

#include "platform/logic/Cp932.h"
#include "platform/logic/Cp932Lookup.h"
#include "platform/logic/Cp932Utf8.h"

namespace cp932 {
namespace {

using detail::writeUtf8;

// Input bytes handled between checks of the output room. Every input byte yields at
// most 4 output bytes (a lone byte escape), so a chunk needs at most 4 * kChunk + 4.
constexpr std::size_t kChunk = 4096;

std::size_t RoomFor(std::size_t chunk) { return 4 * chunk + 4; }

// Writes the UTF-8 of what is decoded; the counter only adds up its length.
struct Utf8Writer {
    char* w;
    void put(char32_t cp) {
        if (cp >= 0x800 && cp < 0x10000) {  // kanji and kana: the bulk of a memo
            w[0] = static_cast<char>(0xE0 | cp >> 12);
            w[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            w[2] = static_cast<char>(0x80 | (cp & 0x3F));
            w += 3;
        } else {
            w = writeUtf8(w, cp);
        }
    }
};

struct Utf8Counter {
    std::size_t length = 0;
    void put(char32_t cp) { length += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }
};

// Decodes p[i..] until chunkEnd (a pair may take one byte past it) into sink. One walk for
// decode and decodedLength, so the length can never disagree with the text.
template <class Sink>
void decodeChunk(const unsigned char* p, std::size_t n, std::size_t& i, std::size_t chunkEnd,
                 Sink& sink) {
    while (i < chunkEnd) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            sink.put(b);
            ++i;
        } else if (isLeadByte(b) && i + 1 < n && canTrail(p[i + 1])) {
            const unsigned char t = p[i + 1];
            const char16_t ch = detail::pairChar(b, t);
            sink.put(ch != 0 ? char32_t{ch} : kEscapeBase + (b << 8 | t));
            i += 2;
        } else {
            const char16_t ch = detail::singleByteChar(b);
            sink.put(ch != 0 ? char32_t{ch} : kEscapeBase + b);
            ++i;
        }
    }
}

std::string hexLabel(unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string label(1 + digits, 'x');
    for (int d = digits; d >= 1; --d, value >>= 4) label[d] = kHex[value & 0xF];
    return label;
}

}  // namespace

std::string decode(std::string_view sjis) {
    const auto* p = reinterpret_cast<const unsigned char*>(sjis.data());
    const std::size_t n = sjis.size();
    // Kanji text grows by half (2 bytes -> 3); text that grows more reallocates a few times.
    // The room for one chunk is counted from the bytes that are left: the string keeps its
    // storage, and a few bytes decoded (a replacement text) must not each hold 16 KB.
    std::string out(n + n / 2 + RoomFor(std::min(n, kChunk)), '\0');
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < n) {
        const std::size_t room = RoomFor(std::min(n - i, kChunk));
        if (out.size() - used < room) out.resize(std::max(2 * out.size(), used + room));
        Utf8Writer writer{out.data() + used};
        decodeChunk(p, n, i, std::min(n, i + kChunk), writer);
        used = static_cast<std::size_t>(writer.w - out.data());
    }
    out.resize(used);
    return out;
}

std::size_t decodedLength(std::string_view sjis) {
    const auto* p = reinterpret_cast<const unsigned char*>(sjis.data());
    const std::size_t n = sjis.size();
    Utf8Counter counter;
    std::size_t i = 0;
    decodeChunk(p, n, i, n, counter);
    return counter.length;
}

std::string escapeLabel(char32_t escape) {
    if (!isEscape(escape)) return {};
    const unsigned code = escape - kEscapeBase;
    if (code <= 0xFF) return hexLabel(code, 2);
    if (!isLeadByte(static_cast<unsigned char>(code >> 8))) return "?";
    if (const char16_t ch = detail::duplicateChar(code)) {
        char buf[4];
        return std::string(buf, detail::writeUtf8(buf, ch));
    }
    return hexLabel(code, 4);
}

std::string decodeForOthers(std::string_view sjis) {
    const std::string shown = decode(sjis);
    std::string out;
    out.reserve(shown.size());
    const auto* p = reinterpret_cast<const unsigned char*>(shown.data());
    for (std::size_t i = 0; i < shown.size();) {
        // decode() writes well-formed UTF-8; escapes are the only 4-byte sequences.
        if (p[i] < 0xF0) {
            const std::size_t n = p[i] < 0x80 ? 1 : p[i] < 0xE0 ? 2 : 3;
            out.append(shown, i, n);
            i += n;
            continue;
        }
        const detail::Utf8Char u = detail::readUtf8(p + i, shown.size() - i);
        const unsigned code = u.cp - kEscapeBase;
        const char16_t ch = code > 0xFF ? detail::duplicateChar(code) : 0;
        char buf[4];
        out.append(buf, writeUtf8(buf, ch != 0 ? char32_t{ch} : U'\uFFFD'));
        i += static_cast<std::size_t>(u.length);
    }
    return out;
}

}  // namespace cp932
