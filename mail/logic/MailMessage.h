// The plain-text mail the program sends: its header lines (RFC 2047 words, folded at 78
// characters), an empty line and the ISO-2022-JP body lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mail {

// A name and an address kept apart, so that no character of the name can change how
// many addresses a reader finds. Shift_JIS bytes.
struct MailPerson {
    std::string name;
    std::string address;
};

struct LocalTime {
    int year = 2000, month = 1, day = 1;
    int weekday = 0;  // 0 Sunday .. 6 Saturday
    int hour = 0, minute = 0, second = 0;
    int offsetSeconds = 0;  // local time minus UTC
};

struct MailContent {
    MailPerson from;
    MailPerson to;
    std::string subject;  // Shift_JIS
    std::string body;     // ISO-2022-JP already (SJisToJis of the memo text)
    LocalTime date;
};

// RFC 822 date, e.g. "Tue, 5 Mar 2024 09:03:07 +0900".
std::string MailDate(const LocalTime& t);

// A header text as encoded words where needed. In a name, words holding an address's
// special characters are encoded too. The words of one encoded piece are joined by
// CR LF and a tab.
std::string EncodeHeaderText(std::string_view sjis, bool isName);

// "name" <address>, encoded words <address>, or the bare address.
std::string AddressValue(const MailPerson& person);

// "Name: value" as physical lines no longer than 78 characters where a break is allowed.
std::vector<std::string> HeaderLines(std::string_view name, std::string_view value);

// The ISO-2022-JP body split at CR LF, lone CR and lone LF, each line through the second
// conversion. A line end at the very end adds no line. A line longer than SMTP carries
// (998 bytes) goes on in further lines, broken between characters.
std::vector<std::string> BodyLines(std::string_view jisText);

// Header lines, the empty line, the body lines; none carries its CR LF.
std::vector<std::string> MessageLines(const MailContent& content);

// What follows an SMTP DATA reply of 354: every line with CR LF, a leading "." doubled,
// then the closing ".".
std::string DataSection(const std::vector<std::string>& lines);

}  // namespace mail
