// Where a wrapped row of the memo may end inside a line.
//
// Japanese text has no blanks between words: a row may end between any two of its
// characters, except before a character that must not start a row (closing brackets and
// punctuation, small kana, the prolonged sound mark, ...) and after one that must not
// end it (opening brackets). Between ASCII characters a row ends only at a blank, so
// English words stay whole. A row may also end where Japanese and ASCII text meet.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Splits a line (UTF-8) into runs: a row may end between two runs, and inside a run only
// after a blank. Returns the runs' lengths in bytes; they add up to utf8.size().
std::vector<std::size_t> WrapRuns(std::string_view utf8);

// Styles for `length` bytes of a line from `text` on: a and b in turn from one wrap run to
// the next, starting with a; the bytes after the text (its line end) take the last run's
// style. Appended to styles.
void AppendRunStyles(std::string_view text, std::size_t length, char a, char b, std::string& styles);

// Styles for whole lines, each ended by its line end: every line is styled by its runs as
// AppendRunStyles does, afresh from a, so a line gets the same styles whether it is styled
// alone or among others. Appended to styles.
void AppendLineRunStyles(std::string_view utf8Lines, char a, char b, std::string& styles);
