/*
 * Checks the rules that turn stored settings values into what the window applies. The alpha blend
 * becomes an opacity, a number becomes a kana conversion type, and the backup switch and interval
 * become a timer state. A stored font size becomes pixel and point sizes. One test also runs a
 * settings file through load, the alpha rule and save, to show which AlphaBlend value is written
 * back.
 */
#include "app/logic/ApplySettingsRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/logic/SettingsFile.h"
#include "settings/tests/logic/FakeProtector.h"

namespace {

// ApplyAlphaBlendRule takes the value by reference. Values 0 to 255 pass through unchanged. Any
// negative becomes 255, both as the opacity and in the argument. Above 255 there is no opacity and
// the value stays as it was.
TEST(ApplyAlphaBlendRule, MapsTheStoredValueToAnOpacity) {
    struct Case {
        int32_t stored;
        std::optional<int32_t> opacity;
        int32_t storedAfter;
    };
    for (Case c : {Case{0, 0, 0}, Case{128, 128, 128}, Case{254, 254, 254}, Case{255, 255, 255},
                   Case{-5, 255, 255}, Case{-1, 255, 255}, Case{256, std::nullopt, 256},
                   Case{300, std::nullopt, 300}}) {
        int32_t alpha = c.stored;
        EXPECT_EQ(ApplyAlphaBlendRule(alpha), c.opacity) << c.stored;
        EXPECT_EQ(alpha, c.storedAfter) << c.stored;
    }
}

TEST(KanaConvTypeFor, KnowsThreeValuesAndLeavesTheRest) {
    EXPECT_EQ(KanaConvTypeFor(0), ktNone);
    EXPECT_EQ(KanaConvTypeFor(1), ktZenWithDaku);
    EXPECT_EQ(KanaConvTypeFor(2), ktZenSepaDaku);
    EXPECT_EQ(KanaConvTypeFor(3), std::nullopt);
    EXPECT_EQ(KanaConvTypeFor(-1), std::nullopt);
}

// The period is minutes times 60000, computed wider than 32 bits. 1440 gives 86400000 and 35791
// gives 2147460000, while 35792 would give 2147520000 and is capped at 2147483647. The lowest int
// is not clamped and gives -128849018880000. A restart comes only when the timer is switched on or
// the computed period differs; switching off keeps the old period.
TEST(ApplyBackupTimerRule, RestartsOnlyWhenSwitchedOnOrThePeriodChanges) {
    struct Case {
        const char* name;
        BackupTimerState before;
        bool autoBackUp;
        int32_t interval;
        BackupTimerState after;
        bool restart;
    };
    const Case cases[] = {
        {"SwitchedOn", {false, 60000}, true, 1, {true, 60000}, true},
        {"SwitchedOnWithNewPeriod", {false, 60000}, true, 5, {true, 300000}, true},
        {"UnchangedDoesNotRestart", {true, 300000}, true, 5, {true, 300000}, false},
        {"NewPeriod", {true, 300000}, true, 10, {true, 600000}, true},
        {"SwitchedOffKeepsThePeriod", {true, 600000}, false, 1, {false, 600000}, false},
        {"StaysOff", {false, 600000}, false, 3, {false, 600000}, false},
        {"DayLongIntervalDoesNotOverflow", {false, 60000}, true, 1440, {true, 86400000}, true},
        // The timer's period is an int: 35791 minutes fit, longer ones wait the longest it takes.
        {"LongestWholeMinutes", {false, 60000}, true, 35791, {true, 2147460000}, true},
        {"FirstTooLong", {false, 60000}, true, 35792, {true, 2147483647}, true},
        {"FortyThousand", {false, 60000}, true, 40000, {true, 2147483647}, true},
        {"LargestInteger", {false, 60000}, true, 2147483647, {true, 2147483647}, true},
        {"StillTooLongIsNoChange", {true, 2147483647}, true, 50000, {true, 2147483647}, false},
        {"NegativeStaysNegative", {false, 60000}, true, -2147483647 - 1, {true, -128849018880000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackupTimerChange change = ApplyBackupTimerRule(c.before, c.autoBackUp, c.interval);
        EXPECT_EQ(change.state.running, c.after.running);
        EXPECT_EQ(change.state.periodMs, c.after.periodMs);
        EXPECT_EQ(change.restart, c.restart);
    }
}

// Pixel size is the magnitude capped at 2184, so -13 gives 13 and the lowest int gives 2184
// without overflowing. Point size exists only for positive values and is capped at 1638, so 1639
// gives 1638 points but 1639 pixels. Zero gives neither size.
TEST(FontSizes, StayWithinWhatAFontCanBe) {
    struct Case {
        int32_t value;
        std::optional<int> pixels, points;
    };
    const Case cases[] = {
        {-13, 13, std::nullopt},  {13, 13, 13},          {0, std::nullopt, std::nullopt},
        {-1, 1, std::nullopt},    {2184, 2184, 1638},    {1638, 1638, 1638},
        {1639, 1639, 1638},       {-2185, 2184, std::nullopt},
        {-2147483647 - 1, 2184, std::nullopt},            {2147483647, 2184, 1638},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontPixelSizeFor(c.value), c.pixels) << c.value;
        EXPECT_EQ(FontPointSizeFor(c.value), c.points) << c.value;
    }
}

// Firing needs both a running timer and a period above zero.
TEST(BackupTimerFires, NeverWithAZeroOrNegativePeriod) {
    EXPECT_TRUE(BackupTimerFires({true, 60000}));
    EXPECT_FALSE(BackupTimerFires({false, 60000}));
    EXPECT_FALSE(BackupTimerFires({true, 0}));
    EXPECT_FALSE(BackupTimerFires({true, -60000}));
}

TEST(SaveSettings, AlphaBlendBelowZeroIsStoredAs255AndAboveIsLeft) {
    struct Case {
        const char* inFile;
        const char* written;
    };
    for (Case c : {Case{"-5", "255"}, Case{"300", "300"}, Case{"128", "128"}}) {
        FakeProtector protector;
        IniFile ini = IniFile::Parse(std::string("[Quillora]\r\nAlphaBlend=") + c.inFile + "\r\n");
        Settings s = LoadSettings(ini, "/opt/quillora/", protector).settings;
        // The rule rewrites the loaded AlphaBlend in place, which is what turns -5 into 255 before
        // SaveSettings; 300 has no opacity and is saved as read.
        ApplyAlphaBlendRule(s.AlphaBlend);
        SaveSettings(ini, s, WindowValues{}, protector);
        EXPECT_EQ(ini.Value(kSettingsSection, "AlphaBlend"), c.written) << c.inFile;
    }
}

}  // namespace
