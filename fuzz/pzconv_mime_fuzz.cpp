// MIMEHeaderEncode under every setting, and MIMEHeaderDecode.
#include <algorithm>

#include "fuzz/PzConvFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all = fuzzBytes(data, size);
    // Decoding any bytes, well-formed or not, must never give back more bytes than it was given.
    const std::string decoded = TPzConv::MIMEHeaderDecode(all);
    FUZZ_CHECK(decoded.size() <= all.size());
    if (size == 0) return 0;

    // The first byte chooses the converter's setting; the rest is the text to encode.
    const TPzConv conv = converterFor(data[0]);
    const std::string_view text = all.substr(1);
    const std::string word = conv.MIMEHeaderEncode(text);
    // Text without a Shift_JIS lead byte must come back from the encoder unchanged.
    if (std::none_of(text.begin(), text.end(), [](char c) { return leadSet(static_cast<unsigned char>(c)); })) {
        FUZZ_CHECK(word == text);
        return 0;
    }
    // Otherwise the result is one encoded word: the 16-byte prefix plus at least the closing "?=",
    // so 18 bytes or more.
    FUZZ_CHECK(word.rfind("=?ISO-2022-JP?B?", 0) == 0);
    FUZZ_CHECK(word.size() >= 18 && word.compare(word.size() - 2, 2, "?=") == 0);
    // The decode round trip is checked only for text that onGridWithoutEsc accepts and that holds
    // no NUL.
    if (onGridWithoutEsc(text, false) && text.find('\0') == std::string_view::npos)
        FUZZ_CHECK(TPzConv::MIMEHeaderDecode(word) == kanaStep(conv, text));
    return 0;
}
