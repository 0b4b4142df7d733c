// Generated Shift_JIS text for measuring the code converter beside iconv and nkf: lines of
// kanji, hiragana, katakana, Japanese punctuation and ASCII words, each ended by CR LF.
// Only JIS X 0208 characters are used, so every peer converts all of it.
#pragma once

#include <cstddef>
#include <string>

enum class CorpusKind {
    plain,           // katakana words are full-width
    halfWidthKana,   // katakana words are half-width, with voiced and semi-voiced marks
};

// The same kind and size always give the same bytes; a smaller corpus is a prefix of a
// larger one. Ends at a line end, at most `bytes` long.
std::string makeCorpus(CorpusKind kind, std::size_t bytes);
