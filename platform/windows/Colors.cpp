/*
 * Turns a settings colour value into a QColor. DecodePlatformColor gives the value's kind, and
 * ToQColor then either builds the RGB colour directly or looks a system colour number up in the
 * palette passed with each call through SystemColor. Nothing is cached, so the result follows
 * whatever palette the caller holds at that moment.
 */
#include "platform/windows/Colors.h"

#include "platform/logic/PlatformColor.h"

namespace {

// Several numbers share one palette role; for example, 2 and 27 both give Highlight. Any number
// not listed, 25 or a negative one included, falls to the default Window colour, so a system
// colour never comes back invalid.
QColor SystemColor(int index, const QPalette& p) {
    switch (index) {
        case 0: return p.color(QPalette::Button);             // scroll bar
        case 1: return p.color(QPalette::Dark);               // desktop
        case 2: case 27: return p.color(QPalette::Highlight);  // active caption
        case 3: case 28: return p.color(QPalette::Mid);        // inactive caption
        case 4: case 30: return p.color(QPalette::Window);     // menu
        case 5: return p.color(QPalette::Base);               // window background
        case 6: return p.color(QPalette::Shadow);             // window frame
        case 7: case 8: case 18: return p.color(QPalette::Text);  // menu/window/button text
        case 9: return p.color(QPalette::HighlightedText);    // caption text
        case 10: case 11: return p.color(QPalette::Midlight);  // active / inactive border
        case 12: return p.color(QPalette::Mid);               // application workspace
        case 13: case 29: return p.color(QPalette::Highlight);
        case 14: return p.color(QPalette::HighlightedText);
        case 15: return p.color(QPalette::Button);
        case 16: return p.color(QPalette::Dark);
        case 17: return p.color(QPalette::Disabled, QPalette::Text);
        case 19: return p.color(QPalette::Disabled, QPalette::WindowText);
        case 20: return p.color(QPalette::Light);
        case 21: return p.color(QPalette::Shadow);
        case 22: return p.color(QPalette::Midlight);
        case 23: return p.color(QPalette::ToolTipText);
        case 24: return p.color(QPalette::ToolTipBase);
        case 26: return p.color(QPalette::Link);
        default: return p.color(QPalette::Window);
    }
}

}  // namespace

QColor ToQColor(int32_t value, const QPalette& palette) {
    PlatformColor c = DecodePlatformColor(value);
    switch (c.kind) {
        case PlatformColor::Kind::Rgb: return QColor(c.r, c.g, c.b);
        case PlatformColor::Kind::System: return SystemColor(c.systemIndex, palette);
        case PlatformColor::Kind::None: break;
    }
    // Only the None kind ends here. A default-constructed QColor is invalid, and the caller reads
    // that as leaving the background alone.
    return QColor();
}
