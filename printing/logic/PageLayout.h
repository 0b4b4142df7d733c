// Breaking the memo into printed rows and pages.
//
// The text is the editor's Shift_JIS bytes with CR LF between lines; a final line break
// ends the last line and starts no new one, so an empty text has no lines and "\r\n" has
// one empty line. Widths come from a callback in the printer's units, asked once per
// distinct character. Tabs stay tabs: each stands for the spaces up to the next tab stop
// (a two-byte character takes two columns), measured as that many spaces.
//
// The whole text is walked once when the layout is built, to count the pages and remember
// where each begins; a page's rows are worked out again from that point when it is drawn.
// So building costs one pass over the text and paging costs one page.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace printing {

// Width of one character (one or two bytes) in the printer's units.
using CharWidth = std::function<double(std::string_view ch)>;

// Raised when the page cannot hold the text: no room for a single row, or (when wrapping)
// a character wider than the whole text area.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LayoutParams {
    double width = 0;     // of the text area, line numbers excluded
    int rowsPerPage = 0;  // rows of text that fit on a page
    bool wrap = true;     // break long lines; otherwise a line is one row, cut at the edge
    int tabWidth = 8;     // columns per tab stop
};

struct Row {
    std::size_t start = 0, end = 0;          // bytes of the row in the text
    std::size_t lineStart = 0, lineEnd = 0;  // its line, without the line break
    int line = 0;                            // 1-based number of that line
    long long startColumn = 0;               // column of the row's first byte in its line
    bool firstOfLine = true;
};

// Number of lines as printed (see above).
int CountLines(std::string_view text);

// The row's bytes with its tabs turned into spaces, as the row would show them.
std::string ExpandRowTabs(std::string_view row, long long startColumn, int tabWidth);
// The same for a piece of a row: appends it to out, column moves past it.
void AppendExpanded(std::string& out, std::string_view piece, long long& column, int tabWidth);

// The row cut to at most maxBytes at a character boundary (at least one character): an
// unwrapped line of megabytes is drawn only as far as a page can show it.
Row ClippedRow(std::string_view text, Row row, std::size_t maxBytes);

// Widths asked of the callback once per character code.
class CharWidths {
public:
    explicit CharWidths(CharWidth measure);
    double Of(const unsigned char* ch, std::size_t length) {
        const unsigned code = length == 2 ? (unsigned{ch[0]} << 8 | ch[1]) : ch[0];
        const double width = table_[code];
        return width >= 0 ? width : Measure(ch, length, code);
    }

private:
    double Measure(const unsigned char* ch, std::size_t length, unsigned code);

    CharWidth measure_;
    std::vector<double> table_;  // by code: the byte, or lead << 8 | trail; < 0 unknown
};

class PageLayout {
public:
    // text must outlive the layout. Throws LayoutError (see above).
    PageLayout(std::string_view text, const LayoutParams& params, CharWidth measure);

    int PageCount() const { return static_cast<int>(pageStarts_.size()); }
    // The rows of page 1..PageCount(); an empty text gives one page without rows.
    std::vector<Row> RowsOfPage(int page) const;

private:
    struct Cursor {
        std::size_t pos = 0;  // start of the next row
        std::size_t lineStart = 0, lineEnd = 0, nextLine = 0;
        long long column = 0;
        int line = 0;
        bool inLine = false;  // pos lies in the line [lineStart, lineEnd]
        bool firstRow = true;
    };
    bool NextRow(Cursor& c, Row& row) const;
    std::size_t BreakRow(Cursor& c) const;

    std::string_view text_;
    LayoutParams params_;
    mutable CharWidths widths_;
    double spaceWidth_ = 0;
    std::vector<Cursor> pageStarts_;
};

}  // namespace printing
