// HanToZen and HanToZen2: no half-width katakana is left as a one-byte character, and
// HanToZen2 widens each of them by exactly one byte.
#include "fuzz/PzConvFuzz.h"

namespace {

// Half-width katakana that stand as one-byte characters, reading from the start.
std::size_t oneByteKana(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (leadSet(c)) ++i;
        else count += TPzConv::IsHanKana(c);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzBytes(data, size);
    const std::size_t kana = oneByteKana(text);
    const std::string joined = TPzConv::HanToZen(text);
    const std::string separate = TPzConv::HanToZen2(text);
    FUZZ_CHECK(oneByteKana(joined) == 0);
    FUZZ_CHECK(oneByteKana(separate) == 0);
    FUZZ_CHECK(separate.size() == text.size() + kana);
    FUZZ_CHECK(joined.size() <= separate.size());
    return 0;
}
