// Where a selection's two ends stand, virtual space included: equal extents mean the
// same text is selected (as long as the text is unchanged). A column selection can grow
// into the space beyond short lines without either end moving to another position.
#pragma once

#include <string>

struct SelectionExtent {
    long anchor = -1, anchorVirtual = 0;
    long caret = -1, caretVirtual = 0;
    bool rectangle = false;
    int cut = 0;  // bytes of the last character left out (see SynEdit::SetSelLength)
    bool operator==(const SelectionExtent&) const = default;
};

// How a selection changed when only one of its ends moved (SynEdit::StepFrom): the text
// between the two places that end stood, in Shift_JIS, with the selected character next
// to it on the side that stayed selected (`before` when the moving end is the right one,
// `after` when it is the left one), and whether the selection took the text in or let it go.
struct SelectionStep {
    std::string before, stretch, after;
    bool grew = false;
};
