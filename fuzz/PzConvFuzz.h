// Shared by the code converter's fuzz targets.
#pragma once

#include <string>
#include <string_view>

#include "codeconv/logic/PzConv.h"
#include "fuzz/FuzzCheck.h"

// Both properties from one byte, every combination reachable.
inline TPzConv converterFor(std::uint8_t setting) {
    TPzConv conv;
    conv.JisByteCodeType = static_cast<TJisByteCodeType>(setting & 1);
    conv.JisKanaConvType = static_cast<TJisKanaConvType>((setting >> 1) % 3);
    return conv;
}

inline std::string kanaStep(const TPzConv& conv, std::string_view s) {
    switch (conv.JisKanaConvType) {
    case ktZenWithDaku: return TPzConv::HanToZen(s);
    case ktZenSepaDaku: return TPzConv::HanToZen2(s);
    default: return std::string(s);
    }
}

inline bool leadSet(unsigned char b) { return cp932::isLeadByte(b); }

// Text whose two-byte characters all lie on the 94 x 94 grid and that holds no ESC: the
// JIS form of such text converts back to it. FD and FE are EUC-JP code bytes, so text
// meant for the EUC-JP round trip must not hold them as one-byte characters.
inline bool onGridWithoutEsc(std::string_view s, bool forEuc) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 0x1B || (forEuc && (c == 0xFD || c == 0xFE))) return false;
        if (!leadSet(c)) continue;
        if (c > 0xEF || i + 1 == s.size()) return false;
        const auto t = static_cast<unsigned char>(s[++i]);
        if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
    }
    return true;
}
