/*
 * Tests replace-all as a plan made over the untouched text and then applied, checking it against
 * table cases and against the step-by-step reference loop in reference::ReplaceAll. Planned and
 * Looped bring both paths to one Outcome: the final text, where each replacement landed in the
 * text as it stood at that moment, and the caret. Tables and random rounds compare those three
 * values. A final test checks that the plan's own offsets point into the original text.
 */
#include <gtest/gtest.h>

#include "FindReplaceReference.h"
#include "SjisTestSupport.h"
#include "editing/logic/FindReplace.h"

namespace {

using editing::ApplyReplaceAll;
using editing::PlanReplaceAll;
using sjistest::Code;
using sjistest::Hex;

// Common shape of both paths, so one assertion compares the plan with the loop.
struct Outcome {
    std::string text;
    std::vector<std::size_t> steps;  // offset of each replacement when it is made
    std::size_t caret;               // only meaningful when steps is not empty
};

// PlanReplaceAll must see the original text, and ApplyReplaceAll then needs that same text
// together with the plan and the replacement.
Outcome Planned(const std::string& text, std::size_t selStart, std::size_t selLength,
                const std::string& find, const std::string& replacement) {
    const editing::ReplaceAllPlan plan =
        PlanReplaceAll(text, selStart, selLength, find, replacement);
    Outcome out{ApplyReplaceAll(text, plan, replacement), {}, plan.caret};
    // The plan's at field, not its offset, is collected because the loop records positions in the
    // text as it is being edited.
    for (const editing::Replacement& r : plan.replacements) out.steps.push_back(r.at);
    return out;
}

// The reference editor starts with the given text and selection and an empty step list. ReplaceAll
// edits it in place, and the caret is its selStart afterwards.
Outcome Looped(const std::string& text, std::size_t selStart, std::size_t selLength,
               const std::string& find, const std::string& replacement) {
    reference::Editor editor{text, selStart, selLength, {}};
    reference::ReplaceAll(editor, find, replacement);
    return {editor.text, editor.steps, editor.selStart};
}

TEST(ReplaceAllTest, CasesOfTheReplaceDialog) {
    // Text ka+"J"+ka is 83 4A 4A 83 4A. Only the J at offset 2 stands alone, so steps are {2} and
    // the caret is 3.
    const std::string ka = Code(0x834A);  // カ, second byte 'J'
    // Example "a by aa in aaa": replacements land at 0, 2 and 4 because inserted text is never
    // searched again. The caret is 6, the end of the last replacement.
    const struct {
        const char* what;
        std::string text;
        std::size_t selStart, selLength;
        std::string find, replacement;
        std::string result;
        std::vector<std::size_t> steps;
        std::size_t caret;
    } cases[] = {
        {"a by aa in aaa gives six a and stops", "aaa", 0, 0, "a", "aa", "aaaaaa", {0, 2, 4}, 6},
        {"occurrences before the caret stay", "a-a-a", 2, 0, "a", "b", "a-b-b", {2, 4}, 5},
        {"nothing after the caret, nothing selected: nothing happens", "a-a", 3, 0, "a", "b",
         "a-a", {}, 0},
        {"a selection with no match after it is replaced all the same", "xyz", 0, 2, "a", "Q",
         "Qz", {0}, 1},
        {"a selection with a match after it is not itself replaced", "xya", 0, 2, "a", "Q",
         "xyQ", {2}, 3},
        {"the selected match is skipped, searching starts after it", "aaa", 0, 1, "a", "b",
         "abb", {1, 2}, 3},
        {"second bytes of katakana are never replaced", ka + "J" + ka, 0, 0, "J", "j",
         ka + "j" + ka, {2}, 3},
        {"empty replacement removes every match", "a.b.c", 0, 0, ".", "", "abc", {1, 2}, 2},
        // After the first a becomes 82, the second a is the partner of that lead byte.
        {"a replacement ending in a lead byte pairs with what follows it", "aa", 0, 0, "a",
         "\x82", "\x82" "a", {0}, 1},
        {"... but not with a NUL", std::string("a\0a", 3), 0, 0, "a", "\x82",
         std::string("\x82\0\x82", 3), {0, 2}, 3},
    };
    for (const auto& c : cases) {
        const Outcome got = Planned(c.text, c.selStart, c.selLength, c.find, c.replacement);
        EXPECT_EQ(Hex(got.text), Hex(c.result)) << c.what;
        EXPECT_EQ(got.steps, c.steps) << c.what;
        // The caret is compared only when something was replaced, because Outcome's caret means
        // nothing otherwise.
        if (!c.steps.empty()) EXPECT_EQ(got.caret, c.caret) << c.what;
    }
}

TEST(ReplaceAllTest, SameAsTheDialogLoopOnRandomText) {
    // A fixed seed makes every round repeat exactly, so a failure printed by where() can be rerun.
    sjistest::RandomSjis random(42);
    for (int round = 0; round < 30000; ++round) {
        const std::string text = random.Text(18);
        std::string find = random.Text(2);
        // Text(2) may return an empty string, so an empty find text is replaced by "a".
        if (find.empty()) find = "a";
        const std::string replacement = random.Text(3);
        // selStart lies in [0, size] and selLength is at most what remains, so the selection
        // always stays inside the text.
        const std::size_t selStart = random.Below(text.size() + 1);
        const std::size_t selLength = random.Below(text.size() - selStart + 1);

        const Outcome expected = Looped(text, selStart, selLength, find, replacement);
        const Outcome got = Planned(text, selStart, selLength, find, replacement);
        // The message gives every input in hex, enough to rebuild a failing random round.
        const auto where = [&] {
            return Hex(text) + " sel " + std::to_string(selStart) + "+" +
                   std::to_string(selLength) + " find " + Hex(find) + " by " + Hex(replacement);
        };
        ASSERT_EQ(Hex(got.text), Hex(expected.text)) << where();
        ASSERT_EQ(got.steps, expected.steps) << where();
        if (!expected.steps.empty()) ASSERT_EQ(got.caret, expected.caret) << where();
    }
}

TEST(ReplaceAllTest, SameAsTheDialogLoopWhereMatchesHideAmongSecondBytes) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += i % 7 == 0 ? "A" : "\x83\x41";  // A and ア
    // The replacements include an empty string, a longer text, a lone lead byte that can pair with
    // whatever follows it, and a whole two-byte character.
    for (const std::string replacement : {"", "AA", "\x83", "\x83\x41"}) {
        const Outcome expected = Looped(text, 0, 0, "A", replacement);
        const Outcome got = Planned(text, 0, 0, "A", replacement);
        EXPECT_EQ(Hex(got.text), Hex(expected.text)) << Hex(replacement);
        EXPECT_EQ(got.steps, expected.steps) << Hex(replacement);
        EXPECT_EQ(got.caret, expected.caret) << Hex(replacement);
    }
}

// In "x-ab-ab" the second "ab" is at offset 5 of the original. After the first "ab" grows into the
// four-byte "LONG", that match stands at 7, and the caret ends at 7 + 4 = 11.
TEST(ReplaceAllTest, PlanOffsetsReferToTheOriginalText) {
    const std::string text = "x-ab-ab";
    const editing::ReplaceAllPlan plan = PlanReplaceAll(text, 0, 0, "ab", "LONG");
    ASSERT_EQ(plan.replacements.size(), 2u);
    EXPECT_EQ(plan.replacements[0].offset, 2u);
    EXPECT_EQ(plan.replacements[1].offset, 5u);
    EXPECT_EQ(plan.replacements[1].length, 2u);
    EXPECT_EQ(plan.replacements[1].at, 7u);  // after "x-LONG-"
    EXPECT_EQ(plan.caret, 11u);
}

}  // namespace
