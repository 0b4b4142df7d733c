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

struct BackupTimerState {
    bool running = false;
    int64_t periodMs = 60000;
};

struct BackupTimerChange {
    BackupTimerState state;
    bool restart = false;  // start counting a full period anew
};

// On: period Interval minutes, and the countdown restarts only when the timer was off or
// its period changes, so applying unchanged settings never delays the next backup.
// Off: stopped, the period kept.
BackupTimerChange ApplyBackupTimerRule(const BackupTimerState& current, bool autoBackUp,
                                       int32_t interval);

// A running timer with a period of 0 or less never fires (Interval 0 turns backups off
// without saying so); a platform timer would fire at once, so it must not be started.
bool BackupTimerFires(const BackupTimerState& state);
