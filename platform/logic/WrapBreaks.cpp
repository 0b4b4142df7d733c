#include "platform/logic/WrapBreaks.h"

#include <algorithm>
#include <bitset>
#include <string_view>

#include "platform/logic/Cp932Utf8.h"

namespace {

// Ideographs, kana and the other characters of East Asian text that break anywhere.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) ||    // Hangul Jamo
           (c >= 0x2E80 && c <= 0x303E) ||    // radicals, CJK symbols and punctuation
           (c >= 0x3041 && c <= 0x33FF) ||    // kana, bopomofo, CJK compatibility
           (c >= 0x3400 && c <= 0x4DBF) ||    // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||    // CJK unified ideographs
           (c >= 0xA000 && c <= 0xA4CF) ||    // Yi
           (c >= 0xAC00 && c <= 0xD7A3) ||    // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||    // CJK compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||    // CJK compatibility forms
           (c >= 0xFF01 && c <= 0xFF9F) ||    // full-width forms, half-width katakana
           (c >= 0xFFE0 && c <= 0xFFE6) ||    // full-width signs
           (c >= 0x20000 && c <= 0x3FFFD);    // CJK extensions B and later
}

// Characters that must not start a row (JIS X 4051's line-start prohibitions).
constexpr std::u32string_view kNoBreakBefore =
    U")]},.:;!?"
    U"、。，．・：；？！゛゜ヽヾゝゞ々〻ー‐–〜～…‥"
    U"）〕］｝〉》」』】〙〗〟’”｠»"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    U"｡｣､･ｰﾞﾟｧｨｩｪｫｬｭｮｯ";

// Characters that must not end a row.
constexpr std::u32string_view kNoBreakAfter = U"([{（〔［｛〈《「『【〘〖〝‘“｟«｢";

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0x3000; }

// A set of characters of the Basic Multilingual Plane, one bit each: every character of
// a memo is looked up, so a look-up must cost next to nothing.
class CharSet {
public:
    explicit CharSet(std::u32string_view chars) {
        for (char32_t c : chars) bits_.set(c);
    }
    bool Has(char32_t c) const { return c < bits_.size() && bits_.test(c); }

private:
    std::bitset<0x10000> bits_;
};

bool MayBreakBetween(char32_t before, char32_t after) {
    static const CharSet noBreakBefore(kNoBreakBefore);
    static const CharSet noBreakAfter(kNoBreakAfter);
    // A blank breaks on its own; a break before one would start the next row with it.
    if (IsBlank(before) || IsBlank(after)) return false;
    if (!BreaksAnywhere(before) && !BreaksAnywhere(after)) return false;
    return !noBreakBefore.Has(after) && !noBreakAfter.Has(before);
}

// Calls take with the length of each run in turn (see WrapRuns); no list is made, as the
// idle layout styles whole memos by their runs.
template <class Take>
void ForEachRun(std::string_view utf8, Take take) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t runStart = 0;
    char32_t previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        cp932::detail::Utf8Char c = cp932::detail::readUtf8(p + i, utf8.size() - i);
        if (c.length == 0) c = {0xFFFD, 1};  // a malformed byte: an ordinary character
        if (i > 0 && MayBreakBetween(previous, c.cp)) {
            take(i - runStart);
            runStart = i;
        }
        previous = c.cp;
        i += static_cast<std::size_t>(c.length);
    }
    if (utf8.size() > runStart) take(utf8.size() - runStart);
}

}  // namespace

void AppendRunStyles(std::string_view text, std::size_t length, char a, char b, std::string& styles) {
    const std::size_t first = styles.size();
    char current = a;
    ForEachRun(text.substr(0, std::min(text.size(), length)), [&](std::size_t run) {
        styles.append(run, current);
        current = current == a ? b : a;
    });
    const char last = styles.size() > first ? styles.back() : a;
    styles.append(length - (styles.size() - first), last);
}

void AppendLineRunStyles(std::string_view utf8Lines, char a, char b, std::string& styles) {
    for (std::size_t start = 0; start < utf8Lines.size();) {
        const std::size_t lf = utf8Lines.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? utf8Lines.size() : lf + 1;
        std::size_t textEnd = end;
        if (textEnd > start && utf8Lines[textEnd - 1] == '\n') --textEnd;
        if (textEnd > start && utf8Lines[textEnd - 1] == '\r') --textEnd;
        AppendRunStyles(utf8Lines.substr(start, textEnd - start), end - start, a, b, styles);
        start = end;
    }
}

std::vector<std::size_t> WrapRuns(std::string_view utf8) {
    std::vector<std::size_t> runs;
    ForEachRun(utf8, [&](std::size_t run) { runs.push_back(run); });
    return runs;
}
