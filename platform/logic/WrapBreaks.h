// Where a wrapped row of the memo may end inside a line.
//
// Japanese text has no blanks between words: a row may end between any two of its
// characters, except before a character that must not start a row (closing brackets and
// punctuation, small kana, the prolonged sound mark, ...) and after one that must not
// end it (opening brackets). Between ASCII characters a row ends only at a blank, so
// English words stay whole. A row may also end where Japanese and ASCII text meet.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Splits a line (UTF-8) into runs: a row may end between two runs, and inside a run only
// after a blank. Returns the runs' lengths in bytes; they add up to utf8.size().
std::vector<std::size_t> WrapRuns(std::string_view utf8);
