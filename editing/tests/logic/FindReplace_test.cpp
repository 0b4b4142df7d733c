/*
 * Tests search in both directions. It covers exact bytes matched only at character starts, the Up
 * rule that a match must end before the selection, random text checked against the reference's
 * read-from-the-start search, and long runs of second bytes that look like the find text.
 */
#include "editing/logic/FindReplace.h"

#include <gtest/gtest.h>

#include "FindReplaceReference.h"
#include "SjisTestSupport.h"

namespace {

using editing::SearchBackward;
using editing::SearchDirection;
using editing::SearchForward;
using editing::SearchText;
using sjistest::Code;
using sjistest::Hex;
using Found = std::optional<std::size_t>;

// Down looks from the selection's end, and Up for a match ending at or before the selection's
// start. With 2,2 selected in aaaa, down has nothing left from offset 4, and up finds 0.
TEST(FindTest, StepsDownAndUpThroughFourLetters) {
    const std::string text = "aaaa";
    EXPECT_EQ(SearchText(text, 0, 0, "aa", SearchDirection::Down), Found(0));
    EXPECT_EQ(SearchText(text, 0, 2, "aa", SearchDirection::Down), Found(2));
    EXPECT_EQ(SearchText(text, 2, 2, "aa", SearchDirection::Down), std::nullopt);
    EXPECT_EQ(SearchText(text, 4, 0, "aa", SearchDirection::Up), Found(2));
    EXPECT_EQ(SearchText(text, 2, 2, "aa", SearchDirection::Up), Found(0));
    EXPECT_EQ(SearchText(text, 0, 2, "aa", SearchDirection::Up), std::nullopt);
}

TEST(FindTest, MatchesBytesExactlyAndOnlyAtCharacterStarts) {
    const std::string katakanaA = Code(0x8341);  // ア, whose second byte is 'A'
    // Three ＝ make a run of six lead bytes whose characters start at 0, 2 and 4. So 81 81 is found
    // at 2 from offset 1 and at 4 going up, and 81 41 at offset 5 is no match.
    const std::string equals = Code(0x8181);     // ＝, both bytes are lead bytes
    const struct {
        const char* what;
        std::string text;
        std::size_t from;
        std::string find;
        Found down;
        Found up;  // searching up from the end of the text
    } cases[] = {
        {"case matters", "Word word", 0, "word", 5, 5},
        {"inside a longer word", "swordfish", 0, "word", 1, 1},
        {"caret at the very end", "abc", 3, "c", std::nullopt, 2},
        {"never the second byte of a character", katakanaA + katakanaA, 0, "A", std::nullopt,
         std::nullopt},
        {"a one-byte character after a two-byte one", katakanaA + "A", 0, "A", 2, 2},
        {"lead bytes pair from the start of a run", equals + equals + equals + "A", 1,
         "\x81\x81", 2, 4},
        {"the run's last lead byte is a second byte", equals + equals + equals + "A", 0,
         "\x81" "A", std::nullopt, std::nullopt},
        {"NUL is always a character", std::string("\x82\0A", 3), 0, std::string("\0", 1), 1, 1},
        {"a lead byte takes a CR as its partner", "\x82\r\nx", 0, "\r\n", std::nullopt,
         std::nullopt},
        {"no width folding", Code(0x8281), 0, "a", std::nullopt, std::nullopt},
        {"empty find text", "abc", 0, "", std::nullopt, std::nullopt},
        {"find text longer than the text", "ab", 0, "abc", std::nullopt, std::nullopt},
    };
    // The up result of each case is searched from the end of the text, whatever its from value.
    for (const auto& c : cases) {
        EXPECT_EQ(SearchForward(c.text, c.from, c.find), c.down) << c.what;
        EXPECT_EQ(SearchBackward(c.text, c.text.size(), c.find), c.up) << c.what;
    }
}

TEST(FindTest, UpFindsOnlyMatchesEndingBeforeTheSelection) {
    // Up from offset 3 in "abab": the match at 2 would end at 4, so the one at 0 is found.
    EXPECT_EQ(SearchBackward("abab", 3, "ab"), Found(0));
    EXPECT_EQ(SearchBackward("abab", 4, "ab"), Found(2));
    EXPECT_EQ(SearchBackward("abab", 1, "ab"), std::nullopt);
}

TEST(FindTest, AgreesWithReadingFromTheStartOnRandomText) {
    // The fixed seed keeps the 20000 rounds the same on every run, so a failure can be replayed
    // from the printed hex.
    sjistest::RandomSjis random(21);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = random.Text(20);
        std::string find = random.Text(3);
        if (find.empty()) find = "a";
        // Half the time the find text is cut from the text itself, so matches, including ones at
        // second bytes, turn up often instead of rarely.
        if (random.Below(2) == 0 && !text.empty()) {  // often a piece of the text itself
            const std::size_t at = random.Below(text.size());
            find = text.substr(at, 1 + random.Below(std::min<std::size_t>(3, text.size() - at)));
        }
        // pos ranges over every offset up to the end, second bytes included. It is the start going
        // down and the limit going up.
        const std::size_t pos = random.Below(text.size() + 1);
        ASSERT_EQ(SearchForward(text, pos, find), reference::SearchDown(text, pos, find))
            << Hex(text) << " / " << Hex(find) << " from " << pos;
        ASSERT_EQ(SearchBackward(text, pos, find), reference::SearchUp(text, pos, find))
            << Hex(text) << " / " << Hex(find) << " up to " << pos;
    }
}

// Long runs where the find text keeps turning up at second bytes, which make the
// search change how it looks for occurrences part-way through.
TEST(FindTest, StaysExactAfterManyOccurrencesAtSecondBytes) {
    std::string katakanaRun;
    for (int i = 0; i < 150; ++i) katakanaRun += Code(0x8341);  // ア: 83 41
    const struct {
        std::string text;
        std::string find;
    } cases[] = {
        {katakanaRun + "A", "A"},
        {katakanaRun + "A" + katakanaRun + "AA", "A"},
        {katakanaRun + "A\x83" "A", "A\x83" "A"},
        {katakanaRun, "A\x83"},
        {katakanaRun + "x" + katakanaRun, "\x41\x83\x41\x83\x41\x83" "A"},
    };
    for (const auto& c : cases) {
        // Offset 0 is a character start, 1 a second byte, and 150 the start of the 76th ア. In the
        // first case every odd offset up to 299 holds an A that is a second byte, so only 300
        // matches.
        for (std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{150}}) {
            EXPECT_EQ(SearchForward(c.text, from, c.find), reference::SearchDown(c.text, from, c.find))
                << Hex(c.find) << " from " << from;
        }
        EXPECT_EQ(SearchBackward(c.text, c.text.size(), c.find),
                  reference::SearchUp(c.text, c.text.size(), c.find))
            << Hex(c.find);
    }
}

TEST(FindTest, NotFoundMessage) {
    // The find text is followed at once by the message, with no quotes around it.
    EXPECT_EQ(editing::NotFoundMessage("abc"), "abcは見つかりません");
}

}  // namespace
