// The named colours the colour choosers list: the 16 standard colours, 4 extended ones,
// the system colours and, for backgrounds, "no colour". Values in the settings' colour
// encoding; names are the program's own (UTF-8).
#pragma once

#include <cstdint>
#include <span>

struct NamedColor {
    int32_t value;
    const char* name;
};

// In list order: "なし" (background chooser only), standard, extended, system colours.
std::span<const NamedColor> ColorChoices(bool withNone);

// Index of value in ColorChoices(withNone); -1 when the list has no such colour (the
// chooser then shows it as its custom colour).
int ColorChoiceIndex(int32_t value, bool withNone);
