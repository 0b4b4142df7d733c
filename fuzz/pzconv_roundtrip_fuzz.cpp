// Well-formed Shift_JIS text built from the input (ASCII, CR LF, characters anywhere on the
// JIS X 0208 grid, half-width katakana) must come back from JIS, EUC-JP and a MIME word
// as the kana step left it, under every setting.
#include "fuzz/PzConvFuzz.h"

namespace {

std::string wellFormedText(const std::uint8_t* data, std::size_t size) {
    std::string s;
    std::size_t i = 0;
    auto next = [&] { return i < size ? data[i++] : std::uint8_t{0}; };
    while (i < size) {
        switch (next() % 4) {
        case 0: s += static_cast<char>(0x20 + next() % 95); break;
        case 1: s += "\r\n"; break;
        case 2: {
            const int row = 1 + next() % 94, cell = 1 + next() % 94;
            const int s1 = (row + 1) / 2 + (row <= 62 ? 0x80 : 0xC0);
            const int s2 = row % 2 ? cell + 0x3F + (cell >= 64) : cell + 0x9E;
            s += static_cast<char>(s1);
            s += static_cast<char>(s2);
            break;
        }
        default: s += static_cast<char>(0xA1 + next() % 63);
        }
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = wellFormedText(data, size);
    for (int setting = 0; setting < 6; ++setting) {
        const TPzConv conv = converterFor(static_cast<std::uint8_t>(setting));
        const std::string widened = kanaStep(conv, text);
        FUZZ_CHECK(TPzConv::JisToSJis(conv.SJisToJis(text)) == widened);
        FUZZ_CHECK(TPzConv::EucToSJis(conv.SJisToEuc(text)) == widened);
        const std::string word = conv.MIMEHeaderEncode(text);
        if (word != text) FUZZ_CHECK(TPzConv::MIMEHeaderDecode(word) == widened);
    }
    return 0;
}
