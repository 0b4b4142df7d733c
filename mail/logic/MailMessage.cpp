#include "mail/logic/MailMessage.h"

#include <algorithm>
#include <cstdio>

#include "codeconv/logic/PzConv.h"
#include "mail/logic/JisText.h"

namespace mail {

namespace {

constexpr std::size_t kMaxLine = 78;
// 16 + 56 + 2 = 74 characters: "=?ISO-2022-JP?B?", the Base64 of 42 bytes, "?=".
constexpr std::size_t kMaxWordBytes = 42;
constexpr std::string_view kWordBreak = "\r\n\t";
constexpr std::size_t kMaxBodyLine = 998;

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

bool IsNameSpecial(char c) {
    return std::string_view("\"(),.:;<>@[]\\").find(c) != std::string_view::npos;
}

// Header values never carry a line break of their own.
std::string WithoutLineBreaks(std::string_view text) {
    std::string out(text);
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

// Encoded words of at most 74 characters, each a whole ISO-2022-JP string: split only
// between characters, every word back in the one-byte set at its end.
std::string EncodePiece(const JisChar* chars, std::size_t count) {
    std::string out;
    for (const std::string& piece : JisPieces(chars, count, kMaxWordBytes)) {
        if (!out.empty()) out += kWordBreak;
        out += "=?ISO-2022-JP?B?" + TPzConv::B64Encode(piece) + "?=";
    }
    return out;
}

// A line of the body as lines of at most 998 bytes, the most SMTP carries.
void AddBodyLine(std::string_view line, std::vector<std::string>& lines) {
    const std::vector<JisChar> chars = JisChars(line);
    if (JisByteCount(chars.data(), chars.size()) <= kMaxBodyLine) {
        lines.push_back(JisBytes(chars.data(), chars.size()));
        return;
    }
    for (std::string& piece : JisPieces(chars.data(), chars.size(), kMaxBodyLine))
        lines.push_back(std::move(piece));
}

bool IsSeparator(const JisChar& c) { return !c.twoByte && IsSpace(c.first); }

bool NeedsEncoding(const JisChar* chars, std::size_t count, bool isName) {
    return std::any_of(chars, chars + count, [isName](const JisChar& c) {
        const auto b = static_cast<unsigned char>(c.first);
        return c.twoByte || b < 0x20 || b == 0x7F || (isName && IsNameSpecial(c.first));
    });
}

struct Word {
    std::size_t start, end;  // [start, end) in the characters
    bool encode;
};

std::vector<Word> WordsOf(const std::vector<JisChar>& chars, bool isName) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < chars.size()) {
        if (IsSeparator(chars[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < chars.size() && !IsSeparator(chars[end])) ++end;
        words.push_back({i, end, NeedsEncoding(chars.data() + i, end - i, isName)});
        i = end;
    }
    return words;
}

std::string OneByteText(const std::vector<JisChar>& chars, std::size_t start, std::size_t end) {
    std::string out;
    for (std::size_t k = start; k < end; ++k) out += chars[k].first;
    return out;
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return std::string(s);
}

bool IsPrintableAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

std::string QuotedString(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Where a line longer than 78 characters may break: after a blank, tab or comma outside
// a quoted string, leaving something other than blanks on the first line. The last such
// place before the 79th character, else the first one after it; npos when none.
std::size_t BreakAfter(std::string_view line) {
    std::size_t last = std::string_view::npos;
    bool quoted = false, escaped = false, content = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') quoted = false;
            content = true;
            continue;
        }
        if (c == '"') quoted = true;
        const bool breakable = (IsSpace(c) || c == ',') && content && i + 1 < line.size();
        if (!IsSpace(c)) content = true;
        if (!breakable) continue;
        if (i < kMaxLine) last = i;
        else return last != std::string_view::npos ? last : i;
    }
    return last;
}

void FoldInto(std::string line, std::vector<std::string>& out) {
    while (line.size() > kMaxLine) {
        const std::size_t at = BreakAfter(line);
        if (at == std::string_view::npos) break;
        std::string head = line.substr(0, at + 1);
        while (!head.empty() && IsSpace(head.back())) head.pop_back();
        std::string rest = line.substr(at + 1);
        out.push_back(std::move(head));
        if (std::all_of(rest.begin(), rest.end(), IsSpace)) return;
        line = " " + rest;
    }
    out.push_back(std::move(line));
}

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string MailDate(const LocalTime& t) {
    const int offset = std::abs(t.offsetSeconds) / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d %c%02d%02d",
                  kDays[((t.weekday % 7) + 7) % 7], t.day, kMonths[std::clamp(t.month, 1, 12) - 1],
                  t.year, t.hour, t.minute, t.second, t.offsetSeconds < 0 ? '-' : '+',
                  offset / 60, offset % 60);
    return text;
}

std::string EncodeHeaderText(std::string_view sjis, bool isName) {
    const std::vector<JisChar> chars = JisChars(WithoutLineBreaks(sjis));
    const std::vector<Word> words = WordsOf(chars, isName);
    std::string out;
    std::size_t copied = 0;  // characters before this are in out
    for (std::size_t w = 0; w < words.size();) {
        if (!words[w].encode) {
            ++w;
            continue;
        }
        std::size_t last = w;
        while (last + 1 < words.size() && words[last + 1].encode) ++last;
        out += OneByteText(chars, copied, words[w].start);
        out += EncodePiece(chars.data() + words[w].start, words[last].end - words[w].start);
        copied = words[last].end;
        w = last + 1;
    }
    out += OneByteText(chars, copied, chars.size());
    return out;
}

std::string AddressValue(const MailPerson& person) {
    const std::string name = Trimmed(WithoutLineBreaks(person.name));
    const std::string address = WithoutLineBreaks(person.address);
    if (name.empty()) return address;
    const std::string shown = IsPrintableAscii(name) ? QuotedString(name) : EncodeHeaderText(name, true);
    return shown + " <" + address + ">";
}

std::vector<std::string> HeaderLines(std::string_view name, std::string_view value) {
    std::vector<std::string> lines;
    std::string text = std::string(name) + ": " + std::string(value);
    std::size_t start = 0;
    while (true) {  // an encoded word's CR LF tab starts a line of its own
        const std::size_t brk = text.find(kWordBreak, start);
        FoldInto(text.substr(start, brk == std::string::npos ? std::string::npos : brk - start),
                 lines);
        if (brk == std::string::npos) break;
        start = brk + 2;  // the tab begins the next line
    }
    return lines;
}

std::vector<std::string> BodyLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        AddBodyLine(text.substr(start, i - start), lines);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) AddBodyLine(text.substr(start), lines);
    return lines;
}

std::vector<std::string> MessageLines(const MailContent& content) {
    std::vector<std::string> lines;
    auto header = [&lines](std::string_view name, const std::string& value) {
        if (value.empty()) return;
        for (std::string& line : HeaderLines(name, value)) lines.push_back(std::move(line));
    };
    header("From", AddressValue(content.from));
    header("Subject", EncodeHeaderText(content.subject, false));
    header("To", AddressValue(content.to));
    header("Date", MailDate(content.date));
    // Without these a reader takes the body for US-ASCII.
    header("MIME-Version", "1.0");
    header("Content-Type", "text/plain; charset=ISO-2022-JP");
    header("Content-Transfer-Encoding", "7bit");
    lines.emplace_back();
    for (std::string& line : BodyLines(content.body)) lines.push_back(std::move(line));
    return lines;
}

std::string DataSection(const std::vector<std::string>& lines) {
    std::string data;
    for (const std::string& line : lines) {
        if (!line.empty() && line.front() == '.') data += '.';
        data += line;
        data += "\r\n";
    }
    return data + ".\r\n";
}

}  // namespace mail
