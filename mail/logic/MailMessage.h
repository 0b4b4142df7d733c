// The plain-text mail the program sends: its header lines (RFC 2047 words, folded at 78
// characters), an empty line and the body lines.
//
// A message whose texts are ASCII and JIS X 0208 only goes as ISO-2022-JP (7bit body,
// ISO-2022-JP words). Any other (NEC and IBM characters, half-width katakana kept,
// user-defined characters) goes as UTF-8: quoted-printable or Base64 body, UTF-8 words,
// every character as the program's CP932 codec reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codeconv/logic/PzConv.h"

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
    std::string body;     // Shift_JIS: the memo text or the selection
    LocalTime date;
    // Half-width katakana: kept (then the message goes as UTF-8), or widened.
    TJisKanaConvType kana = ktZenWithDaku;
};

enum class MailCharset { Iso2022Jp, Utf8 };
enum class BodyEncoding { SevenBit, QuotedPrintable, Base64 };

// RFC 822 date, e.g. "Tue, 5 Mar 2024 09:03:07 +0900".
std::string MailDate(const LocalTime& t);

// The texts with half-width katakana as kana says: kept with ktNone, else widened. The
// body widens by the setting (marks joined or apart); header texts always join the marks.
std::string BodyKana(std::string_view sjis, TJisKanaConvType kana);
std::string HeaderKana(std::string_view sjis, TJisKanaConvType kana);

// Whether Shift_JIS text holds nothing but ASCII and JIS X 0208 characters, and none of
// the bytes that switch ISO-2022-JP's character sets (ESC, SO, SI).
bool FitsIso2022Jp(std::string_view sjis);

// ISO-2022-JP when the body, the subject and both names fit it (after the kana
// treatment), else UTF-8.
MailCharset CharsetOf(const MailContent& content);

// "Subject: text" as header lines: words that need it (not ASCII, control characters, or
// too long for a line of their own) as encoded words of the charset, every line at most
// 78 characters, broken only before blanks. Line breaks in the text count as blanks.
std::vector<std::string> TextHeader(std::string_view name, std::string_view sjis, MailCharset charset);

// "From: name <address>": a name of printable ASCII in double quotes, any other as encoded
// words; the bare address when the name is empty or blank.
std::vector<std::string> AddressHeader(std::string_view name, const MailPerson& person, MailCharset charset);

// "Name: value" for a value of printable ASCII, folded at blanks.
std::vector<std::string> PlainHeader(std::string_view name, std::string_view value);

// The ISO-2022-JP body split at CR LF, lone CR and lone LF, each line through the second
// conversion. A line end at the very end adds no line. A line longer than SMTP carries
// (998 bytes) goes on in further lines, broken between characters.
std::vector<std::string> BodyLines(std::string_view jisText);

// The UTF-8 body's lines of text (CR LF, lone CR and lone LF all end a line; a line end
// at the very end adds no line), each then ended by CR LF, in quoted-printable (soft
// breaks keep every line whole for the reader, lines of at most 76 characters), or in
// Base64 where quoted-printable would come to more than half as long again (mostly
// Japanese text).
struct EncodedBody {
    BodyEncoding encoding = BodyEncoding::QuotedPrintable;
    std::vector<std::string> lines;
};
EncodedBody Utf8Body(std::string_view utf8Text);
std::vector<std::string> QuotedPrintableLines(std::string_view utf8Text);
std::vector<std::string> Base64Lines(std::string_view utf8Text);

// Header lines, the empty line, the body lines; none carries its CR LF.
std::vector<std::string> MessageLines(const MailContent& content);

// What follows an SMTP DATA reply of 354: every line with CR LF, a leading "." doubled,
// then the closing ".".
std::string DataSection(const std::vector<std::string>& lines);

}  // namespace mail
