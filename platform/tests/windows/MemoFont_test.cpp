// The memo font on the faces installed here, measured: a fixed face draws 20 half-width
// characters exactly as wide as 10 full-width ones, so columns and the right edge line up.
#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include "platform/windows/MemoFont.h"

namespace {

// One row of the table: the face asked for, the pitch passed to MemoFont, the family QFontInfo
// must report, and whether the widths must match. In the table, every row with pitch 2 expects a
// fixed face.
struct FontCase {
    const char* face;
    int pitch;
    const char* installed;  // the face used in its place
    bool fixed;
};

// QFontMetricsF gives fractional advances, so the exact comparisons below are not hidden by
// rounding to whole pixels.
double Width(const QFont& font, const char* utf8) {
    return QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(utf8));
}

TEST(MemoFont, WindowsFacesGetInstalledFacesOfTheirPitch) {
    const FontCase cases[] = {
        {"ＭＳ ゴシック", 0, "IPAGothic", true},
        {"MS Gothic", 2, "IPAGothic", true},
        {"ＭＳ 明朝", 2, "IPAMincho", true},
        {"MS Mincho", 0, "IPAMincho", true},
        {"ＭＳ Ｐゴシック", 0, "IPAPGothic", false},
        {"ＭＳ Ｐゴシック", 2, "IPAGothic", true},
        {"MS PGothic", 1, "IPAPGothic", false},
        {"ＭＳ Ｐ明朝", 0, "IPAPMincho", false},
        {"MS PMincho", 2, "IPAMincho", true},
        {"MS UI Gothic", 0, "IPAPGothic", false},
        {"メイリオ", 0, "Noto Sans CJK JP", false},
        {"Meiryo", 2, "IPAGothic", true},
        {"游ゴシック", 0, "Noto Sans CJK JP", false},
        {"Yu Gothic", 2, "IPAGothic", true},
        {"游明朝", 0, "Noto Serif CJK JP", false},
        {"Yu Mincho", 2, "IPAMincho", true},
    };
    for (const FontCase& c : cases) {
        // Three sizes, so an equality that held only by rounding at one size would show up at
        // another.
        for (int pixels : {13, 16, 20}) {
            SCOPED_TRACE(std::string(c.face) + " pitch " + std::to_string(c.pitch) + " at " +
                         std::to_string(pixels) + " px");
            QFont font = MemoFont(QString::fromUtf8(c.face), c.pitch);
            font.setPixelSize(pixels);
            // QFontInfo reports the family actually resolved, not the one requested.
            EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf8(c.installed));
            const double narrow = Width(font, "iiiiiiiiiiiiiiiiiiii");
            const double wide = Width(font, "WWWWWWWWWWWWWWWWWWWW");
            if (c.fixed) {
                // Twenty half-width letters against ten full-width kana: in a fixed face a
                // full-width glyph is exactly two half-width columns.
                EXPECT_DOUBLE_EQ(Width(font, "aaaaaaaaaaaaaaaaaaaa"), Width(font, "ああああああああああ"));
                EXPECT_DOUBLE_EQ(Width(font, "ｱｲｳｴｵｱｲｳｴｵｱｲｳｴｵｱｲｳｴｵ"), Width(font, "漢字漢字漢字漢字漢字"));
                EXPECT_DOUBLE_EQ(narrow, wide);
            } else {
                // A proportional face draws twenty i's in under 70% of the width of twenty W's.
                EXPECT_LT(narrow, wide * 0.7);
            }
        }
    }
}

TEST(MemoFont, AFixedPitchNeverGivesAProportionalFace) {
    // A proportional Latin face and a name that matches no face must both still come out fixed.
    for (const char* face : {"DejaVu Serif", "No Such Face"}) {
        SCOPED_TRACE(face);
        QFont font = MemoFont(QString::fromUtf8(face), 2);
        font.setPixelSize(16);
        EXPECT_DOUBLE_EQ(Width(font, "iiiiiiiiii"), Width(font, "WWWWWWWWWW"));
        EXPECT_DOUBLE_EQ(Width(font, "aaaaaaaaaaaaaaaaaaaa"), Width(font, "ああああああああああ"));
    }
}

}  // namespace
