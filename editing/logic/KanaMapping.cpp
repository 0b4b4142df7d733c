#include <string>

#include "editing/logic/CharClass.h"
#include "editing/logic/CharWalk.h"
#include "editing/logic/JisLayout.h"

namespace editing {
namespace {

// Row 4 holds the 83 hiragana ぁ-ん and row 5 the katakana ァ-ヶ in the same order, so
// a hiragana and its katakana share the cell. Cells 84-86 of row 5 (ヴ ヵ ヶ) have no
// hiragana in the code page. The iteration marks ゝゞ and ヽヾ sit in row 1.
constexpr int kHiraganaRow = 4;
constexpr int kKatakanaRow = 5;
constexpr int kHiraganaCount = 83;
constexpr int kSymbolRow = 1;
constexpr int kKatakanaIteration = 19;  // ヽ, then ヾ
constexpr int kHiraganaIteration = 21;  // ゝ, then ゞ

sjis::Code MapKana(sjis::Code code, int fromRow, int toRow, int fromIteration,
                   int toIteration) {
    const sjis::RowCell rc = sjis::RowCellOf(code);
    if (rc.row == fromRow && rc.cell <= kHiraganaCount) return sjis::CodeOf(toRow, rc.cell);
    if (rc.row == kSymbolRow && (rc.cell == fromIteration || rc.cell == fromIteration + 1))
        return sjis::CodeOf(kSymbolRow, rc.cell - fromIteration + toIteration);
    return code;
}

std::string MapKanaText(std::string_view text, int fromRow, int toRow, int fromIteration,
                        int toIteration) {
    std::string out(text);
    sjis::ForEachChar(
        text, [](std::size_t) {},
        [&](std::size_t i, sjis::Code code) {
            const sjis::Code mapped = MapKana(code, fromRow, toRow, fromIteration, toIteration);
            out[i] = static_cast<char>(mapped >> 8);
            out[i + 1] = static_cast<char>(mapped & 0xFF);
        });
    return out;
}

}  // namespace

std::string ToKatakana(std::string_view text) {
    return MapKanaText(text, kHiraganaRow, kKatakanaRow, kHiraganaIteration, kKatakanaIteration);
}

std::string ToHiragana(std::string_view text) {
    return MapKanaText(text, kKatakanaRow, kHiraganaRow, kKatakanaIteration, kHiraganaIteration);
}

}  // namespace editing
