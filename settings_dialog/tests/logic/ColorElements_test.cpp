// The colour page's six elements: what each shows and what a change may store.
#include <gtest/gtest.h>

#include <set>

#include "settings_dialog/logic/ColorChoices.h"
#include "settings_dialog/logic/ColorElements.h"

namespace {

// Gives the ten colour fields the numbers 1 to 10 and sets exactly one style flag for each styled
// element, each in a different position, so a colour or flag read from the wrong field fails the
// comparison.
ElementValues Numbered() {
    // Every field distinct, so a value in the wrong place shows.
    ElementValues e;
    e.Font_Color = 1, e.BackColor = 2, e.LineFontColor = 3, e.LineBackColor = 4;
    e.URIFontColor = 5, e.URIBackColor = 6, e.URIVisitedFontColor = 7,
    e.URIVisitedBackColor = 8, e.RightEdgeColor = 9, e.CursorLineColor = 10;
    e.LineFontBold = true;
    e.URIFontItalic = true;
    e.URIVisitedFontUnderline = true;
    return e;
}

// RightEdge shows no background and CursorLine no text colour, and ElementStyles lists bold,
// italic and underline in that order, as the single set flag of each element shows.
TEST(ColorElements, WhatEachElementShows) {
    const ElementValues e = Numbered();
    using S = ElementStyles;
    const std::pair<ColorElement, ElementView> expected[] = {
        {ColorElement::Text, {1, 2, std::nullopt}},
        {ColorElement::LineNumbers, {3, 4, S{true, false, false}}},
        {ColorElement::Uri, {5, 6, S{false, true, false}}},
        {ColorElement::UriVisited, {7, 8, S{false, false, true}}},
        {ColorElement::RightEdge, {9, std::nullopt, std::nullopt}},  // background greyed
        {ColorElement::CursorLine, {std::nullopt, 10, std::nullopt}},  // text colour greyed
    };
    for (const auto& [element, view] : expected)
        EXPECT_EQ(ViewOfElement(e, element), view) << static_cast<int>(element);
}

// For each element in turn, every setter is called on a fresh set of values; whatever the element
// did not show before must stay hidden, and every other element must still match Numbered().
TEST(ColorElements, ChangesReachOnlyTheSelectedElementsOwnValues) {
    for (int i = 0; i < kColorElementCount; ++i) {
        const auto element = static_cast<ColorElement>(i);
        ElementValues e = Numbered();
        const ElementView before = ViewOfElement(e, element);
        SetElementTextColor(e, element, 100);
        SetElementBackColor(e, element, 200);
        // Bold off with italic and underline on differs from each element's starting flags in at
        // least one place, so a style change that is ignored shows.
        SetElementStyle(e, element, ElementStyle::Bold, false);
        SetElementStyle(e, element, ElementStyle::Italic, true);
        SetElementStyle(e, element, ElementStyle::Underline, true);
        ElementView after = ViewOfElement(e, element);
        EXPECT_EQ(after.textColor, before.textColor ? std::optional<int32_t>(100) : std::nullopt);
        EXPECT_EQ(after.backColor, before.backColor ? std::optional<int32_t>(200) : std::nullopt);
        if (before.styles) EXPECT_EQ(after.styles, (ElementStyles{false, true, true}));
        // No other element saw anything.
        for (int j = 0; j < kColorElementCount; ++j)
            if (j != i)
                EXPECT_EQ(ViewOfElement(e, static_cast<ColorElement>(j)),
                          ViewOfElement(Numbered(), static_cast<ColorElement>(j)))
                    << i << " touched " << j;
    }
}

// Text colours are looked up in the list without the none entry, and backgrounds, the cursor line
// among them, in the longer one; std::hex prints a missing colour in hex.
TEST(ColorChoices, EveryDefaultColourHasANamedEntry) {
    const Settings d;
    for (int32_t text : {d.Font_Color, d.LineFontColor, d.URIFontColor, d.URIVisitedFontColor,
                         d.RightEdgeColor})
        EXPECT_GE(ColorChoiceIndex(text, false), 0) << std::hex << text;
    for (int32_t back : {d.BackColor, d.LineBackColor, d.URIBackColor, d.URIVisitedBackColor,
                         d.CursorLineColor})
        EXPECT_GE(ColorChoiceIndex(back, true), 0) << std::hex << back;
}

TEST(ColorChoices, TheListsAndTheirNames) {
    // "なし" only where a background may have no colour of its own.
    EXPECT_EQ(ColorChoiceIndex(kColorNone, true), 0);
    EXPECT_EQ(ColorChoiceIndex(kColorNone, false), -1);
    EXPECT_EQ(ColorChoices(true).size(), ColorChoices(false).size() + 1);
    // Standard and extended colours, then the system colours 0-24 and 26-30.
    int system = 0;
    std::set<int32_t> values;
    std::set<std::string> names;
    for (const NamedColor& c : ColorChoices(false)) {
        // The top bit marks a system colour; the other entries are plain colour values.
        if (static_cast<uint32_t>(c.value) & 0x80000000u) ++system;
        values.insert(c.value);
        names.insert(c.name);
    }
    EXPECT_EQ(system, 30);
    // System colour 25 is the one left out of the list.
    EXPECT_EQ(ColorChoiceIndex(static_cast<int32_t>(0x80000019u), false), -1);
    EXPECT_EQ(ColorChoices(false).size() - system, 20u);
    EXPECT_EQ(values.size(), ColorChoices(false).size()) << "a colour listed twice";
    EXPECT_EQ(names.size(), ColorChoices(false).size()) << "a name given twice";
    EXPECT_EQ(ColorChoiceIndex(0x00123456, false), -1);
    // Reading the name through the returned index checks that the index points into the same list
    // the name comes from.
    EXPECT_STREQ(ColorChoices(false)[ColorChoiceIndex(0x0000FF, false)].name, "赤");
}

}  // namespace
