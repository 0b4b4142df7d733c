// WebEncode and WebDecode.
#include <algorithm>

#include "fuzz/PzConvFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzBytes(data, size);
    // Decoding arbitrary bytes must never lengthen them.
    const std::string decoded = TPzConv::WebDecode(text);
    FUZZ_CHECK(decoded.size() <= text.size());

    // Encoded output must hold no blank and no byte of 0x80 or above.
    const std::string encoded = TPzConv::WebEncode(text);
    FUZZ_CHECK(std::none_of(encoded.begin(), encoded.end(),
                            [](char c) { return c == ' ' || static_cast<unsigned char>(c) >= 0x80; }));
    // Only text without '%' or '+' is required to survive encoding and then decoding unchanged.
    if (text.find_first_of("%+") == std::string_view::npos) FUZZ_CHECK(TPzConv::WebDecode(encoded) == text);
    return 0;
}
