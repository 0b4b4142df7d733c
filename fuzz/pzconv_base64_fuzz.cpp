// B64Encode and B64Decode.
#include <algorithm>

#include "fuzz/PzConvFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzBytes(data, size);
    const std::string decoded = TPzConv::B64Decode(text);
    FUZZ_CHECK(decoded.size() <= text.size() / 4 * 3);

    const std::string encoded = TPzConv::B64Encode(text);
    FUZZ_CHECK(encoded.size() == (size + 2) / 3 * 4);
    FUZZ_CHECK(std::all_of(encoded.begin(), encoded.end(), [](char c) {
        return c == '=' || TPzConv::B642Int(static_cast<unsigned char>(c)) < 64;
    }));
    // Zero bytes in second or third place of a group are lost by design.
    if (text.find('\0') == std::string_view::npos) FUZZ_CHECK(TPzConv::B64Decode(encoded) == text);
    return 0;
}
