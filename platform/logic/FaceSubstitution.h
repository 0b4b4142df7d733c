// The Windows Japanese faces a settings file may name, and the faces Debian installs in
// their place (the IPA fonts and Noto CJK).
//
// A settings file written on Windows names faces such as "ＭＳ ゴシック" or "Meiryo"
// that are not installed here. Each known face maps to installed faces of the same kind
// (gothic or mincho) and pitch; a fixed pitch asked for (`Font_Pitch` 2) gives a
// fixed-pitch face even for a proportional one, as the Windows font mapper prefers pitch
// to the face name. Fixed here means half-width characters exactly half as wide as
// full-width ones, so that columns, the right edge and rectangles line up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr int kFontPitchFixed = 2;  // `Font_Pitch`: 0 default, 1 variable, 2 fixed

struct FaceChoice {
    // Faces to use, best first: the face as named when it may be installed under that
    // name and has the pitch asked for, then the installed equivalents.
    std::vector<std::string> families;
    bool fixedPitch = false;  // the chosen face must be fixed-pitch
    bool known = false;       // a Windows face of the table
};

// face: the face name in UTF-8 as the settings give it; full-width letters, blanks and
// letter case do not matter ("ＭＳ ゴシック", "MS Gothic" and "msgothic" are one face).
FaceChoice SubstituteFace(std::string_view face, int pitch);
