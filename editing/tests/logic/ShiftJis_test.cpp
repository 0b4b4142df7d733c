/*
 * Tests the Shift_JIS byte classification. StartsReadingForward is the reference: it reads from
 * the start, pairing a lead byte with the next byte unless that byte is NUL or missing. ByteKindAt
 * is checked against hand-made tables. IsCharStart and LeadRunStart are checked on random text
 * against the forward reading at every offset, and CharLengthAt against a few fixed starts.
 */
#include "editing/logic/ShiftJis.h"

#include <gtest/gtest.h>

#include "SjisTestSupport.h"

namespace {

using sjis::ByteKind;
using sjistest::Hex;

// Offsets of the character starts, reading from the beginning one character at a time.
std::vector<bool> StartsReadingForward(std::string_view text) {
    // One entry more than the text, because the end offset also counts as a character start.
    std::vector<bool> starts(text.size() + 1, false);
    std::size_t i = 0;
    while (i < text.size()) {
        starts[i] = true;
        const bool pair = sjis::IsLeadByte(static_cast<unsigned char>(text[i])) &&
                          i + 1 < text.size() && text[i + 1] != '\0';
        // A lead byte at the very end or before NUL stays a single byte, so reading advances by 1.
        i += pair ? 2 : 1;
    }
    starts[text.size()] = true;
    return starts;
}

struct KindCase {
    const char* what;
    std::string text;
    std::vector<ByteKind> kinds;  // one per byte
};

// One-letter aliases keep each table row on one line.
constexpr ByteKind S = ByteKind::Single, L = ByteKind::Lead, T = ByteKind::Trail;

// Example "odd run": A 81 81 81 A pairs the run from its start, so the third 81 is a lead byte and
// takes the final A as its second byte.
TEST(ShiftJisTest, ClassifiesEveryByteOfTheseTexts) {
    const KindCase cases[] = {
        {"ASCII", "ab", {S, S}},
        {"hiragana a", "\x82\xA0", {L, T}},
        {"katakana a then the letter A (its own second byte is A)", "\x83\x41\x41", {L, T, S}},
        {"run of lead bytes pairs from its start", "A\x81\x81\x81\x81" "A", {S, L, T, L, T, S}},
        {"odd run: the last lead takes the following A", "A\x81\x81\x81" "A", {S, L, T, L, T}},
        {"lone lead byte at the end still counts as a lead", "\x81\x81\x81", {L, T, L}},
        {"NUL never joins a lead byte", std::string("\x82\0A", 3), {L, S, S}},
        {"lead byte swallows a CR", "\x82\r\n", {L, T, S}},
        {"half-width kana and mark are one-byte", "\xB6\xDE", {S, S}},
        {"bytes outside every range", "\x80\xA0\xFD\xFE\xFF", {S, S, S, S, S}},
        {"E0-FC leads", "\xE0\x40\xFC\xFC", {L, T, L, T}},
    };
    for (const KindCase& c : cases) {
        // A row whose kind list is too short would leave bytes unchecked, so this assertion ends
        // the test instead.
        ASSERT_EQ(c.text.size(), c.kinds.size()) << c.what;
        for (std::size_t i = 0; i < c.text.size(); ++i)
            EXPECT_EQ(sjis::ByteKindAt(c.text, i), c.kinds[i]) << c.what << " at " << i;
    }
}

TEST(ShiftJisTest, CountingBackwardAgreesWithReadingFromTheStart) {
    sjistest::RandomSjis random(7);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = random.Text(24);
        const std::vector<bool> expected = StartsReadingForward(text);
        // Offsets run to size inclusive, so the end of the text must also report a start.
        for (std::size_t i = 0; i <= text.size(); ++i)
            ASSERT_EQ(sjis::IsCharStart(text, i), expected[i]) << Hex(text) << " at " << i;
    }
}

TEST(ShiftJisTest, CharacterLengthAtAStart) {
    const struct {
        std::string text;
        std::size_t offset;
        std::size_t length;
    } cases[] = {
        {"\x82\xA0", 0, 2},
        {"\x82", 0, 1},                    // nothing follows
        {std::string("\x82\0", 2), 0, 1},  // NUL follows
        {"\x82" "a", 0, 2},                // any other byte pairs, even an invalid one
        {"\xB6", 0, 1},
    };
    // A lead byte pairs with any following byte except NUL, whether or not that pair is a defined
    // character.
    for (const auto& c : cases)
        EXPECT_EQ(sjis::CharLengthAt(c.text, c.offset), c.length) << Hex(c.text);
}

TEST(ShiftJisTest, LeadRunStartIsACharacterStart) {
    sjistest::RandomSjis random(11);
    for (int round = 0; round < 2000; ++round) {
        const std::string text = random.Text(24);
        const std::vector<bool> starts = StartsReadingForward(text);
        for (std::size_t i = 0; i <= text.size(); ++i) {
            // For each offset the result must be no later than that offset and must be a start in
            // the forward reading.
            const std::size_t run = sjis::LeadRunStart(text, i);
            ASSERT_LE(run, i);
            ASSERT_TRUE(starts[run]) << Hex(text) << " from " << i;
        }
    }
}

}  // namespace
