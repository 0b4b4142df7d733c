// Form URL encoding, byte by byte.
#include <array>
#include <cstring>

#include "codeconv/logic/ByteSink.h"
#include "codeconv/logic/DigitTables.h"
#include "codeconv/logic/PzConv.h"

using namespace pzconv;

namespace {

// The encoded form of every byte: its length, then up to three characters. Writing all
// three and moving on by the length keeps the loop free of branches on the text.
struct WebForm {
    std::uint8_t length;
    std::uint8_t chars[3];
};

constexpr std::array<WebForm, 256> kWebForm = [] {
    std::array<WebForm, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<std::uint8_t>(b);
        if (c >= 0x80)
            t[b] = {3, {'%', static_cast<std::uint8_t>(kHexDigits[c >> 4]), static_cast<std::uint8_t>(kHexDigits[c & 15])}};
        else
            t[b] = {1, {c == ' ' ? std::uint8_t{'+'} : c, 0, 0}};
    }
    return t;
}();

}  // namespace

std::string TPzConv::WebEncode(std::string_view text) {
    const auto* s = bytesOf(text);
    const std::size_t n = text.size();
    ByteSink sink(n, firstBlockRoom(n, 3));
    std::uint8_t* w = sink.begin();
    std::size_t i = 0;
    while (i < n) {
        const std::size_t stop = std::min(n, i + kBlock);
        w = sink.room(w, 3 * (stop - i) + kSlack, i);
        for (; i < stop; ++i) {
            const WebForm& form = kWebForm[s[i]];
            std::memcpy(w, form.chars, 3);
            w += form.length;
        }
    }
    return sink.finish(w);
}

// A "%" with no byte after it carries no digits to decode and stays a "%": reading it
// as the byte 0 would put a NUL into text that never held one.
std::string TPzConv::WebDecode(std::string_view text) {
    const auto* s = bytesOf(text);
    const std::size_t n = text.size();
    ByteSink sink(n, n);
    std::uint8_t* w = sink.begin();
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t c = s[i];
        if (c == '%' && i + 1 < n) {
            const std::uint8_t high = kHexValue[s[i + 1]];
            const std::uint8_t low = i + 2 < n ? kHexValue[s[i + 2]] : 0;
            *w++ = static_cast<std::uint8_t>(high * 16 + low);
            i += 3;
        } else {
            *w++ = c == '+' ? ' ' : c;
            ++i;
        }
    }
    return sink.finish(w);
}
