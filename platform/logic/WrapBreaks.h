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

// Styles for a stretch of text that is not shown yet: a and b in turn from one character
// to the next, so a row may end anywhere in it until the stretch is shown and styled by
// its runs. styles gets one byte per byte of utf8 (a character's bytes share one style);
// *next is the style of the first character and, afterwards, of the one after the end.
void StylesPerCharacter(std::string_view utf8, char a, char b, char* next, std::string& styles);
