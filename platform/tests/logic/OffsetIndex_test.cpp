// The offset index against counting from the start, through random edits of a text long
// enough to need many marks, display breaks (lone LFs, without an offset) among it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "platform/logic/Cp932.h"
#include "platform/logic/DisplayBreaks.h"
#include "platform/logic/OffsetIndex.h"

namespace {

// Characters of every width: ASCII, kana and kanji, half-width kana, escapes, and the
// display break, which has none.
const char* const kPieces[] = {"a", "\r\n", "\xE3\x81\x82", "\xE6\xBC\xA2", "\xEF\xBD\xB6",
                               "\xF3\xB0\x82\x83", "\xF3\xB0\x82\x80", "xyz", "\n"};

std::string RandomText(std::mt19937& rng, std::size_t chars) {
    std::string s;
    for (std::size_t i = 0; i < chars; ++i) s += kPieces[rng() % std::size(kPieces)];
    return s;
}

struct Doc {
    std::string text;
    std::size_t bytesRead = 0;
    cp932::OffsetIndex index{[this](std::size_t pos, std::size_t n) {
                                 bytesRead += n;
                                 return std::string_view(text).substr(pos, n);
                             },
                             [this] { return text.size(); }};
};

// Character starts of the text with their offsets, counted from the start.
std::vector<cp932::Place> Starts(const std::string& text) {
    std::vector<cp932::Place> starts;
    cp932::Place p;
    while (true) {
        starts.push_back(p);
        if (p.pos >= text.size()) break;
        const cp932::CharSize c = cp932::firstCharSize(std::string_view(text).substr(p.pos));
        const std::size_t width = display::IsBreak(text, p.pos, '\0') ? 0 : static_cast<std::size_t>(c.sjis);
        p = {p.pos + static_cast<std::size_t>(c.utf8), p.offset + width};
    }
    return starts;
}

// The character starts whose offset is p's (offsets never fall along the text).
std::set<std::size_t> SameOffsetPlaces(const std::vector<cp932::Place>& starts, cp932::Place p) {
    const auto [a, b] = std::equal_range(starts.begin(), starts.end(), p,
                                         [](const cp932::Place& x, const cp932::Place& y) { return x.offset < y.offset; });
    std::set<std::size_t> found;
    for (auto it = a; it != b; ++it) found.insert(it->pos);
    return found;
}

bool InsideCrLf(const std::string& text, std::size_t pos) {
    return pos > 0 && pos < text.size() && text[pos - 1] == '\r' && text[pos] == '\n';
}

class OffsetIndexEdits : public testing::TestWithParam<bool> {};

// With places learnt up front (as the editor learns them while the text goes in), or not.
TEST_P(OffsetIndexEdits, AgreeWithCountingFromTheStart) {
    std::mt19937 rng(16);
    Doc doc;
    doc.text = RandomText(rng, 150000);  // several hundred kilobytes: many marks
    doc.index.Reset();
    if (GetParam()) {
        const auto starts = Starts(doc.text);
        for (std::size_t i = starts.size() / 7; i < starts.size(); i += starts.size() / 7)
            doc.index.Learn(starts[i]);
        doc.index.Learn(starts.back());
    }
    for (int round = 0; round < 300; ++round) {
        const auto starts = Starts(doc.text);
        for (int q = 0; q < 4; ++q) {
            const cp932::Place p = starts[rng() % starts.size()];
            ASSERT_EQ(doc.index.OffsetOf(p.pos), p.offset) << round;
            // A display break and the character after it share their offset: either
            // place answers for it.
            ASSERT_TRUE(SameOffsetPlaces(starts, p).count(doc.index.Before(p.offset).pos)) << round;
            ASSERT_TRUE(SameOffsetPlaces(starts, p).count(doc.index.After(p.offset).pos)) << round;
        }
        // An offset inside a two-byte character lies between two starts.
        const std::size_t k = rng() % (starts.size() - 1);
        if (starts[k + 1].offset - starts[k].offset == 2) {
            ASSERT_EQ(doc.index.Before(starts[k].offset + 1), starts[k]);
            ASSERT_EQ(doc.index.After(starts[k].offset + 1), starts[k + 1]);
        }
        // An edit where the caret can stand (a character start, never between CR and
        // LF): insert, delete, or a large paste.
        auto caretPlace = [&](std::size_t i) {
            while (i > 0 && InsideCrLf(doc.text, starts[i].pos)) --i;
            return i;
        };
        const cp932::Place at = starts[caretPlace(rng() % starts.size())];
        if (rng() % 2 || doc.text.size() < 50000) {  // never down to nothing
            const std::string inserted = RandomText(rng, rng() % 10 == 0 ? 40000 : 1 + rng() % 5);
            doc.index.BeforeInsert(at.pos, inserted.size());
            doc.text.insert(at.pos, inserted);
        } else {
            const auto until = std::upper_bound(starts.begin(), starts.end(), at.pos + rng() % 30000,
                                                [](std::size_t v, const cp932::Place& s) { return v < s.pos; });
            const std::size_t end = starts[caretPlace(static_cast<std::size_t>(until - starts.begin()) - 1)].pos;
            doc.index.BeforeDelete(at.pos, end - at.pos);
            doc.text.erase(at.pos, end - at.pos);
        }
    }
    ASSERT_EQ(doc.index.OffsetOf(doc.text.size()),
              cp932::encodedLength(doc.text) - display::CountBreaks(doc.text, '\0'));
}

INSTANTIATE_TEST_SUITE_P(LearntOrNot, OffsetIndexEdits, testing::Bool());

TEST(OffsetIndex, AnswersNearALearntPlaceReadOnlyFromIt) {
    std::mt19937 rng(7);
    Doc doc;
    doc.text = RandomText(rng, 400000);
    doc.index.Reset();
    const auto starts = Starts(doc.text);
    doc.index.Learn(starts.back());
    const cp932::Place middle = starts[starts.size() / 2];
    doc.index.Learn(middle);
    doc.bytesRead = 0;
    EXPECT_EQ(doc.index.OffsetOf(doc.text.size()), starts.back().offset);
    EXPECT_EQ(doc.bytesRead, 0u);
    const cp932::Place near = starts[starts.size() / 2 + 1000];
    EXPECT_EQ(doc.index.Before(near.offset), near);
    EXPECT_LE(doc.bytesRead, 2 * cp932::OffsetIndex::kSpacing);
}

}  // namespace
