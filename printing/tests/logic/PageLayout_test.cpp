// Rows and pages of the printed memo.
#include "printing/logic/PageLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/logic/Cp932.h"

using printing::CountLines;
using printing::ExpandRowTabs;
using printing::LayoutError;
using printing::LayoutParams;
using printing::PageLayout;
using printing::Row;

namespace {

std::string Sjis(const char* utf8) { return cp932::encode(utf8); }

// One unit per byte: a one-byte character is 1 wide, a two-byte character 2.
double ByteWidth(std::string_view ch) { return static_cast<double>(ch.size()); }

LayoutParams Params(double width, int rowsPerPage, bool wrap = true, int tabWidth = 4) {
    LayoutParams p;
    p.width = width;
    p.rowsPerPage = rowsPerPage;
    p.wrap = wrap;
    p.tabWidth = tabWidth;
    return p;
}

std::vector<Row> AllRows(const PageLayout& layout) {
    std::vector<Row> rows;
    for (int page = 1; page <= layout.PageCount(); ++page)
        for (const Row& r : layout.RowsOfPage(page)) rows.push_back(r);
    return rows;
}

std::vector<std::string> RowTexts(std::string_view text, const PageLayout& layout) {
    std::vector<std::string> out;
    for (const Row& r : AllRows(layout)) out.emplace_back(text.substr(r.start, r.end - r.start));
    return out;
}

TEST(PageLayout, LinesAsPrinted) {
    const struct {
        const char* text;
        int lines;
    } cases[] = {{"", 0},      {"\r\n", 1},         {"a", 1},         {"a\r\nb", 2},
                 {"a\r\nb\r\n", 2}, {"a\r\n\r\n", 2}, {"\r\n\r\n\r\n", 3}};
    for (const auto& c : cases) EXPECT_EQ(CountLines(c.text), c.lines) << c.text;
}

TEST(PageLayout, EmptyTextIsOneBlankPage) {
    PageLayout layout("", Params(10, 5), ByteWidth);
    EXPECT_EQ(layout.PageCount(), 1);
    EXPECT_TRUE(layout.RowsOfPage(1).empty());
    EXPECT_TRUE(layout.RowsOfPage(2).empty());  // beyond the last page: nothing
}

TEST(PageLayout, PageCountAndLinesOfEachPage) {
    const struct {
        int lines, rowsPerPage, pages;
    } cases[] = {{1, 5, 1}, {5, 5, 1}, {6, 5, 2}, {10, 5, 2}, {11, 5, 3}, {100, 1, 100}};
    for (const auto& c : cases) {
        std::string text;
        for (int i = 1; i <= c.lines; ++i) text += "line" + std::to_string(i) + "\r\n";
        PageLayout layout(text, Params(100, c.rowsPerPage), ByteWidth);
        ASSERT_EQ(layout.PageCount(), c.pages) << c.lines << " lines";
        int expected = 1;
        for (int page = 1; page <= layout.PageCount(); ++page) {
            for (const Row& r : layout.RowsOfPage(page)) {
                EXPECT_EQ(r.line, expected);
                EXPECT_EQ(text.substr(r.start, r.end - r.start), "line" + std::to_string(expected));
                ++expected;
            }
        }
        EXPECT_EQ(expected, c.lines + 1);
    }
}

TEST(PageLayout, WrapsAtBlanksAndJapaneseCharacters) {
    const struct {
        const char* utf8;
        double width;
        std::vector<const char*> rows;
    } cases[] = {
        {"abc def ghi", 7, {"abc def ", "ghi"}},         // the blank at the edge stays behind
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},        // no break: cut inside the word
        {"ab cdefgh", 4, {"ab ", "cdef", "gh"}},
        {"あいうえお", 5, {"あい", "うえ", "お"}},         // two units each
        {"abあいう", 5, {"abあ", "いう"}},               // breaks before and after Japanese
        {"xyzwvあい", 5, {"xyzwv", "あい"}},
        {"ｱｲｳｴｵｶ", 4, {"ｱｲｳｴ", "ｵｶ"}},                 // half-width kana, one unit each
        {"", 4, {""}},
    };
    for (const auto& c : cases) {
        const std::string text = Sjis(c.utf8);
        PageLayout layout(text, Params(c.width, 100), ByteWidth);
        std::vector<std::string> expected;
        for (const char* r : c.rows) expected.push_back(Sjis(r));
        if (text.empty()) expected.clear();
        EXPECT_EQ(RowTexts(text, layout), expected) << c.utf8;
    }
}

TEST(PageLayout, WithoutWrapALineIsOneRow) {
    const std::string text = Sjis("とても長い行とても長い行とても長い行\r\n短い");
    PageLayout layout(text, Params(4, 100, false), ByteWidth);
    EXPECT_EQ(RowTexts(text, layout),
              (std::vector<std::string>{Sjis("とても長い行とても長い行とても長い行"), Sjis("短い")}));
}

TEST(PageLayout, WrappedRowsFillPagesAndKeepTheirLineNumber) {
    // 3 lines of 10 units in rows of 4: 3 rows each, 9 rows, 2 pages of 5.
    const std::string text = "0123456789\r\nabcdefghij\r\nABCDEFGHIJ\r\n";
    PageLayout layout(text, Params(4, 5), ByteWidth);
    ASSERT_EQ(layout.PageCount(), 2);
    auto page2 = layout.RowsOfPage(2);
    ASSERT_EQ(page2.size(), 4u);
    EXPECT_EQ(text.substr(page2[0].start, page2[0].end - page2[0].start), "ij");
    EXPECT_EQ(page2[0].line, 2);
    EXPECT_FALSE(page2[0].firstOfLine);
    EXPECT_EQ(page2[1].line, 3);
    EXPECT_TRUE(page2[1].firstOfLine);
}

TEST(PageLayout, TabsExpandFromTheLineStartAcrossRows) {
    EXPECT_EQ(ExpandRowTabs("a\tb\tc", 0, 4), "a   b   c");
    EXPECT_EQ(ExpandRowTabs(Sjis("あ\tb"), 0, 4), Sjis("あ  b"));  // a two-byte char is 2 columns
    EXPECT_EQ(ExpandRowTabs("\tx", 6, 4), "  x");
    EXPECT_EQ(ExpandRowTabs("\t", 0, 0), " ");  // a tab width below 1 counts as 1
    // A tab reaching past the edge ends its row; the next row goes on from the tab stop.
    const std::string text = "abcdef\tX\tY";
    PageLayout layout(text, Params(6, 10, true, 4), ByteWidth);
    auto rows = AllRows(layout);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(text.substr(rows[0].start, rows[0].end - rows[0].start), "abcdef\t");
    EXPECT_EQ(rows[1].startColumn, 8);
    EXPECT_EQ(ExpandRowTabs(text.substr(rows[1].start, rows[1].end - rows[1].start),
                            rows[1].startColumn, 4),
              "X   Y");
    // Tabs measure as the spaces they stand for: "a" + 3 spaces + "b" is 5 wide.
    PageLayout fits("a\tb", Params(5, 10, true, 4), ByteWidth);
    EXPECT_EQ(AllRows(fits).size(), 1u);
    PageLayout tooNarrow("a\tbc", Params(5, 10, true, 4), ByteWidth);
    EXPECT_EQ(AllRows(tooNarrow).size(), 2u);
}

TEST(PageLayout, OddBytesStayWhole) {
    // A lead byte at the end of a line stands alone; a NUL never joins a lead byte.
    const std::string text = std::string("ab\x82", 3) + "\r\n" + std::string("\x82\0z", 3);
    PageLayout layout(text, Params(1, 10), ByteWidth);
    std::vector<std::string> expected = {"a", "b", "\x82", "\x82", std::string(1, '\0'), "z"};
    EXPECT_EQ(RowTexts(text, layout), expected);
}

TEST(PageLayout, NoRoomIsAnError) {
    EXPECT_THROW(PageLayout("abc", Params(10, 0), ByteWidth), LayoutError);
    // A character wider than the whole row cannot be wrapped...
    EXPECT_THROW(PageLayout(Sjis("aあ"), Params(1.5, 10), ByteWidth), LayoutError);
    EXPECT_THROW(PageLayout("abc", Params(-3, 10), ByteWidth), LayoutError);
    // ...but without wrapping the row is merely cut at the edge.
    EXPECT_NO_THROW(PageLayout(Sjis("aあ"), Params(1.5, 10, false), ByteWidth));
    // An empty text needs no room across.
    EXPECT_NO_THROW(PageLayout("", Params(-3, 10), ByteWidth));
}

TEST(PageLayout, MeasuresEachCharacterOnce) {
    std::map<std::string, int> asked;
    auto measure = [&](std::string_view ch) {
        ++asked[std::string(ch)];
        return 1.0;
    };
    const std::string text = Sjis("ああいいaa\r\nあい a\r\n");
    PageLayout layout(text, Params(3, 2), measure);
    for (int page = 1; page <= layout.PageCount(); ++page) layout.RowsOfPage(page);
    for (const auto& [ch, count] : asked) EXPECT_EQ(count, 1) << ch;
    EXPECT_EQ(asked.size(), 4u);  // あ い a and the blank
}

// Random texts: every line is covered by its rows exactly, in order, and no row is wider
// than the page unless it holds a single character or ends in a blank that hangs.
TEST(PageLayout, RowsCoverEveryLineExactly) {
    std::mt19937 rng(12);
    const std::vector<std::string> pieces = {"a", "b", " ", "\t", Sjis("あ"), Sjis("漢"),
                                             Sjis("ｱ"), "\r\n", "www.example.com"};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const int length = static_cast<int>(rng() % 80);
        for (int i = 0; i < length; ++i) text += pieces[rng() % pieces.size()];
        const double width = 2 + rng() % 20;
        const int rowsPerPage = 1 + static_cast<int>(rng() % 7);
        PageLayout layout(text, Params(width, rowsPerPage, true, 4), ByteWidth);
        const auto rows = AllRows(layout);
        const int totalRows = static_cast<int>(rows.size());
        EXPECT_EQ(layout.PageCount(), std::max(1, (totalRows + rowsPerPage - 1) / rowsPerPage));

        std::size_t at = 0;
        int line = 0;
        for (const Row& r : rows) {
            if (r.firstOfLine) {
                ++line;
                EXPECT_EQ(r.start, r.lineStart);
                at = r.lineStart;
            }
            EXPECT_EQ(r.line, line);
            EXPECT_EQ(r.start, at) << text;
            at = r.end;
            std::string shown = ExpandRowTabs(text.substr(r.start, r.end - r.start), r.startColumn, 4);
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            if (r.end - r.start > 2) EXPECT_LE(static_cast<double>(shown.size()), width) << text;
        }
        EXPECT_EQ(line, CountLines(text));
    }
}

}  // namespace
