// The six elements of the colour list and which of their colours and styles each one has.
#pragma once

#include <cstdint>
#include <optional>

#include "settings_dialog/logic/SettingDlgValues.h"

enum class ColorElement { Text = 0, LineNumbers, Uri, UriVisited, RightEdge, CursorLine };
inline constexpr int kColorElementCount = 6;

struct ElementStyles {
    bool bold = false, italic = false, underline = false;
    bool operator==(const ElementStyles&) const = default;
};

// What the colour page shows for one element: nullopt for a chooser that is greyed, or
// for style boxes that are unchecked and disabled.
struct ElementView {
    std::optional<int32_t> textColor;
    std::optional<int32_t> backColor;
    std::optional<ElementStyles> styles;
    bool operator==(const ElementView&) const = default;
};

ElementView ViewOfElement(const ElementValues& values, ColorElement element);

// Each stores into the element values only where the element has that colour or style;
// elsewhere it changes nothing.
void SetElementTextColor(ElementValues& values, ColorElement element, int32_t color);
void SetElementBackColor(ElementValues& values, ColorElement element, int32_t color);

enum class ElementStyle { Bold, Italic, Underline };
void SetElementStyle(ElementValues& values, ColorElement element, ElementStyle style, bool on);
