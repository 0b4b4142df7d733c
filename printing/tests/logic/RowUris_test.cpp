// URIs in printed rows look as they do in the editor.
#include "printing/logic/RowUris.h"

#include <gtest/gtest.h>

#include "platform/logic/Cp932.h"

using namespace printing;

namespace {

// Converts UTF-8 literals to the Shift_JIS bytes that UrisInRow expects.
std::string Sjis(const char* utf8) { return cp932::encode(utf8); }

// Builds a row spanning its whole line, so the search has nothing beyond the row to reach into.
Row WholeLine(const std::string& text) {
    Row r;
    r.start = r.lineStart = 0;
    r.end = r.lineEnd = text.size();
    return r;
}

// Turns spans back into text by offsetting from row.start. Visited spans get a trailing asterisk,
// so one comparison checks both the text and the flag.
std::vector<std::string> UriTexts(const std::string& text, const Row& row,
                                  const std::set<std::string>& visited = {}) {
    std::vector<std::string> out;
    for (const UriSpan& s : UrisInRow(text, row, visited))
        out.push_back(text.substr(row.start + s.start, s.end - s.start) + (s.visited ? "*" : ""));
    return out;
}

TEST(RowUris, FoundAsInTheEditor) {
    const struct {
        const char* utf8;
        std::vector<std::string> uris;
    } cases[] = {
        {"see http://example.com/a です", {"http://example.com/a"}},
        {"詳細はhttps://example.jp/を参照", {"https://example.jp/"}},
        {"mail: user@example.com.", {"user@example.com"}},
        {"www.example.com and ftp://x.org", {"www.example.com", "ftp://x.org"}},
        // "テ" is 0x83 0x65: its second byte reads as "e" to a byte scanner, never here.
        {"テst@example.com", {"st@example.com"}},
        {"nothing here", {}},
    };
    for (const auto& c : cases) {
        const std::string text = Sjis(c.utf8);
        EXPECT_EQ(UriTexts(text, WholeLine(text)), c.uris) << c.utf8;
    }
}

// Both rows share the line bounds, so the search reaches across the cut and each row gets its own
// part of the one URI.
TEST(RowUris, AUriCutByAWrapIsStyledInBothRows) {
    const std::string text = Sjis("見てhttp://example.com/longpath です");
    Row first = WholeLine(text), second = WholeLine(text);
    const std::size_t cut = text.find("/long");
    first.end = cut;
    second.start = cut;
    // The first row's piece is clipped at the cut, even though the URI found runs on to the blank.
    EXPECT_EQ(UriTexts(text, first), (std::vector<std::string>{"http://example.com"}));
    EXPECT_EQ(UriTexts(text, second), (std::vector<std::string>{"/longpath"}));
}

// Visited is an exact lookup of the whole URI text in the set.
TEST(RowUris, VisitedUrisAreMarked) {
    const std::string text = "a http://a.jp b http://b.jp";
    EXPECT_EQ(UriTexts(text, WholeLine(text), {"http://b.jp"}),
              (std::vector<std::string>{"http://a.jp", "http://b.jp*"}));
}

TEST(RowUris, StyledPiecesExpandTabs) {
    const std::string text = "\tgo http://x.jp\tnow";
    const auto pieces = StyledRow(text, WholeLine(text), {}, 4);
    ASSERT_EQ(pieces.size(), 3u);
    // The leading tab goes to column 4, and columns keep counting across pieces.
    EXPECT_EQ(pieces[0].bytes, "    go ");
    EXPECT_EQ(pieces[0].style, PieceStyle::Text);
    EXPECT_EQ(pieces[1].bytes, "http://x.jp");
    EXPECT_EQ(pieces[1].style, PieceStyle::Uri);
    EXPECT_EQ(pieces[2].bytes, "  now");  // the tab after column 18 stops at 20
    // An empty row yields no pieces, since add skips empty runs.
    EXPECT_TRUE(StyledRow("", WholeLine(""), {}, 4).empty());
}

}  // namespace
