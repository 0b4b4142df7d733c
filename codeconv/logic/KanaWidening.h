// The kana step: what a half-width katakana byte becomes before Shift_JIS text is turned
// into JIS, EUC-JP or a MIME word. The converters apply it in the same pass as their own
// conversion instead of building the widened text first.
#pragma once

#include <cstddef>

#include "codeconv/logic/JisArithmetic.h"
#include "codeconv/logic/PzConv.h"

namespace pzconv {

inline constexpr bool inRange(u8 c, u8 lo, u8 hi) { return c >= lo && c <= hi; }

// Full-width pair for the half-width one-byte character s[i] (0xA1..0xDF) under `kt`
// (ktZenWithDaku or ktZenSepaDaku). Returns how many input bytes it takes: 2 when a
// following voiced or semi-voiced sound mark was joined into it.
inline std::size_t widenKana(TJisKanaConvType kt, const u8* s, std::size_t i, std::size_t n,
                             BytePair& out) {
    const u8 c = s[i];
    out = {TPzConv::CODE_TABLE[c - 0xA1][0], TPzConv::CODE_TABLE[c - 0xA1][1]};
    if (kt != ktZenWithDaku) return 1;
    const u8 next = byteAt(s, i + 1, n);
    if (next == 0xDE && TPzConv::IsDakuten(c)) {
        if (inRange(out.second, 0x4A, 0x67) || inRange(out.second, 0x6E, 0x7A)) {
            ++out.second;
            return 2;
        }
        if (out.first == 0x83 && out.second == 0x45) {
            out.second = 0x94;  // u + voiced mark = vu
            return 2;
        }
        return 1;
    }
    if (next == 0xDF && TPzConv::IsHanDakuten(c) && inRange(out.second, 0x6E, 0x7A)) {
        out.second = static_cast<u8>(out.second + 2);
        return 2;
    }
    return 1;
}

inline bool widensKana(TJisKanaConvType kt) { return kt == ktZenWithDaku || kt == ktZenSepaDaku; }

}  // namespace pzconv
