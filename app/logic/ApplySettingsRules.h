// The decisions applying the settings makes on its own, apart from the widgets.
#pragma once

#include <cstdint>
#include <optional>

#include "codeconv/logic/PzConv.h"

// Window opacity from AlphaBlend: 0..254 translucent with that opacity, 255 opaque.
// A value below 0 is taken as 255 and written back into alphaBlend (so the next save
// stores 255); above 255 the window keeps the opacity it has (nullopt).
std::optional<int32_t> ApplyAlphaBlendRule(int32_t& alphaBlend);

// The converter's half-width kana treatment for KanaConvType 0, 1 and 2; any other value
// leaves the converter as it is (nullopt).
std::optional<TJisKanaConvType> KanaConvTypeFor(int32_t kanaConvType);

// The longest period the platform timer takes, in milliseconds (its period is an int):
// Interval 35791 minutes still fits, a longer one waits this long.
inline constexpr int64_t kLongestTimerPeriodMs = 2147483647;

struct BackupTimerState {
    bool running = false;
    int64_t periodMs = 60000;
};

struct BackupTimerChange {
    BackupTimerState state;
    bool restart = false;  // start counting a full period anew
};

// On: period Interval minutes (at most kLongestTimerPeriodMs), and the countdown restarts
// only when the timer was off or its period changes, so applying unchanged settings
// never delays the next backup. Off: stopped, the period kept.
BackupTimerChange ApplyBackupTimerRule(const BackupTimerState& current, bool autoBackUp,
                                       int32_t interval);

// A running timer with a period of 0 or less never fires (Interval 0 turns backups off
// without saying so); a platform timer would fire at once, so it must not be started.
bool BackupTimerFires(const BackupTimerState& state);

// The text font's sizes from the settings, within what a font can be. Font_Height in
// pixels, negative meaning character height: its magnitude, at most kLargestFontPixels;
// 0 sets no pixel size (nullopt). Font_Size in points: at most kLargestFontPoints; 0 or
// less sets none. Values beyond come from a hand-edited file and are taken as the largest.
inline constexpr int kLargestFontPoints = 1638;
inline constexpr int kLargestFontPixels = 2184;  // 1638 points at 96 dots per inch
std::optional<int> FontPixelSizeFor(int32_t fontHeight);
std::optional<int> FontPointSizeFor(int32_t fontSize);
