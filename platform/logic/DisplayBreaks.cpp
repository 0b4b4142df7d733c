/*
 * Counts, strips and inserts display breaks, the lone LFs that split long lines into pieces.
 * Counting and stripping share one rule: an LF not after a CR is a break, and `before` stands in
 * for the byte ahead of the text. CrLfLineEnds prepares incoming text so that rule holds. A Piecer
 * carries its run across Append calls, and RunAtEnd gives the run to start one from.
 */
#include "platform/logic/DisplayBreaks.h"

#include <cstring>

namespace display {
namespace {

// UTF-8 continuation bytes are 10xxxxxx, so every other byte starts a character.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::size_t CountBreaks(std::string_view text, char before) {
    std::size_t n = 0;
    // memchr jumps from LF to LF, and ++p resumes the search after the one just checked.
    for (const char* p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr; ++p)
        if (IsBreak(text, static_cast<std::size_t>(p - text.data()), before)) ++n;
    return n;
}

std::string CrLfLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += "\r\n";
        // A CR LF pair yields one CR LF, not two. For example, "a\r\nb\rc" becomes "a\r\nb\r\nc".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

void StripBreaks(std::string& text, char before) {
    const char* first = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
    if (!first) return;
    std::size_t kept = static_cast<std::size_t>(first - text.data());
    // Bytes before the first LF already sit in place. previous holds the original byte, not the
    // compacted one, so an LF after a CR stays.
    char previous = kept > 0 ? text[kept - 1] : before;
    for (std::size_t i = kept; i < text.size(); ++i) {
        const char c = text[i];
        if (!(c == '\n' && previous != '\r')) text[kept++] = c;
        previous = c;
    }
    text.resize(kept);
}

std::string WithoutBreaks(std::string_view text, char before) {
    std::string out(text);
    StripBreaks(out, before);
    return out;
}

void Piecer::Append(std::string_view text, std::string& out, std::size_t* caret) {
    std::size_t added = 0;  // breaks put in before the caret
    out.reserve(out.size() + text.size() + text.size() / kPieceChars + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            run_ = 0;
        } else if (StartsCharacter(c)) {
            // A break goes before the character that would make the piece too long,
            // when the piece does not end at a line end right here anyway.
            if (run_ == kPieceChars) {
                out += '\n';
                // Only breaks strictly before the caret shift it, so a break at the caret's own
                // index leaves the caret before it.
                if (caret && i < *caret) ++added;
                run_ = 0;
            }
            ++run_;
        }
        out += c;
    }
    if (caret) *caret += added;
}

std::size_t RunAtEnd(std::string_view text) {
    std::size_t run = 0;
    // This walks backward counting character starts, and stops at a line end or at kPieceChars,
    // since a run never exceeds that.
    for (std::size_t i = text.size(); i > 0 && run < kPieceChars; --i) {
        const char c = text[i - 1];
        if (c == '\r' || c == '\n') break;
        if (StartsCharacter(c)) ++run;
    }
    return run;
}

}  // namespace display
