/*
 * Tests NormalForm, its variants NormalFormInto and IntoNormalForm, and SplitLines against one
 * line rule. CR LF, a lone CR and a lone LF each end one line, and LF then CR ends two. In the
 * result every line ends in CR LF, and an unended non-empty last line gets one. A table pins down
 * the edge cases, and a byte-by-byte reference checks random texts. Another test checks that
 * IntoNormalForm keeps the storage of the string moved into it.
 */
#include "app/logic/NormalForm.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct NormalCase {
    const char* name;
    std::string in;
    std::string out;
};

class NormalFormCases : public ::testing::TestWithParam<NormalCase> {};

TEST_P(NormalFormCases, WritesEveryLineWithCrLf) {
    EXPECT_EQ(NormalForm(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Memo, NormalFormCases,
    ::testing::Values(
        NormalCase{"Empty", "", ""},
        NormalCase{"NoFinalLineEnd", "a\r\nb", "a\r\nb\r\n"},
        NormalCase{"AlreadyNormal", "a\r\nb\r\n", "a\r\nb\r\n"},
        NormalCase{"LoneLfs", "a\n\n", "a\r\n\r\n"},
        NormalCase{"LfThenCrIsTwoEnds", "a\n\rb", "a\r\n\r\nb\r\n"},
        NormalCase{"LoneCr", "a\rb\r", "a\r\nb\r\n"},
        NormalCase{"OnlyLineEnds", "\r\n\r\r\n\n", "\r\n\r\n\r\n\r\n"},
        NormalCase{"SingleLineEnd", "\n", "\r\n"},
        NormalCase{"TypedAThenEnter", "a\r\n", "a\r\n"},
        NormalCase{"TypedAThenEnterTwice", "a\r\n\r\n", "a\r\n\r\n"},
        // NUL, a lone lead byte, undefined bytes and a duplicate NEC code survive as they are.
        NormalCase{"RawBytesKept", "x\0y\x81\n\x80\xA0\xFD\xFF\x87\x90"s,
                   "x\0y\x81\r\n\x80\xA0\xFD\xFF\x87\x90\r\n"s},
        // 0x0D/0x0A never occur inside a Shift_JIS pair, so a lead byte before CR ends a line.
        NormalCase{"LeadByteBeforeCr", "\x82\r\x82\xA0", "\x82\r\n\x82\xA0\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule read byte by byte, the slow obvious way.
std::string ByteByByte(const std::string& s) {
    // Applies the rule one byte at a time. A CR directly followed by LF is one end (++i skips the
    // LF). A last byte that is not a line end gets CR LF after it. For example, "a\n\rb" becomes
    // "a\r\n\r\nb\r\n".
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            out += "\r\n";
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            out += s[i];
            if (i + 1 == s.size()) out += "\r\n";
        }
    }
    return out;
}

TEST(NormalForm, AgreesWithTheByteRuleOnRandomTextAndIsIdempotent) {
    std::mt19937 rng(7);
    // The first alphabet is built with an explicit length so its NUL stays in. The others are
    // line-end heavy: one with both CR and LF, one with LF only.
    const std::string alphabets[] = {std::string("a\r\n\0\x82\xA0", 6), "ab\r\n", "a\n"};
    // It starts non-empty, so NormalFormInto must replace its contents, not append to them.
    std::string reused = "left over from the last edit";
    for (int round = 0; round < 3000; ++round) {
        const std::string& alphabet = alphabets[round % 3];
        std::string s(rng() % 40, ' ');
        for (char& c : s) c = alphabet[rng() % alphabet.size()];
        // Every third round turns the text into CR LF form and adds "x", so it ends without a line
        // end.
        if (round % 3 == 1) s = NormalForm(s) + "x";  // CR LF only, the editor's shape
        std::string once = NormalForm(s);
        ASSERT_EQ(once, ByteByByte(s)) << ::testing::PrintToString(s);
        EXPECT_EQ(NormalForm(once), once);
        NormalFormInto(s, reused);
        EXPECT_EQ(reused, once);
        EXPECT_EQ(IntoNormalForm(s), once);
    }
}

// The editor's text (CR LF line ends only) becomes its normal form in its own storage.
TEST(NormalForm, IntoNormalFormKeepsTheStorageOfCrLfText) {
    for (const std::string& text : {"a\r\nb"s, "a\r\nb\r\n"s, ""s}) {
        std::string s = text;
        // Spare capacity is reserved before the data pointer is taken, because reserve may move
        // the storage. The room lets the missing final CR LF be added in place.
        s.reserve(64);
        const char* storage = s.data();
        const std::string normal = IntoNormalForm(std::move(s));
        EXPECT_EQ(normal, NormalForm(text));
        EXPECT_EQ(normal.data(), storage) << ::testing::PrintToString(text);
    }
}

struct SplitCase {
    const char* name;
    std::string in;
    std::vector<std::string> lines;
};

class SplitLinesCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesCases, FollowsTheSameLineRule) {
    std::vector<std::string> got;
    // SplitLines yields string_views into the parameter's text; they are copied so they can be
    // compared with the expected strings.
    for (std::string_view line : SplitLines(GetParam().in)) got.emplace_back(line);
    EXPECT_EQ(got, GetParam().lines);
}

// A final line end starts no new line, so "a\r\n\r\n" gives {"a", ""}. In "a\rb\nc\n\rd" the LF
// then CR makes an empty line.
INSTANTIATE_TEST_SUITE_P(
    Memo, SplitLinesCases,
    ::testing::Values(SplitCase{"Empty", "", {}},
                      SplitCase{"FinalEndStartsNoLine", "a\r\nb\r\n", {"a", "b"}},
                      SplitCase{"EmptyLastLineNeedsTwoEnds", "a\r\n\r\n", {"a", ""}},
                      SplitCase{"MixedEnds", "a\rb\nc\n\rd", {"a", "b", "c", "", "d"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
