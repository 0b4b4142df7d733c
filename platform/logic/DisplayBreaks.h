// Breaks that exist only on screen, so that a line of megabytes stays quick to edit.
//
// The editor engine lays out a whole line again whenever it changes: a key on a line of
// many megabytes would wait seconds. So a line longer than kPieceChars characters is
// shown as pieces of at most kPieceChars characters, each ended by a lone LF. Real line
// ends are always CR LF in the editor's document (line ends are made CR LF wherever text
// comes in), so a lone LF (one not after a CR) can only be such a display break. It is
// no part of the memo: it has no bytes in the memo's text and no offset of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace display {

constexpr std::size_t kPieceChars = 4096;

// Whether the LF at text[i] is a display break; before: the byte before text[0] ('\0'
// at the start of the document).
inline bool IsBreak(std::string_view text, std::size_t i, char before) {
    return text[i] == '\n' && (i > 0 ? text[i - 1] : before) != '\r';
}

// The number of display breaks in text.
std::size_t CountBreaks(std::string_view text, char before);

// Lone CRs and LFs made CR LF: text from outside goes in so, and a lone LF in the
// document is then always a break.
std::string CrLfLineEnds(std::string_view text);

// Removes the display breaks (works on UTF-8 and on Shift_JIS alike: neither has an LF
// byte inside a character).
void StripBreaks(std::string& text, char before);
std::string WithoutBreaks(std::string_view text, char before);

// Puts display breaks into UTF-8 text with CR LF line ends as it goes into the document,
// piece after piece: a break after every kPieceChars characters of a line, never next to
// a line end and never inside a character. run: the characters since the last line end
// or break before the text (carried from one call to the next).
class Piecer {
public:
    explicit Piecer(std::size_t run = 0) : run_(run) {}
    // Appends text to out with breaks in it. *caret, when given, is a byte index into
    // text; it becomes the index of the same place in what was appended (before a break
    // put in right there).
    void Append(std::string_view text, std::string& out, std::size_t* caret = nullptr);
    std::size_t Run() const { return run_; }

private:
    std::size_t run_;
};

// The characters of the piece at the end of text (since its last CR LF or break), up to
// kPieceChars: what a Piecer for text that follows starts from.
std::size_t RunAtEnd(std::string_view text);

}  // namespace display
