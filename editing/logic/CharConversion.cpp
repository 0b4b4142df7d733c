/*
 * Sends a Convert menu conversion to the matching mapping function.
 */
#include "editing/logic/CharClass.h"

namespace editing {

std::string Convert(CharConversion conversion, std::string_view text) {
    switch (conversion) {
        case CharConversion::ToUpper: return ToUpperSjis(text);
        case CharConversion::ToLower: return ToLowerSjis(text);
        case CharConversion::ToZenkaku: return ToFullWidth(text);
        case CharConversion::ToHankaku: return ToHalfWidth(text);
        case CharConversion::ToHiragana: return ToHiragana(text);
        case CharConversion::ToKatakana: return ToKatakana(text);
    }
    // Only reached for a value outside the listed enumerators; the text then comes back unchanged.
    return std::string(text);
}

}  // namespace editing
