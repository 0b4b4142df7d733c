// Styling that lets Scintilla's word wrap end rows inside Japanese text.
//
// Scintilla's word wrap ends a row after a blank or where the style changes, and knows
// nothing of Japanese text, which has no blanks: a long sentence would move to the next
// row whole. So plain text takes two styles that look alike, in turn from one wrap run
// (WrapRuns) to the next, and every place a row may end becomes a change of style.
#pragma once

#include <cstddef>
#include <string_view>

class QsciScintillaBase;

// Styles the next length bytes from where styling stands (SCI_STARTSTYLING): text is
// their first part, the rest (a line end) goes with the last run.
void SetTextStyling(QsciScintillaBase& editor, std::string_view text, std::size_t length,
                    int style, int alternateStyle);
