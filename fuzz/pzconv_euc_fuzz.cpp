// SJisToEuc under every kana setting, and EucToSJis.
#include "fuzz/PzConvFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all = fuzzBytes(data, size);
    const std::string sjis = TPzConv::EucToSJis(all);
    // Converting EUC-JP back may yield at most one byte more than its input.
    FUZZ_CHECK(sjis.size() <= all.size() + 1);
    if (size == 0) return 0;

    // The first byte picks both converter settings, and the remaining bytes are the text.
    const TPzConv conv = converterFor(data[0]);
    const std::string_view text = all.substr(1);
    const std::string euc = conv.SJisToEuc(text);
    FUZZ_CHECK(euc.size() <= 2 * text.size());
    // The round trip is checked only for text that is on the grid and free of ESC, FD and FE.
    if (onGridWithoutEsc(text, true)) FUZZ_CHECK(TPzConv::EucToSJis(euc) == kanaStep(conv, text));
    return 0;
}
