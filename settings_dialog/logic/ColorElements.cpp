/*
 * Maps each colour-list element to pointers to the ElementValues members it uses, so the view and
 * every setter share the one table in FieldsOf. A null pointer marks a colour or style the element
 * lacks: the view leaves it nullopt and the setters skip it.
 */
#include "settings_dialog/logic/ColorElements.h"

namespace {

// The fields behind one element; a null member means the element has no such value.
struct ElementFields {
    int32_t ElementValues::*text = nullptr;
    int32_t ElementValues::*back = nullptr;
    bool ElementValues::*bold = nullptr;
    bool ElementValues::*italic = nullptr;
    bool ElementValues::*underline = nullptr;
};

// Members left out of a braced return stay null, so Text has no styles, RightEdge no back colour
// and CursorLine no text colour or styles.
ElementFields FieldsOf(ColorElement element) {
    using E = ElementValues;
    switch (element) {
        case ColorElement::Text: return {&E::Font_Color, &E::BackColor};
        case ColorElement::LineNumbers:
            return {&E::LineFontColor, &E::LineBackColor, &E::LineFontBold, &E::LineFontItalic,
                    &E::LineFontUnderLine};
        case ColorElement::Uri:
            return {&E::URIFontColor, &E::URIBackColor, &E::URIFontBold, &E::URIFontItalic,
                    &E::URIFontUnderLine};
        case ColorElement::UriVisited:
            return {&E::URIVisitedFontColor, &E::URIVisitedBackColor, &E::URIVisitedFontBold,
                    &E::URIVisitedFontItalic, &E::URIVisitedFontUnderline};
        case ColorElement::RightEdge: return {&E::RightEdgeColor, nullptr};
        case ColorElement::CursorLine: return {nullptr, &E::CursorLineColor};
    }
    // Reached only for a value outside the enumerators, which then has no fields at all.
    return {};
}

}  // namespace

ElementView ViewOfElement(const ElementValues& values, ColorElement element) {
    ElementFields f = FieldsOf(element);
    ElementView view;
    if (f.text) view.textColor = values.*f.text;
    if (f.back) view.backColor = values.*f.back;
    // Only bold is tested, so any element with a bold field must also have italic and underline
    // fields, since all three are read.
    if (f.bold) view.styles = ElementStyles{values.*f.bold, values.*f.italic, values.*f.underline};
    return view;
}

void SetElementTextColor(ElementValues& values, ColorElement element, int32_t color) {
    if (int32_t ElementValues::*field = FieldsOf(element).text) values.*field = color;
}

void SetElementBackColor(ElementValues& values, ColorElement element, int32_t color) {
    if (int32_t ElementValues::*field = FieldsOf(element).back) values.*field = color;
}

void SetElementStyle(ElementValues& values, ColorElement element, ElementStyle style, bool on) {
    ElementFields f = FieldsOf(element);
    // Any style other than Bold and Italic is treated as Underline.
    bool ElementValues::*field = style == ElementStyle::Bold     ? f.bold
                                 : style == ElementStyle::Italic ? f.italic
                                                                 : f.underline;
    if (field) values.*field = on;
}
