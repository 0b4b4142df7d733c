// SJisToJis under every setting, and JisToSJis.
#include "fuzz/PzConvFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all = fuzzBytes(data, size);
    const std::string sjis = TPzConv::JisToSJis(all);
    // Converting JIS to Shift_JIS never gives more bytes than it reads.
    FUZZ_CHECK(sjis.size() <= all.size());
    if (size == 0) return 0;

    // The first byte chooses the converter's settings, and the rest is the text.
    const TPzConv conv = converterFor(data[0]);
    const std::string_view text = all.substr(1);
    const std::string jis = conv.SJisToJis(text);
    FUZZ_CHECK(jis.size() <= 5 * text.size() + 3);
    // The expected result is the text as kanaStep widens it under the same kana setting.
    if (onGridWithoutEsc(text, false)) FUZZ_CHECK(TPzConv::JisToSJis(jis) == kanaStep(conv, text));
    return 0;
}
