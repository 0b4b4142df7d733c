// Walking a Shift_JIS text character by character from its start.
#pragma once

#include <cstddef>
#include <string_view>

#include "editing/logic/JisLayout.h"
#include "editing/logic/ShiftJis.h"

namespace sjis {

// Calls single(i) for every one-byte character and pair(i, code) for every two-byte
// character, in text order; i is the character's offset.
template <class OnSingle, class OnPair>
void ForEachChar(std::string_view text, OnSingle&& single, OnPair&& pair) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        if (IsLeadByte(p[i]) && i + 1 < n && p[i + 1] != 0) {
            pair(i, CodeAt(p + i));
            i += 2;
        } else {
            single(i);
            i += 1;
        }
    }
}

}  // namespace sjis
