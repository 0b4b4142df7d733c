/*
 * Turns raw setting values into what the window applies: an opacity, a kana conversion type, the
 * backup timer's state and the font sizes. Each value is clamped or rejected when it is out of
 * range, and no widget is touched.
 */
#include "app/logic/ApplySettingsRules.h"

#include <algorithm>

std::optional<int32_t> ApplyAlphaBlendRule(int32_t& alphaBlend) {
    if (alphaBlend < 0) alphaBlend = 255;
    if (alphaBlend > 255) return std::nullopt;
    return alphaBlend;
}

std::optional<TJisKanaConvType> KanaConvTypeFor(int32_t kanaConvType) {
    switch (kanaConvType) {
        case 0: return ktNone;
        case 1: return ktZenWithDaku;
        case 2: return ktZenSepaDaku;
        default: return std::nullopt;
    }
}

BackupTimerChange ApplyBackupTimerRule(const BackupTimerState& current, bool autoBackUp,
                                       int32_t interval) {
    if (!autoBackUp) return {{false, current.periodMs}, false};
    // Multiplied in 64 bits so that a large Interval cannot overflow. Example: 40000 minutes is
    // 2,400,000,000 ms, above the limit, so the timer waits 2147483647 ms. A negative Interval
    // gives a negative period, which BackupTimerFires rejects.
    int64_t period = std::min(static_cast<int64_t>(interval) * 60000, kLongestTimerPeriodMs);
    bool restart = !current.running || period != current.periodMs;
    return {{true, period}, restart};
}

bool BackupTimerFires(const BackupTimerState& state) {
    return state.running && state.periodMs > 0;
}

std::optional<int> FontPixelSizeFor(int32_t fontHeight) {
    if (fontHeight == 0) return std::nullopt;
    // The magnitude taken in 64 bits: -2147483648 has none in 32.
    int64_t pixels = fontHeight < 0 ? -static_cast<int64_t>(fontHeight) : fontHeight;
    return static_cast<int>(std::min<int64_t>(pixels, kLargestFontPixels));
}

std::optional<int> FontPointSizeFor(int32_t fontSize) {
    if (fontSize <= 0) return std::nullopt;
    return std::min(fontSize, kLargestFontPoints);
}
