// The six commands of the Convert menu: the selection mapped in place, one undo step.
#pragma once

#include "editing/logic/CharClass.h"

class SynEdit;

// Replaces the selection by its mapping. A selection that holds no text (a rectangle
// lying wholly beyond the end of its one line) gets the warning box instead.
void ConvertSelection(SynEdit& editor, editing::CharConversion conversion);

// The commands' update rule: enabled exactly while something is selected, the empty
// rectangle above included.
bool ConvertEnabled(const SynEdit& editor);
