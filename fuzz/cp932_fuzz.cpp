// Any byte string must survive decode then encode unchanged, and decode must give
// well-formed UTF-8 with the same CR, LF and NUL bytes (they never join a pair). The same bytes read as UTF-8 must encode without a read past the
// end, never growing, with encodedLength agreeing with encode.
#include <algorithm>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/logic/Cp932.h"

namespace {

bool wellFormedUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int extra = b < 0x80 ? 0 : b < 0xC2 ? -1 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : b < 0xF5 ? 3 : -1;
        if (extra < 0 || s.size() - i <= static_cast<std::size_t>(extra)) return false;
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzBytes(data, size);

    const std::string shown = cp932::decode(input);
    FUZZ_CHECK(wellFormedUtf8(shown));
    FUZZ_CHECK(cp932::encode(shown) == input);
    FUZZ_CHECK(cp932::encodedLength(shown) == size);
    FUZZ_CHECK(cp932::encodeExternal(shown) == input);
    for (const char keep : {'\r', '\n', '\0'})
        FUZZ_CHECK(std::count(shown.begin(), shown.end(), keep) ==
                   std::count(input.begin(), input.end(), keep));

    const std::string strict = cp932::encode(input);
    FUZZ_CHECK(strict.size() <= size);
    FUZZ_CHECK(cp932::encodedLength(input) == strict.size());
    FUZZ_CHECK(cp932::encodeExternal(input).size() <= size);
    return 0;
}
