// Which paper the printer setup offers first when a printer is chosen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace printing {

// The index in papers (the chosen printer's paper names, e.g. "A4", "Letter") of the paper
// to select: the paper in use when this printer has it too, so that switching printers
// keeps the paper; else the printer's own default; else its first paper. -1 when the
// printer names no paper.
int PaperToSelect(const std::vector<std::string>& papers, std::string_view inUse,
                  std::string_view printerDefault);

}  // namespace printing
