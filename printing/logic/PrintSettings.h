// What a print run and the preview are set up with. Held for the run of the program only:
// nothing of it is saved, and every start begins from these values.
#pragma once

#include <string>

namespace printing {

// Lengths in millimetres from the paper's edges.
struct TMargins {
    double Top = 15, Bottom = 15, Left = 15, Right = 15;
    // Distances of the header and footer lines; no such lines are ever printed, so they
    // only travel through the page setup.
    double Header = 15, Footer = 15;
    double LeftHFTextIndent = 2, RightHFTextIndent = 2;
    double HFInternalMargin = 0.5;
    bool MirrorMargins = false;
};

struct PrintSettings {
    int Copies = 1;
    TMargins Margins;
    bool LineNumbers = false;
    bool Wrap = true;
    bool Colors = true;
    std::string Title, DocTitle;  // UTF-8
};

// The page setup shows and edits whole millimetres: a stored length is cut toward zero.
inline int WholeMillimetres(double mm) { return static_cast<int>(mm); }

// The print job's name: the document title, else the title.
inline const std::string& JobName(const PrintSettings& s) {
    return s.DocTitle.empty() ? s.Title : s.DocTitle;
}

}  // namespace printing
