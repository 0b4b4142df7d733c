// The Windows Japanese faces a settings file may name, and the faces used in their place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/logic/FaceSubstitution.h"

namespace {

using Families = std::vector<std::string>;

// The fallback tails that expected lists end with. The Mincho list falls back to a gothic face
// after its own.
const Families kGothicFixed = {"IPAGothic", "Noto Sans Mono CJK JP"};
const Families kMinchoFixed = {"IPAMincho", "IPAGothic", "Noto Sans Mono CJK JP"};

// Puts the face asked for in front of its fallbacks, where the expected lists for pitch 0 and 1
// keep it.
Families With(const char* face, const Families& rest) {
    Families all{face};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// pitch goes to SubstituteFace unchanged; families is the whole expected list, and fixed is the
// expected fixedPitch.
struct FaceCase {
    const char* face;
    int pitch;
    Families families;
    bool fixed;
};

// With pitch 0 or 1 the face alone settles fixedPitch. The named face stays first, and every face
// here is reported as known.
TEST(SubstituteFace, WindowsFacesMapToInstalledFacesOfTheirKind) {
    const FaceCase cases[] = {
        {"ＭＳ ゴシック", 0, With("ＭＳ ゴシック", kGothicFixed), true},
        {"MS Gothic", 0, With("MS Gothic", kGothicFixed), true},
        {"ＭＳ ゴシック", 1, With("ＭＳ ゴシック", kGothicFixed), true},  // the face decides
        {"ＭＳ 明朝", 0, With("ＭＳ 明朝", kMinchoFixed), true},
        {"MS Mincho", 2, With("MS Mincho", kMinchoFixed), true},
        {"ＭＳ Ｐゴシック", 0, {"ＭＳ Ｐゴシック", "IPAPGothic", "Noto Sans CJK JP"}, false},
        {"MS PGothic", 1, {"MS PGothic", "IPAPGothic", "Noto Sans CJK JP"}, false},
        {"MS UI Gothic", 0, {"MS UI Gothic", "IPAPGothic", "Noto Sans CJK JP"}, false},
        {"ＭＳ Ｐ明朝", 0, {"ＭＳ Ｐ明朝", "IPAPMincho", "Noto Serif CJK JP"}, false},
        {"MS PMincho", 0, {"MS PMincho", "IPAPMincho", "Noto Serif CJK JP"}, false},
        {"メイリオ", 0, {"メイリオ", "Noto Sans CJK JP", "IPAPGothic"}, false},
        {"Meiryo", 0, {"Meiryo", "Noto Sans CJK JP", "IPAPGothic"}, false},
        {"游ゴシック", 0, {"游ゴシック", "Noto Sans CJK JP", "IPAPGothic"}, false},
        {"Yu Gothic", 0, {"Yu Gothic", "Noto Sans CJK JP", "IPAPGothic"}, false},
        {"游明朝", 0, {"游明朝", "Noto Serif CJK JP", "IPAPMincho"}, false},
        {"Yu Mincho", 0, {"Yu Mincho", "Noto Serif CJK JP", "IPAPMincho"}, false},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " pitch " + std::to_string(c.pitch));
        FaceChoice choice = SubstituteFace(c.face, c.pitch);
        EXPECT_EQ(choice.families, c.families);
        EXPECT_EQ(choice.fixedPitch, c.fixed);
        EXPECT_TRUE(choice.known);
    }
}

// Pitch 2 forces a fixed face. A proportional face then gets the fixed list of its kind, gothic or
// Mincho, and unlike with lower pitches the asked face is not kept in the list.
TEST(SubstituteFace, FixedPitchTurnsProportionalFacesIntoFixedOnesOfTheirKind) {
    const FaceCase cases[] = {
        {"ＭＳ Ｐゴシック", 2, kGothicFixed, true},
        {"MS UI Gothic", 2, kGothicFixed, true},
        {"メイリオ", 2, kGothicFixed, true},
        {"Yu Gothic", 2, kGothicFixed, true},
        {"ＭＳ Ｐ明朝", 2, kMinchoFixed, true},
        {"游明朝", 2, kMinchoFixed, true},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.face);
        FaceChoice choice = SubstituteFace(c.face, c.pitch);
        EXPECT_EQ(choice.families, c.families);
        EXPECT_TRUE(choice.fixedPitch);
    }
}

// The first family is the spelling as given, so only the tail is compared. Lower case, no space,
// full-width letters and a full-width blank all land on the same gothic list.
TEST(SubstituteFace, SpellingsOfOneFaceAgree) {
    for (const char* face : {"MS Gothic", "ms gothic", "MSGothic", "ＭＳ　Ｇｏｔｈｉｃ", "ＭＳゴシック"}) {
        SCOPED_TRACE(face);
        FaceChoice choice = SubstituteFace(face, 0);
        EXPECT_TRUE(choice.known);
        EXPECT_TRUE(choice.fixedPitch);
        EXPECT_EQ(Families(choice.families.begin() + 1, choice.families.end()), kGothicFixed);
    }
}

// An unknown face stays alone at pitch 0. At pitch 2 it keeps first place and gains the gothic
// fixed fallback, while known stays false.
TEST(SubstituteFace, OtherFacesStayAndGetAFixedFallback) {
    FaceChoice plain = SubstituteFace("DejaVu Serif", 0);
    EXPECT_EQ(plain.families, Families{"DejaVu Serif"});
    EXPECT_FALSE(plain.fixedPitch);
    EXPECT_FALSE(plain.known);

    FaceChoice fixed = SubstituteFace("DejaVu Sans Mono", 2);
    EXPECT_EQ(fixed.families, With("DejaVu Sans Mono", kGothicFixed));
    EXPECT_TRUE(fixed.fixedPitch);
    EXPECT_FALSE(fixed.known);
}

}  // namespace
