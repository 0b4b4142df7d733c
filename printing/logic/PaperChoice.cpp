/*
 * Picks which paper index a printer setup selects. It looks for the paper in use first, then the
 * printer's default, matching names exactly, and falls back to the first paper, or -1 when the
 * list is empty.
 */
#include "printing/logic/PaperChoice.h"

#include <algorithm>

namespace printing {

namespace {

// An empty name never matches, even against an empty entry. With duplicate names, the first equal
// one wins.
int IndexOf(const std::vector<std::string>& papers, std::string_view name) {
    if (name.empty()) return -1;
    const auto found = std::find(papers.begin(), papers.end(), name);
    return found == papers.end() ? -1 : static_cast<int>(found - papers.begin());
}

}  // namespace

int PaperToSelect(const std::vector<std::string>& papers, std::string_view inUse,
                  std::string_view printerDefault) {
    for (std::string_view wanted : {inUse, printerDefault})
        if (const int index = IndexOf(papers, wanted); index >= 0) return index;
    return papers.empty() ? -1 : 0;
}

}  // namespace printing
