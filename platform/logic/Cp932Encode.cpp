// UTF-8 -> Shift_JIS bytes: the exact inverse of decode(), and the lenient form for text
// that comes from outside the program.
#include <algorithm>

#include "platform/logic/Cp932.h"
#include "platform/logic/Cp932Lookup.h"
#include "platform/logic/Cp932Utf8.h"

namespace cp932 {
namespace {

constexpr int kNoCode = -1;

// The Shift_JIS code of cp: a byte (0..0xFF), a pair (>= 0x8100) or kNoCode.
// An escape stands for its raw byte or pair, whatever those bytes are.
int codeOf(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp <= 0xFFFF) {
        const int code = detail::kEncodeTable[cp];
        return code != 0 ? code : kNoCode;
    }
    if (!isEscape(cp)) return kNoCode;
    const unsigned raw = cp - kEscapeBase;
    if (raw <= 0xFF || isLeadByte(static_cast<unsigned char>(raw >> 8))) return static_cast<int>(raw);
    return kNoCode;
}

// Characters people type or paste that Windows writes as a near-identical code. These
// codes decode to other characters (0x815C to U+2015, 0x8160 to U+FF5E, ...), so they
// serve text from outside only: decode() and encode() stay each other's inverse.
int lookAlikeCode(char32_t cp) {
    switch (cp) {
        case 0x00A5: return 0x5C;    // YEN SIGN: 0x5C is the yen sign in JIS X 0201
        case 0x203E: return 0x7E;    // OVERLINE: likewise 0x7E
        case 0x2014: return 0x815C;  // EM DASH, what most programs give for the JIS dash
        case 0x301C: return 0x8160;  // WAVE DASH
        case 0x2016: return 0x8161;  // DOUBLE VERTICAL LINE
        case 0x2212: return 0x817C;  // MINUS SIGN
        case 0x00A2: return 0x8191;  // CENT SIGN
        case 0x00A3: return 0x8192;  // POUND SIGN
        case 0x00AC: return 0x81CA;  // NOT SIGN
        case 0x00A6: return 0xFA55;  // BROKEN BAR
        default: return kNoCode;
    }
}

struct ByteWriter {
    char* w;
    void put(int code) {
        if (code > 0xFF) *w++ = static_cast<char>(code >> 8);
        *w++ = static_cast<char>(code & 0xFF);
    }
};

struct ByteCounter {
    std::size_t count = 0;
    void put(int code) { count += code > 0xFF ? 2 : 1; }
};

// One walk for encode, encodeExternal and encodedLength, so the length can never
// disagree with the bytes. A malformed UTF-8 byte becomes one '?', as does a character
// without a code.
template <bool External, class Sink>
void encodeInto(std::string_view utf8, Sink& sink) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            sink.put(p[i++]);
            continue;
        }
        // Most of a Japanese memo: a three-byte sequence that needs none of the checks
        // of E0 (overlongs) and ED (surrogates), for a character of the table.
        if (n - i >= 3 && p[i] >= 0xE1 && p[i] != 0xED && p[i] < 0xF0 &&
            detail::isContinuation(p[i + 1]) && detail::isContinuation(p[i + 2])) {
            const unsigned cp = (p[i] & 0x0Fu) << 12 | (p[i + 1] & 0x3Fu) << 6 | (p[i + 2] & 0x3Fu);
            const int code = detail::kEncodeTable[cp];
            if (code != 0) {
                sink.put(code);
                i += 3;
                continue;
            }
        }
        const detail::Utf8Char u = detail::readUtf8(p + i, n - i);
        if (u.length == 0) {
            sink.put('?');
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(u.length);
        int code = codeOf(u.cp);
        if (External && code == kNoCode) code = lookAlikeCode(u.cp);
        sink.put(code == kNoCode ? '?' : code);
    }
}

// Shift_JIS is never longer than the UTF-8 it comes from (1 byte -> 1, 2..4 -> at most 2).
template <bool External>
std::string encodeAs(std::string_view utf8) {
    std::string out(utf8.size(), '\0');
    ByteWriter writer{out.data()};
    encodeInto<External>(utf8, writer);
    out.resize(static_cast<std::size_t>(writer.w - out.data()));
    return out;
}

}  // namespace

std::string encode(std::string_view utf8) { return encodeAs<false>(utf8); }

void encodeInPlace(std::string& text) {
    // Each character's bytes are read before its code is written, never past them.
    ByteWriter writer{text.data()};
    encodeInto<false>(std::string_view(text), writer);
    text.resize(static_cast<std::size_t>(writer.w - text.data()));
}

std::string encodeExternal(std::string_view utf8) { return encodeAs<true>(utf8); }

std::vector<char32_t> charsWithoutCode(std::string_view utf8) {
    std::vector<char32_t> found;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const detail::Utf8Char u = detail::readUtf8(p + i, utf8.size() - i);
        const char32_t cp = u.length == 0 ? kMalformed : u.cp;
        i += u.length == 0 ? 1 : static_cast<std::size_t>(u.length);
        if (u.length != 0 && (codeOf(cp) != kNoCode || lookAlikeCode(cp) != kNoCode)) continue;
        if (std::find(found.begin(), found.end(), cp) == found.end()) found.push_back(cp);
    }
    return found;
}

bool encodesExternally(std::string_view utf8) { return charsWithoutCode(utf8).empty(); }

bool isWellFormedUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const detail::Utf8Char u = detail::readUtf8(p + i, text.size() - i);
        if (u.length == 0) return false;
        i += static_cast<std::size_t>(u.length);
    }
    return true;
}

std::size_t encodedLength(std::string_view utf8) {
    ByteCounter counter;
    encodeInto<false>(utf8, counter);
    return counter.count;
}

CharSize firstCharSize(std::string_view utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    if (p[0] < 0x80) return {1, 1};
    const detail::Utf8Char u = detail::readUtf8(p, utf8.size());
    if (u.length == 0) return {1, 1};
    return {u.length, codeOf(u.cp) > 0xFF ? 2 : 1};
}

int encodeCodePoint(char32_t cp, unsigned char out[2]) {
    const int code = codeOf(cp);
    if (code == kNoCode) return 0;
    if (code > 0xFF) {
        out[0] = static_cast<unsigned char>(code >> 8);
        out[1] = static_cast<unsigned char>(code & 0xFF);
        return 2;
    }
    out[0] = static_cast<unsigned char>(code);
    return 1;
}

}  // namespace cp932
