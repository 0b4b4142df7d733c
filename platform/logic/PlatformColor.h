// The settings file's colour encoding: 0x00BBGGRR for an RGB colour, 0x80000000 + n for
// system colour n, 0x1FFFFFFF for "no colour of its own".
#pragma once

#include <cstdint>

struct PlatformColor {
    enum class Kind { Rgb, System, None };
    Kind kind = Kind::None;
    uint8_t r = 0, g = 0, b = 0;
    int systemIndex = 0;
};

inline constexpr int32_t kPlatformColorNone = 0x1FFFFFFF;

constexpr PlatformColor DecodePlatformColor(int32_t value) {
    PlatformColor c;
    if (value == kPlatformColorNone) return c;
    uint32_t u = static_cast<uint32_t>(value);
    if (u & 0x80000000u) {
        c.kind = PlatformColor::Kind::System;
        c.systemIndex = static_cast<int>(u & 0xFFu);
        return c;
    }
    c.kind = PlatformColor::Kind::Rgb;
    c.r = static_cast<uint8_t>(u & 0xFF);
    c.g = static_cast<uint8_t>((u >> 8) & 0xFF);
    c.b = static_cast<uint8_t>((u >> 16) & 0xFF);
    return c;
}
