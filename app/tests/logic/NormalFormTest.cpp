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

TEST(NormalForm, IsIdempotentOnRandomText) {
    std::mt19937 rng(7);
    const char alphabet[] = {'a', '\r', '\n', '\0', '\x82', '\xA0'};
    for (int round = 0; round < 500; ++round) {
        std::string s(rng() % 40, ' ');
        for (char& c : s) c = alphabet[rng() % sizeof alphabet];
        std::string once = NormalForm(s);
        EXPECT_EQ(NormalForm(once), once);
        ASSERT_TRUE(once.empty() || once.ends_with("\r\n"));
        // Only line ends change: removing them leaves the same bytes.
        auto strip = [](const std::string& t) {
            std::string r;
            for (char c : t)
                if (c != '\r' && c != '\n') r += c;
            return r;
        };
        EXPECT_EQ(strip(once), strip(s));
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
    for (std::string_view line : SplitLines(GetParam().in)) got.emplace_back(line);
    EXPECT_EQ(got, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Memo, SplitLinesCases,
    ::testing::Values(SplitCase{"Empty", "", {}},
                      SplitCase{"FinalEndStartsNoLine", "a\r\nb\r\n", {"a", "b"}},
                      SplitCase{"EmptyLastLineNeedsTwoEnds", "a\r\n\r\n", {"a", ""}},
                      SplitCase{"MixedEnds", "a\rb\nc\n\rd", {"a", "b", "c", "", "d"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
