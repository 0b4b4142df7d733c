/*
 * Generates Shift_JIS text that depends only on the kind and the size asked for. A fixed-seed
 * xorshift generator drives `line`, which strings random words of kanji, kana, ASCII and
 * punctuation and ends each line with CR LF. `makeCorpus` then appends whole lines until the next
 * one would pass the limit. Each call starts a fresh generator, and the draws always come in the
 * same order.
 */
#include "SjisCorpus.h"

#include <cstdint>

namespace {

// Small fixed generator: the corpus must be identical on every machine and library.
class Rng {
public:
    // Xorshift over 64 bits of state with shifts 13, 7 and 17; only the upper 32 bits are
    // returned.
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::uint32_t>(state_ >> 32);
    }
    // `n` must be positive. The result lies in 0..n-1, so `below(4)` gives 0 to 3.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

// Writes the two bytes for a row and cell, both counted from 1. Odd rows use the lower trail range
// and skip one byte from cell 64 on; even rows use the higher one. For example, row 4, cell 1
// gives lead 5/2 + 0x80 = 0x82 and trail 1 + 0x9E = 0x9F.
void putGrid(std::string& s, int row, int cell) {
    s += static_cast<char>((row + 1) / 2 + (row <= 62 ? 0x80 : 0xC0));
    s += static_cast<char>(row % 2 ? cell + 0x3F + (cell >= 64) : cell + 0x9E);
}

void kanji(std::string& s, Rng& rng) {
    for (int n = 1 + rng.below(4); n > 0; --n) {
        const int row = 16 + rng.below(32);
        // Rows are 16 to 47. Row 47 draws only cells 1 to 51; the other rows draw cells 1 to 94.
        putGrid(s, row, 1 + rng.below(row == 47 ? 51 : 94));
    }
}

void hiragana(std::string& s, Rng& rng) {
    for (int n = 2 + rng.below(6); n > 0; --n) putGrid(s, 4, 1 + rng.below(83));
}

void katakana(std::string& s, Rng& rng) {
    for (int n = 2 + rng.below(5); n > 0; --n) putGrid(s, 5, 1 + rng.below(86));
}

void halfWidthKatakana(std::string& s, Rng& rng) {
    for (int n = 2 + rng.below(5); n > 0; --n) {
        const int c = 0xA6 + rng.below(0xDE - 0xA6);
        s += static_cast<char>(c);
        const bool voiceable = (c >= 0xB6 && c <= 0xC4) || (c >= 0xCA && c <= 0xCE);
        // Voiceable bytes get 0xDE one time in three. Those from 0xCA up get 0xDF instead half of
        // those times. Any byte without a mark gets 0xB0 one time in twelve.
        if (voiceable && rng.below(3) == 0) s += static_cast<char>(c >= 0xCA && rng.below(2) ? 0xDF : 0xDE);
        else if (rng.below(12) == 0) s += static_cast<char>(0xB0);  // long vowel mark
    }
}

void asciiWord(std::string& s, Rng& rng) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    s += ' ';
    // `sizeof letters - 1` drops the terminating NUL, so only the 62 letters and digits are drawn.
    for (int n = 2 + rng.below(8); n > 0; --n) s += letters[rng.below(sizeof letters - 1)];
    s += ' ';
}

void punctuation(std::string& s, Rng& rng) { putGrid(s, 1, rng.below(2) ? 2 : 3); }  // 、 。

void line(std::string& s, Rng& rng, CorpusKind kind) {
    for (int words = 4 + rng.below(12); words > 0; --words) {
        // Word mix: 30% kanji, 32% hiragana, 12% katakana (full- or half-width by kind), 18% ASCII
        // and 8% punctuation.
        const int pick = rng.below(100);
        if (pick < 30) kanji(s, rng);
        else if (pick < 62) hiragana(s, rng);
        else if (pick < 74) (kind == CorpusKind::plain ? katakana : halfWidthKatakana)(s, rng);
        else if (pick < 92) asciiWord(s, rng);
        else punctuation(s, rng);
    }
    s += "\r\n";
}

}  // namespace

std::string makeCorpus(CorpusKind kind, std::size_t bytes) {
    Rng rng;
    std::string s, next;
    s.reserve(bytes);
    for (;;) {
        next.clear();
        line(next, rng, kind);
        // The line that would pass `bytes` is thrown away, so the result ends at a CR LF. A
        // smaller size stops earlier on the same sequence, which is why it gives a prefix; with
        // `bytes` 0 the result is empty.
        if (s.size() + next.size() > bytes) return s;
        s += next;
    }
}
