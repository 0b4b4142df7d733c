#include "mail/logic/MailMessage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "mail/logic/JisText.h"
#include "platform/logic/Cp932.h"

namespace mail {

namespace {

using u8 = unsigned char;

constexpr std::size_t kMaxLine = 78;      // RFC 5322's line length where a blank allows
constexpr std::size_t kMaxWord = 75;      // RFC 2047's longest encoded word
constexpr std::size_t kMaxBodyLine = 998;  // the most SMTP carries
constexpr std::size_t kMaxQpLine = 76;    // RFC 2045, the "=" of a soft break included
constexpr std::size_t kBase64Line = 76;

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

std::size_t Base64Length(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

// The characters of one header text in the message's charset: JIS X 0208 pairs and
// one-byte characters for ISO-2022-JP, code points for UTF-8.
class HeaderChars {
public:
    HeaderChars(std::string_view sjis, MailCharset charset) : charset_(charset) {
        if (charset == MailCharset::Iso2022Jp) {
            jis_ = JisChars(sjis);
            return;
        }
        utf8_ = cp932::decodeForOthers(sjis);
        const auto* p = reinterpret_cast<const u8*>(utf8_.data());
        for (std::size_t i = 0; i < utf8_.size();) {
            starts_.push_back(i);
            i += p[i] < 0x80 ? 1 : p[i] < 0xE0 ? 2 : p[i] < 0xF0 ? 3 : 4;
        }
        starts_.push_back(utf8_.size());
    }

    std::size_t size() const { return charset_ == MailCharset::Iso2022Jp ? jis_.size() : starts_.size() - 1; }

    // The character's byte when it is one byte below 0x80, else -1.
    int Ascii(std::size_t i) const {
        if (charset_ == MailCharset::Iso2022Jp)
            return jis_[i].twoByte ? -1 : static_cast<u8>(jis_[i].first);
        return starts_[i + 1] - starts_[i] == 1 ? static_cast<u8>(utf8_[starts_[i]]) : -1;
    }
    bool IsBlank(std::size_t i) const {
        const int c = Ascii(i);
        return c == ' ' || c == '\t';
    }

    // The encoded word of characters [b, e) and its length.
    std::size_t WordLength(std::size_t b, std::size_t e) const {
        return Prefix().size() + Base64Length(Bytes(b, e)) + 2;
    }
    std::string Word(std::size_t b, std::size_t e) const {
        const std::string bytes = charset_ == MailCharset::Iso2022Jp
                                      ? JisBytes(jis_.data() + b, e - b)
                                      : utf8_.substr(starts_[b], starts_[e] - starts_[b]);
        return std::string(Prefix()) + TPzConv::B64Encode(bytes) + "?=";
    }

    std::string Text(std::size_t b, std::size_t e) const {  // one-byte characters only
        std::string out;
        for (std::size_t k = b; k < e; ++k) out += static_cast<char>(Ascii(k));
        return out;
    }

private:
    std::string_view Prefix() const {
        return charset_ == MailCharset::Iso2022Jp ? "=?ISO-2022-JP?B?" : "=?UTF-8?B?";
    }
    std::size_t Bytes(std::size_t b, std::size_t e) const {
        return charset_ == MailCharset::Iso2022Jp ? JisByteCount(jis_.data() + b, e - b)
                                                  : starts_[e] - starts_[b];
    }

    MailCharset charset_;
    std::vector<JisChar> jis_;
    std::string utf8_;
    std::vector<std::size_t> starts_;
};

// A piece of a header value: whitespace that may start a continuation line, then either
// an atom that is never broken or a run of characters that goes as encoded words.
struct Segment {
    std::string lead;
    bool encoded = false;
    std::string atom;
    std::size_t begin = 0, end = 0;  // the run's characters
};

// The value as lines of at most 78 characters: a line breaks only before whitespace, and
// an encoded run fills each line with one word of the room left (at most 75 characters).
std::vector<std::string> Layout(std::string_view name, const std::vector<Segment>& segments,
                                const HeaderChars* chars) {
    std::vector<std::string> lines;
    std::string line = std::string(name) + ":";
    auto breakLine = [&] {
        lines.push_back(std::move(line));
        line.clear();
    };
    for (const Segment& s : segments) {
        if (!s.encoded) {
            // The line breaks before the blanks, unless it holds nothing but the name.
            if (line.size() + s.lead.size() + s.atom.size() > kMaxLine && !s.lead.empty() &&
                !(lines.empty() && line.size() == name.size() + 1))
                breakLine();
            line += s.lead + s.atom;
            continue;
        }
        std::string lead = s.lead;
        std::size_t i = s.begin;
        while (i < s.end) {
            const std::size_t used = line.size() + lead.size();
            const std::size_t room = std::min(kMaxWord, used < kMaxLine ? kMaxLine - used : 0);
            std::size_t j = i;
            while (j < s.end && chars->WordLength(i, j + 1) <= room) ++j;
            if (j == i) {  // not one more character fits: the line ends before the blank
                breakLine();
                if (lead.empty()) lead = " ";
                continue;
            }
            line += lead + chars->Word(i, j);
            i = j;
            lead = " ";  // between two words of one run: not part of the text
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

struct Word {
    std::size_t start, end;  // [start, end) in the characters
    bool encode;
};

// The words of a text (split at blanks and tabs) and whether each goes encoded: one that
// holds a character other than printable ASCII, an address's special character (in a
// name), something a reader could take for an encoded word, or that is too long for a
// line of its own. firstRoom: the characters the first line has after the header's name
// and colon.
std::vector<Word> WordsOf(const HeaderChars& chars, bool isName, std::size_t firstRoom) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < chars.size()) {
        const std::size_t gap = i;
        while (i < chars.size() && chars.IsBlank(i)) ++i;
        if (i == chars.size()) break;
        std::size_t end = i;
        bool encode = false;
        while (end < chars.size() && !chars.IsBlank(end)) {
            const int c = chars.Ascii(end);
            if (c < 0x20 || c == 0x7F || (isName && IsNameSpecial(static_cast<char>(c)))) encode = true;
            if (c == '=' && end + 1 < chars.size() && chars.Ascii(end + 1) == '?') encode = true;
            ++end;
        }
        const std::size_t lead = (words.empty() ? 1 : 0) + (i - gap);
        const std::size_t room = words.empty() ? firstRoom : kMaxLine;
        if (lead + (end - i) > room) encode = true;
        words.push_back({i, end, encode});
        i = end;
    }
    return words;
}

// Segments of a text whose words go plain or encoded: adjacent encoded words make one
// run with the blanks between them, and a run takes the blanks before it but one.
std::vector<Segment> SegmentsOf(const HeaderChars& chars, const std::vector<Word>& words) {
    std::vector<Segment> segments;
    std::size_t previousEnd = 0;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const Word& word = words[w];
        const std::size_t gapStart = previousEnd;
        previousEnd = word.end;
        if (word.encode && !segments.empty() && segments.back().encoded && w > 0 && words[w - 1].encode) {
            segments.back().end = word.end;
            continue;
        }
        Segment s;
        const std::string gap = (w == 0 ? " " : "") + chars.Text(gapStart, word.start);
        if (word.encode) {
            s.encoded = true;
            s.lead = gap.substr(0, 1);
            s.begin = word.start - (gap.size() - 1);
            s.end = word.end;
        } else {
            s.lead = gap;
            s.atom = chars.Text(word.start, word.end);
        }
        segments.push_back(std::move(s));
    }
    return segments;
}

// Atoms split at blanks, the first after a blank.
std::vector<Segment> PlainSegments(std::string_view value) {
    std::vector<Segment> segments;
    std::size_t i = 0;
    while (i < value.size()) {
        const std::size_t gap = i;
        while (i < value.size() && IsSpace(value[i])) ++i;
        if (i == value.size()) break;
        std::size_t end = i;
        while (end < value.size() && !IsSpace(value[end])) ++end;
        Segment s;
        s.lead = (segments.empty() ? " " : "") + std::string(value.substr(gap, i - gap));
        s.atom = std::string(value.substr(i, end - i));
        segments.push_back(std::move(s));
        i = end;
    }
    return segments;
}

void AddLine(std::string_view line, std::vector<std::string>& lines) {
    const std::vector<JisChar> chars = JisChars(line);
    if (JisByteCount(chars.data(), chars.size()) <= kMaxBodyLine) {
        lines.push_back(JisBytes(chars.data(), chars.size()));
        return;
    }
    for (std::string& piece : JisPieces(chars.data(), chars.size(), kMaxBodyLine))
        lines.push_back(std::move(piece));
}

// Calls f for each line of the text: CR LF, lone CR and lone LF end a line; a line end at
// the very end adds no line.
template <typename F>
void ForEachLine(std::string_view text, F f) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        f(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) f(text.substr(start));
}

bool QpLiteral(u8 b) { return b >= 33 && b <= 126 && b != '='; }

const char kHex[] = "0123456789ABCDEF";

void QpEscape(u8 b, std::string& out) {
    out += '=';
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

// One line of text as quoted-printable lines: soft breaks between characters, never
// inside one; a blank before the hard line end escaped; "From " at the start escaped, so
// that no mailbox file mistakes the line for the start of a message.
void QpLine(std::string_view line, std::vector<std::string>& out) {
    const auto* p = reinterpret_cast<const u8*>(line.data());
    std::string current, token;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t n = p[i] < 0xC0 ? 1 : p[i] < 0xE0 ? 2 : p[i] < 0xF0 ? 3 : 4;
        const std::size_t end = std::min(line.size(), i + n);
        token.clear();
        for (std::size_t k = i; k < end; ++k) {
            const bool last = k + 1 == line.size();
            const bool blank = p[k] == ' ' || p[k] == '\t';
            const bool from = k == 0 && line.substr(0, 5) == "From ";
            if ((QpLiteral(p[k]) && !from) || (blank && !last)) token += static_cast<char>(p[k]);
            else QpEscape(p[k], token);
        }
        const bool lastToken = end == line.size();
        if (current.size() + token.size() > (lastToken ? kMaxQpLine : kMaxQpLine - 1)) {
            out.push_back(current + "=");
            current.clear();
        }
        current += token;
        i = end;
    }
    out.push_back(std::move(current));
}

// The quoted-printable length of the text, near enough to choose between the encodings.
std::size_t QpEstimate(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) n += QpLiteral(static_cast<u8>(c)) || c == ' ' || c == '\n' || c == '\r' ? 1 : 3;
    return n + n / (kMaxQpLine - 1) * 3;
}

std::string TextWithCrLf(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size() + utf8.size() / 16);
    ForEachLine(utf8, [&text](std::string_view line) {
        text += line;
        text += "\r\n";
    });
    return text;
}

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool InJisX0208Rows(u8 lead) {
    return (lead >= 0x81 && lead <= 0x84) || (lead >= 0x88 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA);
}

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

std::string BodyKana(std::string_view sjis, TJisKanaConvType kana) {
    switch (kana) {
        case ktZenWithDaku: return TPzConv::HanToZen(sjis);
        case ktZenSepaDaku: return TPzConv::HanToZen2(sjis);
        default: return std::string(sjis);
    }
}

std::string HeaderKana(std::string_view sjis, TJisKanaConvType kana) {
    return kana == ktZenWithDaku || kana == ktZenSepaDaku ? TPzConv::HanToZen(sjis) : std::string(sjis);
}

bool FitsIso2022Jp(std::string_view sjis) {
    const auto* s = reinterpret_cast<const u8*>(sjis.data());
    const std::size_t n = sjis.size();
    for (std::size_t i = 0; i < n;) {
        const u8 c = s[i];
        if (c < 0x80) {
            if (c == 0x1B || c == 0x0E || c == 0x0F) return false;
            ++i;
            continue;
        }
        if (!InJisX0208Rows(c) || i + 1 >= n) return false;
        // A pair the codec reads as a character of its own (escapes take four UTF-8 bytes).
        if (cp932::decodedLength(sjis.substr(i, 2)) > 3) return false;
        i += 2;
    }
    return true;
}

MailCharset CharsetOf(const MailContent& content) {
    const bool fits = FitsIso2022Jp(HeaderKana(content.subject, content.kana)) &&
                      FitsIso2022Jp(HeaderKana(content.from.name, content.kana)) &&
                      FitsIso2022Jp(HeaderKana(content.to.name, content.kana)) &&
                      FitsIso2022Jp(BodyKana(content.body, content.kana));
    return fits ? MailCharset::Iso2022Jp : MailCharset::Utf8;
}

std::vector<std::string> TextHeader(std::string_view name, std::string_view sjis, MailCharset charset) {
    std::string text = WithoutLineBreaks(sjis);
    while (!text.empty() && IsSpace(text.back())) text.pop_back();
    const HeaderChars chars(text, charset);
    const std::vector<Word> words = WordsOf(chars, false, kMaxLine - name.size() - 1);
    return Layout(name, SegmentsOf(chars, words), &chars);
}

std::vector<std::string> AddressHeader(std::string_view name, const MailPerson& person, MailCharset charset) {
    const std::string shown = Trimmed(WithoutLineBreaks(person.name));
    const std::string address = WithoutLineBreaks(person.address);
    std::vector<Segment> segments;
    std::optional<HeaderChars> chars;
    if (!shown.empty() && IsPrintableAscii(shown)) {
        // In double quotes, broken only at its blanks, when every piece fits a line.
        segments = PlainSegments(QuotedString(shown));
        const std::size_t firstRoom = kMaxLine - name.size() - 1;
        for (std::size_t k = 0; k < segments.size(); ++k) {
            if (segments[k].lead.size() + segments[k].atom.size() > (k == 0 ? firstRoom : kMaxLine)) {
                segments.clear();
                break;
            }
        }
        if (segments.empty()) {  // too long a word: the whole name as encoded words
            chars.emplace(shown, charset);
            Segment all;
            all.lead = " ";
            all.encoded = true;
            all.end = chars->size();
            segments.push_back(std::move(all));
        }
    } else if (!shown.empty()) {
        chars.emplace(shown, charset);
        segments = SegmentsOf(*chars, WordsOf(*chars, true, kMaxLine - name.size() - 1));
    }
    Segment at;
    at.lead = " ";
    at.atom = segments.empty() ? address : "<" + address + ">";
    segments.push_back(std::move(at));
    return Layout(name, segments, chars ? &*chars : nullptr);
}

std::vector<std::string> PlainHeader(std::string_view name, std::string_view value) {
    return Layout(name, PlainSegments(value), nullptr);
}

std::vector<std::string> BodyLines(std::string_view text) {
    std::vector<std::string> lines;
    ForEachLine(text, [&lines](std::string_view line) { AddLine(line, lines); });
    return lines;
}

std::vector<std::string> QuotedPrintableLines(std::string_view utf8Text) {
    std::vector<std::string> lines;
    ForEachLine(utf8Text, [&lines](std::string_view line) { QpLine(line, lines); });
    return lines;
}

std::vector<std::string> Base64Lines(std::string_view utf8Text) {
    const std::string encoded = TPzConv::B64Encode(TextWithCrLf(utf8Text));
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < encoded.size(); i += kBase64Line) lines.push_back(encoded.substr(i, kBase64Line));
    return lines;
}

EncodedBody Utf8Body(std::string_view utf8Text) {
    // Quoted-printable leaves ASCII readable as it is; Base64 is the shorter for Japanese.
    const std::size_t base64 = Base64Length(utf8Text.size() + utf8Text.size() / 40) * (kBase64Line + 2) / kBase64Line;
    if (QpEstimate(utf8Text) <= base64 + base64 / 2) return {BodyEncoding::QuotedPrintable, QuotedPrintableLines(utf8Text)};
    return {BodyEncoding::Base64, Base64Lines(utf8Text)};
}

std::vector<std::string> MessageLines(const MailContent& content) {
    const MailCharset charset = CharsetOf(content);
    std::vector<std::string> lines;
    auto add = [&lines](std::vector<std::string> header) {
        for (std::string& line : header) lines.push_back(std::move(line));
    };
    auto person = [&content](const MailPerson& p) {
        return MailPerson{HeaderKana(p.name, content.kana), p.address};
    };
    add(AddressHeader("From", person(content.from), charset));
    const std::string subject = HeaderKana(content.subject, content.kana);
    if (!Trimmed(WithoutLineBreaks(subject)).empty()) add(TextHeader("Subject", subject, charset));
    add(AddressHeader("To", person(content.to), charset));
    add(PlainHeader("Date", MailDate(content.date)));
    add(PlainHeader("MIME-Version", "1.0"));
    std::vector<std::string> body;
    if (charset == MailCharset::Iso2022Jp) {
        // As before: the text through SJisToJis, then the second pass.
        TPzConv conv;
        conv.JisKanaConvType = content.kana;
        body = BodyLines(conv.SJisToJis(content.body));
        add(PlainHeader("Content-Type", "text/plain; charset=ISO-2022-JP"));
        add(PlainHeader("Content-Transfer-Encoding", "7bit"));
    } else {
        EncodedBody encoded = Utf8Body(cp932::decodeForOthers(BodyKana(content.body, content.kana)));
        body = std::move(encoded.lines);
        add(PlainHeader("Content-Type", "text/plain; charset=UTF-8"));
        add(PlainHeader("Content-Transfer-Encoding",
                        encoded.encoding == BodyEncoding::Base64 ? "base64" : "quoted-printable"));
    }
    lines.emplace_back();
    for (std::string& line : body) lines.push_back(std::move(line));
    return lines;
}

std::string DataSection(const std::vector<std::string>& lines) {
    std::size_t size = 3;
    for (const std::string& line : lines) size += line.size() + 3;
    std::string data;
    data.reserve(size);
    for (const std::string& line : lines) {
        if (!line.empty() && line.front() == '.') data += '.';
        data += line;
        data += "\r\n";
    }
    return data + ".\r\n";
}

}  // namespace mail
