// The date and time texts of the insert commands and of the status-bar clock, built from
// a locale's formats (Qt's pattern letters: y M d for dates, h H m s and AP for times).
#pragma once

#include <string>
#include <string_view>

namespace editing {

struct ClockReading {
    int year, month, day, hour, minute, second;
};

// What the time text takes from the locale's long time format.
struct TimeShape {
    bool leadingZero = false;   // "HH" / "hh"
    bool twelveHour = false;    // 'h' with an AM/PM marker
    bool markerBefore = false;  // AM/PM stands before the time
    std::string separator = ":";
};

TimeShape ShapeOfTimeFormat(std::string_view longTimeFormat);

// The separator between the first two fields of a date format ("yyyy/MM/dd" -> "/").
std::string DateSeparatorOf(std::string_view shortDateFormat);

// Hour, minutes and seconds as the locale writes them, e.g. "9:05:07" or "9:05:07 PM".
std::string TimeText(const ClockReading& now, const TimeShape& shape, std::string_view am,
                     std::string_view pm);

// The status-bar clock "yyyy/mm/dd(aaa) hh:nn:ss" with the locale's separators and
// abbreviated weekday name (UTF-8).
std::string ClockText(const ClockReading& now, std::string_view dateSeparator,
                      std::string_view timeSeparator, std::string_view weekdayAbbreviation);

}  // namespace editing
