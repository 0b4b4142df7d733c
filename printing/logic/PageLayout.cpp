/*
 * Splits Shift_JIS text into printed rows and pages. The constructor walks every row once through
 * NextRow and stores the Cursor where each page begins. RowsOfPage restarts NextRow from that
 * stored cursor to rebuild a single page. BreakRow does the wrapping, adding up widths that
 * CharWidths caches per character code, while ExpandRowTabs, AppendExpanded and ClippedRow prepare
 * a row's bytes for drawing.
 */
#include "printing/logic/PageLayout.h"

#include <algorithm>
#include <cstring>

#include "platform/logic/Cp932.h"

namespace printing {
namespace {

// Message of every LayoutError thrown here, for a page with no rows or a character wider than the
// text area.
const char kNoRoom[] = "印刷範囲に文字が収まりません。余白を小さくしてください。";

// More spaces than any page can show; a tab never expands beyond this, so a huge tab
// width cannot make a row of gigabytes.
constexpr long long kMaxTabSpaces = 4096;

// One character: a lead byte with the byte after it (not NUL), else one byte. The view
// ends where the line does, so a lead byte at the line's end stands alone.
inline std::size_t CharLength(const unsigned char* p, std::size_t at, std::size_t end) {
    // A NUL after a lead byte, or a lead byte as the last byte before end, counts as one byte of
    // its own.
    return cp932::isLeadByte(p[at]) && at + 1 < end && p[at + 1] != 0 ? 2 : 1;
}

inline bool IsBlank(unsigned char b) { return b == ' ' || b == '\t'; }

inline long long TabSpaces(long long column, int tabWidth) {
    // Always 1 to tabWidth: at column 5 with width 8 it is 3, at column 8 it is a full 8.
    return tabWidth - column % tabWidth;
}

}  // namespace

int CountLines(std::string_view text) {
    if (text.empty()) return 0;
    // Counting LF alone: "a\r\nb" has one LF and no final LF, so 2 lines; "a\r\n" gives 1.
    const auto breaks = std::count(text.begin(), text.end(), '\n');
    return static_cast<int>(breaks + (text.back() == '\n' ? 0 : 1));
}

std::string ExpandRowTabs(std::string_view row, long long startColumn, int tabWidth) {
    std::string out;
    out.reserve(row.size());
    // startColumn is a copy, so the column AppendExpanded advances is dropped here.
    AppendExpanded(out, row, startColumn, tabWidth);
    return out;
}

void AppendExpanded(std::string& out, std::string_view row, long long& column, int tabWidth) {
    // Clamped so the modulo in TabSpaces never divides by zero.
    tabWidth = std::max(1, tabWidth);
    const auto* p = reinterpret_cast<const unsigned char*>(row.data());
    for (std::size_t i = 0; i < row.size();) {
        if (p[i] == '\t') {
            const long long spaces = TabSpaces(column, tabWidth);
            out.append(static_cast<std::size_t>(std::min(spaces, kMaxTabSpaces)), ' ');
            // The column moves by the full count even when the output is capped, so later tab
            // stops stay where the row's layout put them.
            column += spaces;
            ++i;
            continue;
        }
        const std::size_t n = CharLength(p, i, row.size());
        out.append(row.substr(i, n));
        column += static_cast<long long>(n);
        i += n;
    }
}

Row ClippedRow(std::string_view text, Row row, std::size_t maxBytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = row.start;
    while (at < row.end) {
        const std::size_t n = CharLength(p, at, row.end);
        // The first character is always kept, even when wider than maxBytes; with maxBytes 3 and
        // two double-byte characters the row ends after byte 2.
        if (at > row.start && at + n - row.start > maxBytes) break;
        at += n;
    }
    row.end = at;
    return row;
}

CharWidths::CharWidths(CharWidth measure) : measure_(std::move(measure)), table_(65536, -1.0) {}

double CharWidths::Measure(const unsigned char* ch, std::size_t length, unsigned code) {
    // Negative widths are raised to zero, since a negative entry in the table means not yet
    // measured.
    const double width =
        std::max(0.0, measure_(std::string_view(reinterpret_cast<const char*>(ch), length)));
    table_[code] = width;
    return width;
}

PageLayout::PageLayout(std::string_view text, const LayoutParams& params, CharWidth measure)
    : text_(text), params_(params), widths_(std::move(measure)) {
    if (params_.rowsPerPage < 1) throw LayoutError(kNoRoom);
    params_.tabWidth = std::max(1, params_.tabWidth);
    if (params_.wrap) spaceWidth_ = widths_.Of(reinterpret_cast<const unsigned char*>(" "), 1);
    Cursor cursor;
    // Page 1 always starts at the text's start, so an empty text still has one page.
    pageStarts_.push_back(cursor);
    Row row;
    long long rows = 0;
    for (;;) {
        const Cursor before = cursor;
        if (!NextRow(cursor, row)) break;
        // A page start is stored only once a row exists past the full pages: with 50 rows a page,
        // the 51st row opens page 2, and no empty last page appears.
        if (rows > 0 && rows % params_.rowsPerPage == 0) pageStarts_.push_back(before);
        ++rows;
    }
}

std::vector<Row> PageLayout::RowsOfPage(int page) const {
    std::vector<Row> rows;
    if (page < 1 || page > PageCount()) return rows;
    Cursor cursor = pageStarts_[static_cast<std::size_t>(page - 1)];
    Row row;
    while (static_cast<int>(rows.size()) < params_.rowsPerPage && NextRow(cursor, row))
        rows.push_back(row);
    return rows;
}

bool PageLayout::NextRow(Cursor& c, Row& row) const {
    if (!c.inLine) {
        if (c.pos >= text_.size()) return false;
        const void* found = std::memchr(text_.data() + c.pos, '\n', text_.size() - c.pos);
        const std::size_t lf =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data())
                  : text_.size();
        c.lineStart = c.pos;
        // The CR is dropped only when it sits right before the LF and inside this line.
        c.lineEnd = found && lf > c.pos && text_[lf - 1] == '\r' ? lf - 1 : lf;
        c.nextLine = found ? lf + 1 : lf;
        c.column = 0;
        c.firstRow = true;
        c.inLine = true;
        ++c.line;
    }
    row.start = c.pos;
    row.lineStart = c.lineStart;
    row.lineEnd = c.lineEnd;
    row.line = c.line;
    row.startColumn = c.column;
    row.firstOfLine = c.firstRow;
    row.end = BreakRow(c);
    c.firstRow = false;
    c.pos = row.end;
    // An empty line still yields one empty row, since BreakRow returns lineEnd at once.
    if (c.pos >= c.lineEnd) {
        c.inLine = false;
        c.pos = c.nextLine;
    }
    return true;
}

// End of the row that begins at c.pos; c.column moves to that end. A row breaks after a
// blank, or before or after a Japanese character, where it can; otherwise inside a
// word. A blank that reaches past the edge stays at the row's end, unseen.
std::size_t PageLayout::BreakRow(Cursor& c) const {
    if (!params_.wrap) return c.lineEnd;
    const auto* p = reinterpret_cast<const unsigned char*>(text_.data());
    const std::size_t from = c.pos, end = c.lineEnd;
    std::size_t at = from, lastBreak = from;
    long long column = c.column, breakColumn = c.column;
    double used = 0;
    while (at < end) {
        const unsigned char b = p[at];
        const std::size_t n = CharLength(p, at, end);
        long long columns = static_cast<long long>(n);
        double width;
        if (b == '\t') {
            columns = TabSpaces(column, params_.tabWidth);
            width = static_cast<double>(columns) * spaceWidth_;
        } else {
            width = widths_.Of(p + at, n);
        }
        // A character that would pass the edge ends the row; the first character is exempt so each
        // row moves forward.
        if (at > from && used + width > params_.width) {
            if (IsBlank(b)) {
                c.column = column + columns;
                return at + 1;
            }
            if (lastBreak > from) {
                c.column = breakColumn;
                return lastBreak;
            }
            c.column = column;
            return at;
        }
        if (at == from && width > params_.width && !IsBlank(b)) throw LayoutError(kNoRoom);
        const bool japanese = n == 2 || cp932::isHalfWidthKana(b);
        // A row may break before a Japanese character as well as after it.
        if (japanese && at > from) {
            lastBreak = at;
            breakColumn = column;
        }
        used += width;
        column += columns;
        at += n;
        if (japanese || IsBlank(b)) {
            lastBreak = at;
            breakColumn = column;
        }
    }
    c.column = column;
    return end;
}

}  // namespace printing
