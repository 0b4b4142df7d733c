// The five most recently opened memo paths, entry 1 (index 0) the newest.
#pragma once

#include <array>
#include <string>
#include <string_view>

using FileHistoryList = std::array<std::string, 5>;

// Puts path at the top unless it is already one of the entries (compared exactly, letter
// case counts): a memo opened again keeps its place. The oldest entry drops out. An empty
// entry never matches.
void AddToFileHistory(FileHistoryList& history, const std::string& path);

// Menu caption of entry number (1 to 5): the digit, one space, the full path.
std::string FileHistoryCaption(int number, std::string_view path);
