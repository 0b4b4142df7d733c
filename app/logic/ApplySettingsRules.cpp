#include "app/logic/ApplySettingsRules.h"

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
    int64_t period = static_cast<int64_t>(interval) * 60000;
    bool restart = !current.running || period != current.periodMs;
    return {{true, period}, restart};
}

bool BackupTimerFires(const BackupTimerState& state) {
    return state.running && state.periodMs > 0;
}
