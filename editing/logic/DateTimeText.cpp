/*
 * Reads a locale's Qt-style date and time patterns, then writes clock readings with them.
 * ShapeOfTimeFormat and DateSeparatorOf each find the first field letter. They then use
 * LiteralAfterRun to pick up the literal text that follows that letter's run, which serves as the
 * separator. TimeText and ClockText take those results and format a ClockReading. They parse
 * nothing themselves.
 */
#include "editing/logic/DateTimeText.h"

#include <cstdio>

namespace editing {
namespace {

bool IsFieldLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string TwoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Literal text between the end of the run starting at `from` and the next letter run;
// quotes of quoted literals are dropped.
std::string LiteralAfterRun(std::string_view format, std::size_t from) {
    // Skips the run of the same letter. For "HH:mm:ss" from 0 it passes "HH" and collects ":"
    // before 'm' stops it. For "H'h'mm" the quoted h is kept as literal text, giving "h".
    std::size_t i = from;
    while (i < format.size() && format[i] == format[from]) ++i;
    std::string literal;
    bool quoted = false;
    for (; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\'') {
            quoted = !quoted;
        } else if (quoted || !IsFieldLetter(c)) {
            literal += c;
        } else {
            break;
        }
    }
    return literal;
}

}  // namespace

TimeShape ShapeOfTimeFormat(std::string_view format) {
    TimeShape shape;
    // Only the first h or H counts. If the format has none, the defaults of TimeShape are
    // returned.
    std::size_t hour = format.find_first_of("hH");
    std::size_t marker = format.find_first_of("Aa");
    if (hour == std::string_view::npos) return shape;
    // A doubled hour letter ("HH", "hh") means a leading zero.
    shape.leadingZero = hour + 1 < format.size() && format[hour + 1] == format[hour];
    // A twelve-hour clock needs a lowercase h and an A or a anywhere in the format. "H:mm AP"
    // stays a 24-hour clock.
    shape.twelveHour = marker != std::string_view::npos && format[hour] == 'h';
    shape.markerBefore = shape.twelveHour && marker < hour;
    std::string separator = LiteralAfterRun(format, hour);
    // An empty literal keeps the default ":".
    if (!separator.empty()) shape.separator = separator;
    return shape;
}

std::string DateSeparatorOf(std::string_view format) {
    // Skips any leading non-letters. A format with no letter at all falls back to "/".
    std::size_t first = 0;
    while (first < format.size() && !IsFieldLetter(format[first])) ++first;
    if (first == format.size()) return "/";
    // A blank separator ("d MMM yyyy" style formats) would make the numeric clock
    // unreadable; those locales get the slash.
    std::string separator = LiteralAfterRun(format, first);
    return separator.find_first_not_of(' ') == std::string::npos ? "/" : separator;
}

std::string TimeText(const ClockReading& now, const TimeShape& shape, std::string_view am,
                     std::string_view pm) {
    int hour = now.hour;
    if (shape.twelveHour) {
        // Example: hour 0 becomes 12 and hour 21 becomes 9. The marker below is still chosen from
        // the unreduced 24-hour value.
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    std::string text = shape.leadingZero ? TwoDigits(hour) : std::to_string(hour);
    text += shape.separator + TwoDigits(now.minute) + shape.separator + TwoDigits(now.second);
    if (!shape.twelveHour) return text;
    std::string marker(now.hour < 12 ? am : pm);
    return shape.markerBefore ? marker + " " + text : text + " " + marker;
}

std::string ClockText(const ClockReading& now, std::string_view dateSeparator,
                      std::string_view timeSeparator, std::string_view weekday) {
    // The year is written unpadded. Month, day, hour, minute and second always take two digits,
    // and the hour is always on the 24-hour clock whatever the locale's time shape.
    std::string text = std::to_string(now.year);
    text += std::string(dateSeparator) + TwoDigits(now.month);
    text += std::string(dateSeparator) + TwoDigits(now.day);
    text += "(" + std::string(weekday) + ") ";
    text += TwoDigits(now.hour) + std::string(timeSeparator) + TwoDigits(now.minute) +
            std::string(timeSeparator) + TwoDigits(now.second);
    return text;
}

}  // namespace editing
