// The status bar's word on characters that could not go into the memo as they were.
#pragma once

#include <string>
#include <vector>

namespace editing {

// The notice for characters replaced by '?' (UTF-8, Japanese): the first one shown with
// its code point, the others counted, so the text stays one short line.
std::string CharsWithoutCodeNotice(const std::vector<char32_t>& chars);

}  // namespace editing
