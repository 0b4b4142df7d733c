/*
 * Maps letter case in Shift_JIS text without changing its byte length. MapCase copies the input
 * and walks it by character. Single bytes a-z and A-Z are flipped in place. Each two-byte
 * character goes through MapLetter, which turns the code into a grid row and cell. If that row
 * holds one of the kAlphabets, the cell is moved from one run to the other, and the code is
 * rebuilt from the same row. Anything else comes back as it was.
 */
#include <string>

#include "editing/logic/CharClass.h"
#include "editing/logic/CharWalk.h"
#include "editing/logic/JisLayout.h"

namespace editing {
namespace {

// Capitals and small letters of one alphabet, each a run of cells in one grid row.
struct Alphabet {
    int row;
    int firstCapital;
    int firstSmall;
    int count;
};

constexpr Alphabet kAlphabets[] = {
    {3, 33, 65, 26},  // Ａ-Ｚ, ａ-ｚ
    {6, 1, 33, 24},   // Α-Ω, α-ω
    {7, 1, 49, 33},   // А-Я (Ё included), а-я
};

enum class Direction { Up, Down };

// Example: Up on row 3, cell 65 (ａ). Here from is 65 and to is 33. Cell 65 lies in [65, 91), so it
// becomes 65 - 65 + 33 = 33 (Ａ). A code that is no grid position gets row 0, matches no alphabet,
// and is returned unchanged.
sjis::Code MapLetter(sjis::Code code, Direction direction) {
    const sjis::RowCell rc = sjis::RowCellOf(code);
    for (const Alphabet& a : kAlphabets) {
        if (rc.row != a.row) continue;
        const int from = direction == Direction::Up ? a.firstSmall : a.firstCapital;
        const int to = direction == Direction::Up ? a.firstCapital : a.firstSmall;
        if (rc.cell >= from && rc.cell < from + a.count)
            return sjis::CodeOf(a.row, rc.cell - from + to);
    }
    return code;
}

std::string MapCase(std::string_view text, Direction direction) {
    std::string out(text);
    sjis::ForEachChar(
        text,
        [&](std::size_t i) {
            const char c = out[i];
            if (direction == Direction::Up && c >= 'a' && c <= 'z') out[i] = c - 'a' + 'A';
            if (direction == Direction::Down && c >= 'A' && c <= 'Z') out[i] = c - 'A' + 'a';
        },
        [&](std::size_t i, sjis::Code code) {
            const sjis::Code mapped = MapLetter(code, direction);
            // Both bytes are written back even when MapLetter returned the code unchanged, so
            // every pair keeps its two bytes.
            out[i] = static_cast<char>(mapped >> 8);
            out[i + 1] = static_cast<char>(mapped & 0xFF);
        });
    return out;
}

}  // namespace

std::string ToUpperSjis(std::string_view text) { return MapCase(text, Direction::Up); }
std::string ToLowerSjis(std::string_view text) { return MapCase(text, Direction::Down); }

}  // namespace editing
