#include "platform/logic/FaceSubstitution.h"

#include <array>

#include "platform/logic/Cp932Utf8.h"

namespace {

enum class Group {
    GothicFixed,         // ＭＳ ゴシック: IPAGothic has the same half/full-width grid
    GothicProportional,  // ＭＳ Ｐゴシック, MS UI Gothic
    ModernGothic,        // メイリオ, 游ゴシック: closest to Noto Sans
    MinchoFixed,         // ＭＳ 明朝
    MinchoProportional,  // ＭＳ Ｐ明朝
    ModernMincho,        // 游明朝
};

struct KnownFace {
    const char* name;
    Group group;
};

// Every spelling Windows and its settings files use: the Japanese names, the English
// names, and the weights Windows lists as faces of their own.
constexpr std::array kKnownFaces = {
    KnownFace{"ＭＳ ゴシック", Group::GothicFixed},
    KnownFace{"MS Gothic", Group::GothicFixed},
    KnownFace{"BIZ UDゴシック", Group::GothicFixed},
    KnownFace{"BIZ UDGothic", Group::GothicFixed},
    KnownFace{"ＭＳ Ｐゴシック", Group::GothicProportional},
    KnownFace{"MS PGothic", Group::GothicProportional},
    KnownFace{"MS UI Gothic", Group::GothicProportional},
    KnownFace{"BIZ UDPゴシック", Group::GothicProportional},
    KnownFace{"BIZ UDPGothic", Group::GothicProportional},
    KnownFace{"メイリオ", Group::ModernGothic},
    KnownFace{"Meiryo", Group::ModernGothic},
    KnownFace{"Meiryo UI", Group::ModernGothic},
    KnownFace{"游ゴシック", Group::ModernGothic},
    KnownFace{"游ゴシック体", Group::ModernGothic},
    KnownFace{"游ゴシック Light", Group::ModernGothic},
    KnownFace{"游ゴシック Medium", Group::ModernGothic},
    KnownFace{"Yu Gothic", Group::ModernGothic},
    KnownFace{"YuGothic", Group::ModernGothic},
    KnownFace{"Yu Gothic UI", Group::ModernGothic},
    KnownFace{"Yu Gothic Light", Group::ModernGothic},
    KnownFace{"Yu Gothic Medium", Group::ModernGothic},
    KnownFace{"ＭＳ 明朝", Group::MinchoFixed},
    KnownFace{"MS Mincho", Group::MinchoFixed},
    KnownFace{"BIZ UD明朝", Group::MinchoFixed},
    KnownFace{"BIZ UD明朝 Medium", Group::MinchoFixed},
    KnownFace{"BIZ UDMincho", Group::MinchoFixed},
    KnownFace{"BIZ UDMincho Medium", Group::MinchoFixed},
    KnownFace{"ＭＳ Ｐ明朝", Group::MinchoProportional},
    KnownFace{"MS PMincho", Group::MinchoProportional},
    KnownFace{"BIZ UDP明朝", Group::MinchoProportional},
    KnownFace{"BIZ UDP明朝 Medium", Group::MinchoProportional},
    KnownFace{"BIZ UDPMincho", Group::MinchoProportional},
    KnownFace{"BIZ UDPMincho Medium", Group::MinchoProportional},
    KnownFace{"游明朝", Group::ModernMincho},
    KnownFace{"游明朝体", Group::ModernMincho},
    KnownFace{"游明朝 Light", Group::ModernMincho},
    KnownFace{"游明朝 Demibold", Group::ModernMincho},
    KnownFace{"Yu Mincho", Group::ModernMincho},
    KnownFace{"YuMincho", Group::ModernMincho},
    KnownFace{"Yu Mincho Light", Group::ModernMincho},
    KnownFace{"Yu Mincho Demibold", Group::ModernMincho},
};

bool IsFixed(Group g) { return g == Group::GothicFixed || g == Group::MinchoFixed; }
bool IsMincho(Group g) {
    return g == Group::MinchoFixed || g == Group::MinchoProportional || g == Group::ModernMincho;
}

// The installed faces of a group. Noto Serif CJK has proportional Latin letters, so the
// fixed mincho falls back to the fixed gothic faces rather than lose its grid.
std::vector<std::string> InstalledFaces(Group g) {
    switch (g) {
        case Group::GothicFixed: return {"IPAGothic", "Noto Sans Mono CJK JP"};
        case Group::GothicProportional: return {"IPAPGothic", "Noto Sans CJK JP"};
        case Group::ModernGothic: return {"Noto Sans CJK JP", "IPAPGothic"};
        case Group::MinchoFixed: return {"IPAMincho", "IPAGothic", "Noto Sans Mono CJK JP"};
        case Group::MinchoProportional: return {"IPAPMincho", "Noto Serif CJK JP"};
        case Group::ModernMincho: return {"Noto Serif CJK JP", "IPAPMincho"};
    }
    return {};
}

// The form two spellings of one face share: full-width letters and digits as ASCII,
// lower case, without blanks.
std::string MatchKey(std::string_view face) {
    std::string key;
    const auto* p = reinterpret_cast<const unsigned char*>(face.data());
    for (std::size_t i = 0; i < face.size();) {
        cp932::detail::Utf8Char c = cp932::detail::readUtf8(p + i, face.size() - i);
        if (c.length == 0) c = {p[i], 1};  // a malformed byte stands for itself
        i += static_cast<std::size_t>(c.length);
        char32_t cp = c.cp;
        if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;  // full-width ASCII
        if (cp == ' ' || cp == 0x3000 || cp == '\t') continue;
        if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
        char buffer[4];
        key.append(buffer, cp932::detail::writeUtf8(buffer, cp));
    }
    return key;
}

const KnownFace* FindKnown(std::string_view face) {
    const std::string key = MatchKey(face);
    for (const KnownFace& k : kKnownFaces)
        if (MatchKey(k.name) == key) return &k;
    return nullptr;
}

}  // namespace

FaceChoice SubstituteFace(std::string_view face, int pitch) {
    FaceChoice choice;
    choice.fixedPitch = pitch == kFontPitchFixed;
    const KnownFace* known = FindKnown(face);
    if (known == nullptr) {
        // A face of this desktop, or one we cannot place: as named, and for a fixed
        // pitch the fixed gothic faces behind it in case it is not fixed.
        choice.families.emplace_back(face);
        if (choice.fixedPitch)
            for (std::string& f : InstalledFaces(Group::GothicFixed))
                choice.families.push_back(std::move(f));
        return choice;
    }
    choice.known = true;
    Group group = known->group;
    if (choice.fixedPitch && !IsFixed(group))
        group = IsMincho(group) ? Group::MinchoFixed : Group::GothicFixed;
    choice.fixedPitch = IsFixed(group);
    // The Windows face itself first: installed under its own name it is the best match.
    if (group == known->group) choice.families.emplace_back(face);
    for (std::string& f : InstalledFaces(group)) choice.families.push_back(std::move(f));
    return choice;
}
