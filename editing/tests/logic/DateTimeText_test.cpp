/*
 * Tests the clock texts: a locale time format reduced to a TimeShape that TimeText fills, the date
 * separator read from a short date format, and ClockText joining date, weekday and time.
 */
#include "editing/logic/DateTimeText.h"

#include <gtest/gtest.h>

namespace {

using editing::ClockReading;

struct TimeCase {
    const char* format;
    ClockReading now;
    const char* expected;
};

class TimeTextTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeTextTest, FollowsTheLocaleFormat) {
    const TimeCase& c = GetParam();
    editing::TimeShape shape = editing::ShapeOfTimeFormat(c.format);
    EXPECT_EQ(editing::TimeText(c.now, shape, "AM", "PM"), c.expected) << c.format;
}

// The expected texts show several rules. A trailing t and its space leave nothing, AP becomes the
// marker where it stands, and hour 0 reads 12 in h form. Only one separator is kept and repeated,
// so H'h'mm'm'ss gives 7h08h09.
INSTANTIATE_TEST_SUITE_P(
    Formats, TimeTextTest,
    ::testing::Values(
        TimeCase{"H:mm:ss t", {2004, 5, 12, 9, 5, 7}, "9:05:07"},       // Japanese
        TimeCase{"HH:mm:ss t", {2004, 5, 12, 9, 5, 7}, "09:05:07"},     // German
        TimeCase{"h:mm:ss AP t", {2004, 5, 12, 21, 5, 7}, "9:05:07 PM"},  // US English
        TimeCase{"h:mm:ss AP t", {2004, 5, 12, 0, 0, 1}, "12:00:01 AM"},
        TimeCase{"AP h:mm:ss", {2004, 5, 12, 13, 30, 0}, "PM 1:30:00"},  // marker first
        TimeCase{"HH.mm.ss", {2004, 5, 12, 23, 59, 59}, "23.59.59"},
        TimeCase{"H'h'mm'm'ss", {2004, 5, 12, 7, 8, 9}, "7h08h09"}));

TEST(DateSeparator, TakenFromTheShortDateFormat) {
    EXPECT_EQ(editing::DateSeparatorOf("yyyy/MM/dd"), "/");
    EXPECT_EQ(editing::DateSeparatorOf("dd.MM.yyyy"), ".");
    EXPECT_EQ(editing::DateSeparatorOf("yyyy-MM-dd"), "-");
    // With no separator, or only a space as in d MMM yyyy, the answer falls back to "/".
    EXPECT_EQ(editing::DateSeparatorOf("yyyyMMdd"), "/");
    EXPECT_EQ(editing::DateSeparatorOf("d MMM yyyy"), "/");
}

TEST(ClockText, StatusBarPattern) {
    EXPECT_EQ(editing::ClockText({2004, 5, 12, 14, 3, 9}, "/", ":", "\xE6\xB0\xB4"),
              "2004/05/12(\xE6\xB0\xB4) 14:03:09");
    EXPECT_EQ(editing::ClockText({2026, 12, 1, 0, 0, 0}, ".", ".", "Tue"),
              "2026.12.01(Tue) 00.00.00");
}

}  // namespace
