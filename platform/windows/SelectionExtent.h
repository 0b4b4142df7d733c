// Where a selection's two ends stand, virtual space included: equal extents mean the
// same text is selected (as long as the text is unchanged). A column selection can grow
// into the space beyond short lines without either end moving to another position.
#pragma once

struct SelectionExtent {
    long anchor = -1, anchorVirtual = 0;
    long caret = -1, caretVirtual = 0;
    bool rectangle = false;
    int cut = 0;  // bytes of the last character left out (see SynEdit::SetSelLength)
    bool operator==(const SelectionExtent&) const = default;
};
