// RFC 2047 encoded words of the one form this program writes: "=?ISO-2022-JP?B?...?=".
#include <algorithm>
#include <cstring>

#include "codeconv/logic/ByteSink.h"
#include "codeconv/logic/CodecCores.h"
#include "codeconv/logic/JisArithmetic.h"
#include "codeconv/logic/PzConv.h"

using namespace pzconv;

namespace {

constexpr std::string_view kOpening = "=?ISO-2022-JP?B?";
constexpr std::string_view kClosing = "?=";

inline u8 asciiUpper(u8 c) { return c >= 'a' && c <= 'z' ? static_cast<u8>(c - 32) : c; }

bool opensWordAt(const u8* s, std::size_t i, std::size_t n) {
    if (n - i < kOpening.size()) return false;
    for (std::size_t k = 0; k < kOpening.size(); ++k)
        if (asciiUpper(s[i + k]) != static_cast<u8>(kOpening[k])) return false;
    return true;
}

bool closesWordAt(const u8* s, std::size_t i, std::size_t n) {
    return i + 1 < n && s[i] == '?' && s[i + 1] == '=';
}

// Only "=" and "?" can start an opening or a closing.
inline bool isMarkStart(u8 c) { return c == '=' || c == '?'; }

// The word's Base64 text becomes JIS bytes in `scratch`, then Shift_JIS at w.
u8* decodeWord(const std::string& word, std::string& scratch, u8* w) {
    scratch.resize(word.size() / 4 * 3 + 1);
    auto* jis = reinterpret_cast<u8*>(scratch.data());
    const u8* jisEnd = b64DecodeInto(bytesOf(word), word.size(), jis);
    return jisToSjisInto(jis, static_cast<std::size_t>(jisEnd - jis), w);
}

}  // namespace

std::string TPzConv::MIMEHeaderEncode(std::string_view s) const {
    if (std::none_of(s.begin(), s.end(), [](char c) { return isLead(static_cast<u8>(c)); }))
        return std::string(s);
    // SJisToJis applies the kana step itself.
    const std::string jis = SJisToJis(s);
    std::string word = freshBuffer(kOpening.size() + b64EncodedSize(jis.size()) + kClosing.size());
    auto* w = reinterpret_cast<u8*>(word.data());
    w = std::copy(kOpening.begin(), kOpening.end(), w);
    w = b64EncodeInto(bytesOf(jis), jis.size(), w);
    std::copy(kClosing.begin(), kClosing.end(), w);
    return word;
}

// Decoded words are never longer than their Base64 text, so the output never outgrows
// the input. Nothing here recurses: openings inside a word are skipped in the same loop.
std::string TPzConv::MIMEHeaderDecode(std::string_view text) {
    const u8* s = bytesOf(text);
    const std::size_t n = text.size();
    ByteSink sink(n, n);
    u8* w = sink.begin();
    std::string word, scratch;
    bool inside = false;
    std::size_t i = 0;
    while (i < n) {
        if (!isMarkStart(s[i])) {
            // Plain bytes: take the whole run at once.
            std::size_t end = i + 1;
            while (end < n && !isMarkStart(s[end])) ++end;
            if (inside) {
                word.append(text.data() + i, end - i);
            } else {  // a closing has already flushed the word
                std::memcpy(w, s + i, end - i);
                w += end - i;
            }
            i = end;
            continue;
        }
        if (opensWordAt(s, i, n)) {
            inside = true;
            i += kOpening.size();
            continue;
        }
        if (closesWordAt(s, i, n)) {
            // The byte after a closing is taken as it is, never as a new opening.
            inside = false;
            i += kClosing.size();
        }
        if (inside) {
            if (i < n) word.push_back(static_cast<char>(s[i]));
        } else {
            if (!word.empty()) { w = decodeWord(word, scratch, w); word.clear(); }
            if (i < n) *w++ = s[i];
        }
        ++i;
    }
    // A word still open at the end has no closing and is dropped.
    return sink.finish(w);
}
