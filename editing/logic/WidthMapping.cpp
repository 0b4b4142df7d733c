/*
 * Converts Shift_JIS text between half-width and full-width forms using the width tables.
 * ToFullWidth walks the characters itself and can fold a kana and its sound mark into one code.
 * ToHalfWidth lets ForEachChar split the text and narrows each two-byte code the table knows.
 */
#include <string>

#include "editing/logic/CharClass.h"
#include "editing/logic/CharWalk.h"
#include "editing/logic/WidthTables.h"

namespace editing {
namespace {

void AppendCode(std::string& out, sjis::Code code) {
    out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
}

}  // namespace

std::string ToFullWidth(std::string_view text) {
    std::string out;
    // Each input byte yields at most two output bytes (ASCII and lone kana double, a kana with its
    // mark shrinks to two), so this reserve is never outgrown.
    out.reserve(text.size() * 2);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const std::size_t len = sjis::CharLengthAt(text, i);
        const unsigned char b = p[i];
        if (len == 2) {
            out.append(text.substr(i, 2));
        } else if (width::IsPrintableAscii(b)) {
            AppendCode(out, width::FullWidthOfAscii(b));
        } else if (sjis::IsHalfWidthKana(b)) {
            const sjis::Code joined = i + 1 < n ? width::JoinedKana(b, p[i + 1]) : 0;
            AppendCode(out, joined != 0 ? joined : width::FullWidthOfKana(b));
            // The mark is used up here: with len 1 this step and the one below skip both bytes, so
            // ｶﾞ (B6 DE) becomes the single code ガ, not ガ followed by ゛.
            if (joined != 0) ++i;
        } else {
            // Control bytes, a lone lead byte at the end or before NUL, and any other unmapped
            // one-byte value pass through unchanged.
            out.push_back(static_cast<char>(b));
        }
        i += len;
    }
    return out;
}

std::string ToHalfWidth(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    sjis::ForEachChar(
        text, [&](std::size_t i) { out.push_back(text[i]); },
        [&](std::size_t i, sjis::Code code) {
            const width::HalfForm half = width::HalfWidthOf(code);
            // Codes the table has no half form for, such as kanji and hiragana, keep their two
            // bytes as they are.
            if (half.length == 0)
                out.append(text.substr(i, 2));
            else
                out.append(reinterpret_cast<const char*>(half.bytes), half.length);
        });
    return out;
}

}  // namespace editing
