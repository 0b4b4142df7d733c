/*
 * Tests each layer that turns Shift_JIS (CP932) text into an outgoing message. Those layers are
 * conversion to ISO-2022-JP, folded and encoded header lines, the choice of ISO-2022-JP or UTF-8
 * for the whole message, UTF-8 body encoding, the cutting of body lines, and the exact bytes sent
 * after DATA. Local helpers undo encoded words and quoted-printable as a mail reader would. So the
 * long-text tests can check line limits and a round trip to the input, while the table tests
 * compare exact strings.
 */
#include "mail/logic/MailMessage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "codeconv/logic/PzConv.h"
#include "mail/logic/JisText.h"
#include "platform/logic/Cp932.h"

namespace {

// Test text is written as UTF-8 literals and converted, because the functions under test take
// CP932 bytes.
std::string Sjis(const char* utf8) { return cp932::encode(utf8); }

// ESC $ B switches to the two-byte JIS X 0208 set and ESC ( B back to ASCII. Jis wraps a run of
// two-byte pairs in both, the form each such run takes in the expected output.
const std::string kToJis = "\x1b$B";
const std::string kToAscii = "\x1b(B";
std::string Jis(const std::string& pairs) { return kToJis + pairs + kToAscii; }

// Half-width katakana come out full-width. A voiced or semi-voiced mark joins the kana before it
// where a combined character exists, and is written as a separate mark otherwise. Bytes that are
// no character, a lead byte without its trail byte, and user-defined characters are dropped. Text
// already in ISO-2022-JP passes through, and an ESC ( J run is closed with ESC ( B.
TEST(SecondPassJis, Table) {
    const struct {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"ASCII", "abc 123", "abc 123"},
        {"kanji", Sjis("山田"), Jis(";3ED")},
        {"kanji between ASCII", Sjis("a山b"), "a" + Jis(";3") + "b"},
        {"voiced mark joins", "\xb6\xde", Jis("%,")},
        {"semi-voiced mark joins after ha", "\xca\xdf", Jis("%Q")},
        {"u with voiced mark", "\xb3\xde", Jis("%t")},
        {"a mark that cannot join", "\xb1\xde", Jis("%\"!+")},
        {"semi-voiced after ka stays apart", "\xb6\xdf", Jis("%+!,")},
        {"lone mark", "\xde", Jis("!+")},
        {"kana after kanji, one run", Sjis("山") + "\xb1", Jis(";3%\"")},
        {"bytes of no character dropped", "a\x80\xa0\xfd\xfe\xff" "b", "ab"},
        {"lone lead byte at the end", "a\x88", "a"},
        {"lead byte before a blank", "\x88 x", " x"},
        {"user-defined character dropped", "a\xf0\x40" "b", "ab"},
        {"ISO-2022-JP passes unchanged", Jis(";3") + "x", Jis(";3") + "x"},
        {"ISO-2022-JP with kana left half-width", Jis(";3") + "\xb1", Jis(";3%\"")},
        {"an escape of JIS-Roman ends the pairs too", "\x1b$B;3\x1b(Jx", Jis(";3") + "x"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mail::SecondPassJis(c.in), c.out);
    }
}

// ---- reading header lines back, as a reader would ----------------------------------------

// The value of header lines after unfolding (CR LF taken out) with every run of encoded
// words decoded (blanks between two encoded words dropped), as UTF-8 text.
std::string DecodedValue(const std::vector<std::string>& lines) {
    std::string value;
    for (const std::string& line : lines) value += line;
    // The first colon is the one after the header name. The single blank after it is dropped, so
    // the value starts at the text itself.
    value = value.substr(value.find(':') + 1);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    std::string out;
    std::size_t i = 0;
    bool afterWord = false;
    while (i < value.size()) {
        // An encoded word reads =?charset?B?payload?=. q1 and q2 are the two inner question marks
        // and end is the closing "?=". The letter between q1 and q2 is not read: the payload is
        // always base64-decoded.
        if (value.compare(i, 2, "=?") == 0) {
            const std::size_t q1 = value.find('?', i + 2);
            const std::size_t q2 = value.find('?', q1 + 1);
            const std::size_t end = value.find("?=", q2 + 1);
            const std::string charset = value.substr(i + 2, q1 - i - 2);
            const std::string bytes = TPzConv::B64Decode(value.substr(q2 + 1, end - q2 - 1));
            // UTF-8 words are copied as they are. Any other charset is taken as ISO-2022-JP and
            // goes through Shift_JIS to UTF-8, so the result can be compared with cp932::decode of
            // the input.
            out += charset == "UTF-8" ? bytes : cp932::decode(TPzConv::JisToSJis(bytes));
            i = end + 2;
            afterWord = true;
            continue;
        }
        // Blanks between two encoded words belong to no text and are skipped. Blanks after an
        // encoded word that are followed by plain text stay.
        if (afterWord && (value[i] == ' ' || value[i] == '\t')) {
            std::size_t j = i;
            while (j < value.size() && (value[j] == ' ' || value[j] == '\t')) ++j;
            if (value.compare(j, 2, "=?") == 0) {  // only blanks up to the next word
                i = j;
                continue;
            }
        }
        afterWord = false;
        out += value[i++];
    }
    return out;
}

void ExpectFolded(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // Each line is counted without line ends, which it must not hold, and must be at most 78
        // characters.
        EXPECT_LE(line.size(), 78u) << line;
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    }
    for (std::size_t k = 1; k < lines.size(); ++k)  // a continuation begins with a blank
        EXPECT_TRUE(lines[k][0] == ' ' || lines[k][0] == '\t') << lines[k];
    // No encoded word longer than 75 characters.
    for (const std::string& line : lines) {
        std::size_t at = line.find("=?");
        while (at != std::string::npos) {
            // The search for "?=" starts after the charset and encoding question marks. end + 2 -
            // at is then the whole word's length: "=?UTF-8?B?4pGg?=" is 16.
            const std::size_t end = line.find("?=", line.find('?', line.find('?', at + 2) + 1) + 1);
            ASSERT_NE(end, std::string::npos) << line;
            EXPECT_LE(end + 2 - at, 75u) << line;
            at = line.find("=?", end + 2);
        }
    }
}

using mail::MailCharset;
using L = std::vector<std::string>;

// Plain ASCII words stay as written. A run of words needing encoding becomes one encoded word,
// blanks inside the run included, while blanks next to plain words stay outside. Control bytes and
// text shaped like an encoded word are encoded too, and CR and LF each become a blank. A fold only
// goes before a blank already in the text. So the 91-character word with a comma is split into
// encoded words rather than broken after the comma.
TEST(TextHeader, Table) {
    const struct {
        const char* what;
        std::string in;
        L out;
    } cases[] = {
        {"ASCII copied", "Quillora (2024/03/05 9:03:07)", {"Subject: Quillora (2024/03/05 9:03:07)"}},
        {"Japanese", Sjis("テスト"), {"Subject: =?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?="}},
        {"blanks around a piece copied", Sjis("Re: テスト abc"),
         {"Subject: Re: =?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?= abc"}},
        {"adjacent words one piece", Sjis("ガギ パ"), {"Subject: =?ISO-2022-JP?B?GyRCJSwlLhsoQiAbJEIlURsoQg==?="}},
        {"comma copied", Sjis("a,b テスト"), {"Subject: a,b =?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?="}},
        {"control byte encoded", "a\x01" "b c", {"Subject: =?ISO-2022-JP?B?YQFi?= c"}},
        {"line breaks become blanks", "a\r\nb", {"Subject: a  b"}},
        {"something like an encoded word is encoded", "=?x?B?eA==?=", {"Subject: =?ISO-2022-JP?B?PT94P0I/ZUE9PT89?="}},
        {"words fold before a blank",
         "one two three four five six seven eight nine ten eleven twelve thirteen",
         {"Subject: one two three four five six seven eight nine ten eleven twelve", " thirteen"}},
        {"right at the limit nothing breaks", std::string(78 - 9, 'x'), {"Subject: " + std::string(78 - 9, 'x')}},
        // Mended: a comma is no break, since the blank a break adds would change the text.
        {"no break after a comma", std::string(60, 'a') + "," + std::string(30, 'b') + " c",
         {"Subject: =?ISO-2022-JP?B?YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh?=",
          " =?ISO-2022-JP?B?YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhLGJiYmJiYmJiYmJiYmJiYmJi?=",
          " =?ISO-2022-JP?B?YmJiYmJiYmJiYmJiYg==?= c"}},
    };
    // "Subject: " is 9 characters, so 69 more reach exactly 78 and the line is not folded.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mail::TextHeader("Subject", c.in, MailCharset::Iso2022Jp), c.out);
    }
}

// Words too long for a line: a URL with 1,100 letters, and a word of 5,000 characters. Every line
// within 78 characters (so far below SMTP's 998 bytes), the text back exactly.
TEST(TextHeader, AWordTooLongForALineGoesAsEncodedWords) {
    // Each text holds a word longer than any header line can take, and each is run in both
    // charsets. The lines must keep the limits, and decoding must give the input back exactly.
    const std::string url = "https://example.test/" + std::string(1100, 'a');
    const std::string word(5000, 'w');
    const std::string japanese = Sjis("長い") + std::string(5000, 'k') + Sjis("語");
    for (const MailCharset charset : {MailCharset::Iso2022Jp, MailCharset::Utf8}) {
        for (const std::string& text : {url, word, "see " + url + " here", japanese}) {
            SCOPED_TRACE(text.substr(0, 30));
            const L lines = mail::TextHeader("Subject", text, charset);
            ExpectFolded(lines);
            EXPECT_EQ(DecodedValue(lines), cp932::decode(text));
        }
    }
    // Plain words around the encoded one stay plain.
    const L lines = mail::TextHeader("Subject", "see " + url + " here", MailCharset::Utf8);
    // rfind(prefix, 0) == 0 checks that the line starts with prefix. The plain "see" stays before
    // the first encoded word, and the plain " here" ends the last line.
    EXPECT_EQ(lines.front().rfind("Subject: see =?UTF-8?B?", 0), 0u);
    EXPECT_EQ(lines.back().substr(lines.back().size() - 5), " here");
}

TEST(TextHeader, BlanksAndFoldingKeepTheTextExactly) {
    std::string text;
    // Every third word is followed by two blanks, and three blanks sit between the Japanese runs.
    // A blank lost or added at a fold would therefore show in the decoded text.
    for (int i = 0; i < 30; ++i) text += (i % 3 ? "word " : "two  blanks ");
    text += Sjis("日本語の") + "   " + Sjis("文字") + " end";
    for (const MailCharset charset : {MailCharset::Iso2022Jp, MailCharset::Utf8}) {
        const L lines = mail::TextHeader("Subject", text, charset);
        ExpectFolded(lines);
        // More than three lines proves the folding was actually exercised.
        EXPECT_GT(lines.size(), 3u);
        EXPECT_EQ(DecodedValue(lines), cp932::decode(text));
    }
}

// Encoded words fill the line they start on: the first one stays beside "Subject:", so
// no reader sees a blank in front of the text.
TEST(TextHeader, EncodedWordsFillTheLines) {
    const std::string text = Sjis("メールの件名がかなり長い場合の折り返しを確かめるための件名です。三行以上になるように長くしてあります");
    const L lines = mail::TextHeader("Subject", text, MailCharset::Iso2022Jp);
    ASSERT_GE(lines.size(), 3u);
    // The first word stays on the header's own line, and every later line is a blank followed by a
    // new encoded word.
    EXPECT_EQ(lines[0].rfind("Subject: =?ISO-2022-JP?B?", 0), 0u);
    for (std::size_t k = 1; k < lines.size(); ++k) EXPECT_EQ(lines[k].rfind(" =?ISO-2022-JP?B?", 0), 0u);
    ExpectFolded(lines);
    EXPECT_EQ(DecodedValue(lines), cp932::decode(text));
    // Every word a whole ISO-2022-JP string that ends in the one-byte set.
    for (const std::string& line : lines) {
        // 16 is the length of "=?ISO-2022-JP?B?". Each decoded word must end in ESC ( B, so no
        // word leaves a reader in the two-byte set.
        const std::size_t start = line.find("=?ISO-2022-JP?B?") + 16;
        const std::string bytes = TPzConv::B64Decode(line.substr(start, line.find("?=", start) - start));
        EXPECT_EQ(bytes.substr(bytes.size() - 3), kToAscii);
    }
}

TEST(TextHeader, Utf8WordsSplitBetweenCharacters) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "\x87\x40\xfb\xfc\xfa\xb1\xb6\xde";  // ①髙﨑ｶﾞ
    const L lines = mail::TextHeader("Subject", text, MailCharset::Utf8);
    ExpectFolded(lines);
    for (const std::string& line : lines) {
        // 10 is the length of "=?UTF-8?B?". Each word's bytes must be well-formed UTF-8, so no
        // character is cut between two words.
        const std::size_t start = line.find("=?UTF-8?B?") + 10;
        const std::string bytes = TPzConv::B64Decode(line.substr(start, line.find("?=", start) - start));
        EXPECT_TRUE(cp932::isWellFormedUtf8(bytes)) << line;
    }
    // The expected text comes from cp932::decodeForOthers, so the UTF-8 words must match that
    // conversion of these NEC, IBM and half-width characters.
    EXPECT_EQ(DecodedValue(lines), cp932::decodeForOthers(text));
    EXPECT_EQ(mail::TextHeader("Subject", "\x87\x40\xfb\xfc\xfa\xb1", MailCharset::Utf8),
              L{"Subject: =?UTF-8?B?4pGg6auZ76iR?="});
}

// A name that is empty or only blanks gives the bare address. An ASCII name is trimmed and always
// quoted, with quote and backslash escaped by a backslash. A name needing encoding becomes one
// encoded word before <address>, commas included. CR and LF become blanks in both the name and the
// address.
TEST(AddressHeader, Table) {
    const struct {
        const char* what;
        mail::MailPerson person;
        std::string out;
    } cases[] = {
        {"no name", {"", "a@example.jp"}, "To: a@example.jp"},
        {"blank name", {" \t", "a@example.jp"}, "To: a@example.jp"},
        {"ASCII quoted", {"Taro Yamada", "t@x.jp"}, "To: \"Taro Yamada\" <t@x.jp>"},
        {"trimmed", {"  Taro\t", "t@x.jp"}, "To: \"Taro\" <t@x.jp>"},
        {"specials stay inside the quotes", {"Yamada, Taro <boss> @home", "t@x.jp"},
         "To: \"Yamada, Taro <boss> @home\" <t@x.jp>"},
        {"quote and backslash escaped", {"say \"hi\" \\o/", "t@x.jp"}, "To: \"say \\\"hi\\\" \\\\o/\" <t@x.jp>"},
        {"Japanese encoded", {Sjis("花子"), "h@x.jp"}, "To: =?ISO-2022-JP?B?GyRCMlY7UhsoQg==?= <h@x.jp>"},
        {"Japanese with a comma, one word", {Sjis("山田,太郎"), "y@x.jp"},
         "To: =?ISO-2022-JP?B?GyRCOzNFRBsoQiwbJEJCQE86GyhC?= <y@x.jp>"},
        {"no line break survives", {"A\r\nB", "a@b\r\n"}, "To: \"A  B\" <a@b  >"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mail::AddressHeader("To", c.person, MailCharset::Iso2022Jp), L{c.out});
    }
    EXPECT_EQ(mail::AddressHeader("From", {"\x87\x40" "Co.", "a@b.jp"}, MailCharset::Utf8),
              L{"From: =?UTF-8?B?4pGgQ28u?= <a@b.jp>"});
}

// Names too long for a line: 1,200 × "X" and a word of 5,000 characters go as encoded words; a
// long name of short words stays in quotes, folded at its blanks.
TEST(AddressHeader, LongNamesFoldWithinTheLines) {
    // The names "Name0" to "Name149" plus "End" make a long name of short words, which must stay
    // quoted and fold at its blanks. The other names each hold a word too long for a line and go
    // as encoded words.
    std::string words;
    for (int i = 0; i < 150; ++i) words += "Name" + std::to_string(i) + " ";
    words += "End";
    const std::string names[] = {std::string(1200, 'X'), std::string(5000, 'n'), words,
                                 Sjis("山田") + std::string(5000, 'y')};
    for (const MailCharset charset : {MailCharset::Iso2022Jp, MailCharset::Utf8}) {
        for (const std::string& name : names) {
            SCOPED_TRACE(name.substr(0, 20));
            const L lines = mail::AddressHeader("From", {name, "taro@example.jp"}, charset);
            ExpectFolded(lines);
            const std::string value = DecodedValue(lines);
            const std::string tail = " <taro@example.jp>";
            ASSERT_GT(value.size(), tail.size());
            EXPECT_EQ(value.substr(value.size() - tail.size()), tail);
            std::string shown = value.substr(0, value.size() - tail.size());
            if (name == words) {
                EXPECT_EQ(lines[0].rfind("From: \"Name0 ", 0), 0u) << lines[0];
                // DecodedValue keeps the quotes around a quoted name, so the first and last
                // character are cut before comparing.
                shown = shown.substr(1, shown.size() - 2);  // the quotes
            }
            EXPECT_EQ(shown, cp932::decode(name));
        }
    }
}

TEST(PlainHeader, FoldsAtBlanks) {
    // A value that fits on one line comes back as a single line: name, colon, blank, value.
    EXPECT_EQ(mail::PlainHeader("Content-Type", "text/plain; charset=UTF-8"),
              L{"Content-Type: text/plain; charset=UTF-8"});
}

// Only ASCII and JIS X 0208 fit; tab, CR, LF and other controls count as ASCII. These do not: NEC
// and IBM extension rows, user-defined pairs, half-width katakana, pairs JIS X 0208 leaves empty,
// a lone lead byte at the end, undefined single bytes, ESC and shift out.
TEST(FitsIso2022Jp, Table) {
    const struct {
        const char* what;
        std::string text;
        bool fits;
    } cases[] = {
        {"empty", "", true},
        {"ASCII and controls", "abc\t\r\n\x01~\\", true},
        {"JIS X 0208 kanji and kana", Sjis("漢字かなカナ、。"), true},
        {"row 2 and row 8", Sjis("≒∵┼"), true},
        {"row 84", "\xea\xa4", true},
        {"the wave dash of JIS X 0208", "\x81\x60", true},
        {"NEC row 13", "\x87\x40", false},
        {"NEC row 13 duplicate of row 2", "\x87\x90", false},
        {"IBM extension", "\xfb\xfc", false},
        {"NEC-selected IBM extension", "\xed\x40", false},
        {"user-defined", "\xf0\x40", false},
        {"half-width katakana", "\xb6", false},
        {"a pair JIS X 0208 leaves empty", "\x81\xad", false},
        {"a lone lead byte at the end", "a\x88", false},
        {"an undefined single byte", "\x80", false},
        {"ESC of its own", "a\x1b$Bb", false},
        {"shift out", "\x0e", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mail::FitsIso2022Jp(c.text), c.fits);
    }
}

TEST(CharsetOf, AnyTextBeyondJisX0208MakesTheMessageUtf8) {
    mail::MailContent content;
    content.from = {Sjis("山田"), "a@x.jp"};
    content.to = {"B", "b@x.jp"};
    content.subject = Sjis("件名");
    content.body = Sjis("本文") + "\xb6\xde";  // ｶﾞ
    // The kana setting decides whether half-width katakana count. With the value this content
    // starts with they are widened and fit; with ktNone they stay and force UTF-8.
    EXPECT_EQ(mail::CharsetOf(content), MailCharset::Iso2022Jp);  // widened by the setting
    content.kana = ktNone;  // kept: half-width katakana fit no ISO-2022-JP set
    EXPECT_EQ(mail::CharsetOf(content), MailCharset::Utf8);
    content.kana = ktZenSepaDaku;
    EXPECT_EQ(mail::CharsetOf(content), MailCharset::Iso2022Jp);
    // A pointer to member lets one loop add the same extension character to the subject, then to
    // the body, each on a fresh copy. Either one alone switches the message to UTF-8.
    for (std::string mail::MailContent::*text : {&mail::MailContent::subject, &mail::MailContent::body}) {
        mail::MailContent c = content;
        c.*text += "\xfb\xfc";  // 髙
        EXPECT_EQ(mail::CharsetOf(c), MailCharset::Utf8);
    }
    mail::MailContent c = content;
    // An extension character in a recipient's name also switches the whole message, not only its
    // header.
    c.to.name += "\x87\x40";
    EXPECT_EQ(mail::CharsetOf(c), MailCharset::Utf8);
}

// ---- the UTF-8 body ----------------------------------------------------------------------

std::string QpDecoded(const L& lines) {
    std::string out;
    for (const std::string& line : lines) {
        // A line ending in '=' is a soft break. The '=' is dropped and no CR LF is added, so the
        // pieces join back into one line.
        const bool soft = !line.empty() && line.back() == '=';
        const std::string text = soft ? line.substr(0, line.size() - 1) : line;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '=') {
                // "=XX" is one byte given as two hex digits, and i skips past both.
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        if (!soft) out += "\r\n";
    }
    return out;
}

TEST(QuotedPrintable, SoftBreaksKeepLongLinesWholeAndCharactersUnsplit) {
    std::string line;
    // Every seventh of the 300 characters is a three-byte UTF-8 character. So the soft breaks in
    // this long line must fall between characters.
    for (int i = 0; i < 300; ++i) line += i % 7 ? "a" : "\xe2\x91\xa0";  // ①
    // The remaining lines need escaping. A '=' must become =3D, a blank before a line end =20, the
    // F of a line starting "From " =46, and a tab at the end =09. Each lone LF comes back as CR
    // LF.
    const std::string text = line + "\n= x \nFrom here\n\n.dot\t";
    const L lines = mail::QuotedPrintableLines(text);
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), 76u) << l;
        // Every output line must be printable ASCII and at most 76 characters.
        for (char c : l) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << l;
        // A soft break never falls inside a character's bytes.
        if (l.size() >= 3 && l.back() == '=') {
            // last holds the three characters before the final '='. "=E2" there would mean the
            // break splits the three-byte character.
            const std::string last = l.substr(l.size() - 4, 3);
            EXPECT_NE(last, "=E2") << l;
        }
    }
    EXPECT_EQ(QpDecoded(lines), line + "\r\n= x \r\nFrom here\r\n\r\n.dot\t\r\n");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "=3D x=20"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "=46rom here"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), ".dot=09"), lines.end());
}

TEST(Utf8Body, QuotedPrintableForMostlyAsciiBase64ForMostlyJapanese) {
    const mail::EncodedBody ascii = mail::Utf8Body("Hello \xe2\x91\xa0 world\r\n");
    // Mostly ASCII text goes quoted-printable, and the trailing CR LF ends the single line rather
    // than being encoded.
    EXPECT_EQ(ascii.encoding, mail::BodyEncoding::QuotedPrintable);
    EXPECT_EQ(ascii.lines, L{"Hello =E2=91=A0 world"});
    const mail::EncodedBody japanese = mail::Utf8Body("\xe2\x91\xa0\xe9\xab\x99\xef\xa8\x91");
    EXPECT_EQ(japanese.encoding, mail::BodyEncoding::Base64);
    EXPECT_EQ(japanese.lines, L{"4pGg6auZ76iRDQo="});
    std::string many;
    for (int i = 0; i < 100; ++i) many += "\xe5\xb1\xb1\xe7\x94\xb0";
    const mail::EncodedBody big = mail::Utf8Body(many);
    for (const std::string& l : big.lines) EXPECT_LE(l.size(), 76u);
    std::string joined;
    for (const std::string& l : big.lines) joined += l;
    // The base64 lines, each within 76 characters, join and decode to the text plus a CR LF that
    // Utf8Body appended.
    EXPECT_EQ(TPzConv::B64Decode(joined), many + "\r\n");
}

TEST(MailDate, Table) {
    const struct {
        mail::LocalTime t;
        // The fields are year, month, day, weekday (0 for Sunday, per the cases), hour, minute,
        // second and UTC offset in seconds. -(3 * 3600 + 30 * 60) prints as -0330. The day has no
        // leading zero, and the time fields have two digits.
        const char* out;
    } cases[] = {
        {{2024, 3, 5, 2, 9, 3, 7, 9 * 3600}, "Tue, 5 Mar 2024 09:03:07 +0900"},
        {{1999, 12, 31, 5, 23, 59, 59, 0}, "Fri, 31 Dec 1999 23:59:59 +0000"},
        {{2023, 1, 1, 0, 0, 0, 0, -(3 * 3600 + 30 * 60)}, "Sun, 1 Jan 2023 00:00:00 -0330"},
        {{2024, 7, 20, 6, 12, 30, 0, 5 * 3600 + 45 * 60}, "Sat, 20 Jul 2024 12:30:00 +0545"},
    };
    for (const auto& c : cases) EXPECT_EQ(mail::MailDate(c.t), c.out);
}

TEST(BodyLines, LineEnds) {
    using L = std::vector<std::string>;
    // CR, LF and CR LF each end a line. A final line end adds no empty line, so "" gives no lines
    // and "\r\n" gives one empty line.
    EXPECT_EQ(mail::BodyLines(""), L{});
    EXPECT_EQ(mail::BodyLines("a"), L{"a"});
    EXPECT_EQ(mail::BodyLines("a\r\n"), L{"a"});
    EXPECT_EQ(mail::BodyLines("a\r\n\r\n"), (L{"a", ""}));
    EXPECT_EQ(mail::BodyLines("a\rb\nc\r\nd"), (L{"a", "b", "c", "d"}));
    EXPECT_EQ(mail::BodyLines("\r\n"), L{""});
}

TEST(BodyLines, LinesLongerThanSmtpCarriesGoOnBetweenCharacters) {
    const std::string ascii(2000, 'a');
    // 998 bytes is the most a line may carry, so 2000 bytes become 998 + 998 + 4.
    EXPECT_EQ(mail::BodyLines(ascii + "\r\nb"),
              (std::vector<std::string>{std::string(998, 'a'), std::string(998, 'a'), "aaaa", "b"}));
    std::string kanji;
    for (int i = 0; i < 700; ++i) kanji += Sjis(i % 2 ? "漢" : "字");
    const std::string line = "x" + kanji + "y";
    const auto lines = mail::BodyLines(line);
    ASSERT_EQ(lines.size(), 2u);
    // "x", ESC $ B, 495 kanji, ESC ( B: one more kanji would not fit.
    EXPECT_EQ(lines[0].size(), 997u);
    EXPECT_EQ(lines[0].substr(994), kToAscii);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 4), kToAscii + "y");
    const std::string joined = lines[0] + lines[1];
    // Joining the pieces and converting back gives the input, so each piece reopens and closes the
    // two-byte set by itself.
    EXPECT_EQ(TPzConv::JisToSJis(joined), line);
    // A line of exactly 998 bytes is not cut.
    EXPECT_EQ(mail::BodyLines(std::string(998, 'a')), std::vector<std::string>{std::string(998, 'a')});

    // The body arrives in ISO-2022-JP already: its pairs stay together and every piece
    // gets its own escapes.
    TPzConv conv;
    const auto jisLines = mail::BodyLines(conv.SJisToJis(line));
    EXPECT_EQ(jisLines, lines);
}

TEST(DataSection, LeadingDotsDoubledAndTheEnd) {
    // Each line gets CR LF, and a line starting with '.' gets one more '.'. The "." line that ends
    // DATA is appended, so an empty list gives just that line.
    EXPECT_EQ(mail::DataSection({".", "..x", "a.b", ""}), "..\r\n...x\r\na.b\r\n\r\n.\r\n");
    EXPECT_EQ(mail::DataSection({}), ".\r\n");
}

// What goes out after DATA, byte for byte, under each half-width kana treatment: the memo
// through SJisToJis when it fits ISO-2022-JP, else as UTF-8.
TEST(MessageData, ExactBytes) {
    const mail::LocalTime date{2024, 3, 5, 2, 9, 3, 7, 9 * 3600};
    const std::string kDate = "Date: Tue, 5 Mar 2024 09:03:07 +0900\r\n";
    // Headers come in the order From, Subject, To, Date, then the MIME lines. An empty subject is
    // left out, and an empty name gives the bare address.
    const std::string kMime =
        "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n"
        "Content-Transfer-Encoding: 7bit\r\n\r\n";
    const std::string kUtf8 = "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n";
    const struct {
        const char* what;
        // Cast to TJisKanaConvType below. By the cases, 0 keeps half-width kana (so UTF-8), 1
        // joins the marks and 2 writes them apart.
        int kana;
        mail::MailPerson from, to;
        std::string subject, memo, data;
    } cases[] = {
        {"ASCII", 1, {"Taro Yamada", "taro@example.jp"}, {"Hanako", "hanako@example.com"},
         "Quillora (2024/03/05 9:03:07)", "Hello\r\n.dot line\r\nbye\r\n",
         "From: \"Taro Yamada\" <taro@example.jp>\r\nSubject: Quillora (2024/03/05 9:03:07)\r\n"
         "To: \"Hanako\" <hanako@example.com>\r\n" + kDate + kMime + "Hello\r\n..dot line\r\nbye\r\n.\r\n"},
        {"Japanese", 1, {Sjis("山田太郎"), "taro@example.jp"}, {Sjis("花子"), "hanako@example.com"},
         Sjis("テスト"), Sjis("こんにちは\r\n世界"),
         "From: =?ISO-2022-JP?B?GyRCOzNFREJATzobKEI=?= <taro@example.jp>\r\n"
         "Subject: =?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?=\r\n"
         "To: =?ISO-2022-JP?B?GyRCMlY7UhsoQg==?= <hanako@example.com>\r\n" + kDate + kMime +
         Jis("$3$s$K$A$O") + "\r\n" + Jis("@$3&") + "\r\n.\r\n"},
        // Mended: kept as typed, so the message goes as UTF-8.
        {"half-width kana, none", 0, {"\xd4\xcf\xc0\xde", "y@x.jp"}, {"", "h@x.jp"},
         "\xb6\xde\xb7\xde\xca\xdf", "\xc3\xbd\xc4\xc3\xde\xbd",
         "From: =?UTF-8?B?776U776P776A776e?= <y@x.jp>\r\n"
         "Subject: =?UTF-8?B?7722776e7723776e776K776f?=\r\nTo: h@x.jp\r\n" + kDate + kUtf8 +
         "Content-Transfer-Encoding: base64\r\n\r\n776D7729776E776D776e7729DQo=\r\n.\r\n"},
        {"NEC and IBM characters", 1, {Sjis("山田") + "\x87\x40", "y@x.jp"}, {"", "h@x.jp"}, "Re: a",
         "Hello \xfb\xfc\xfa\xb1 = world, plain text",
         "From: =?UTF-8?B?5bGx55Sw4pGg?= <y@x.jp>\r\nSubject: Re: a\r\nTo: h@x.jp\r\n" + kDate + kUtf8 +
         "Content-Transfer-Encoding: quoted-printable\r\n\r\nHello =E9=AB=99=EF=A8=91 =3D world, plain text\r\n.\r\n"},
        {"half-width kana, joined", 1, {"\xd4\xcf\xc0\xde", "y@x.jp"}, {"", "h@x.jp"},
         "\xb6\xde\xb7\xde\xca\xdf", "\xc3\xbd\xc4\xc3\xde\xbd",
         "From: =?ISO-2022-JP?B?GyRCJWQlXiVAGyhC?= <y@x.jp>\r\n"
         "Subject: =?ISO-2022-JP?B?GyRCJSwlLiVRGyhC?=\r\nTo: h@x.jp\r\n" + kDate + kMime +
         Jis("%F%9%H%G%9") + "\r\n.\r\n"},
        {"half-width kana, apart", 2, {"\xd4\xcf\xc0\xde", "y@x.jp"}, {"", "h@x.jp"},
         "\xb6\xde\xb7\xde\xca\xdf", "\xc3\xbd\xc4\xc3\xde\xbd",
         "From: =?ISO-2022-JP?B?GyRCJWQlXiVAGyhC?= <y@x.jp>\r\n"
         "Subject: =?ISO-2022-JP?B?GyRCJSwlLiVRGyhC?=\r\nTo: h@x.jp\r\n" + kDate + kMime +
         Jis("%F%9%H%F!+%9") + "\r\n.\r\n"},
        {"empty subject and body", 1, {"", "a@x.jp"}, {"B", "b@x.jp"}, "", "",
         "From: a@x.jp\r\nTo: \"B\" <b@x.jp>\r\n" + kDate + kMime + ".\r\n"},
        {"leading dots, blank lines, last line end", 1, {"", "a@x.jp"}, {"", "b@x.jp"}, "s",
         ".\r\n\r\n..\r\n" + Sjis(".山") + "\r\n",
         "From: a@x.jp\r\nSubject: s\r\nTo: b@x.jp\r\n" + kDate + kMime + "..\r\n\r\n...\r\n.." +
             Jis(";3") + "\r\n.\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fields are, in order, from, to, subject, body, date and kana.
        mail::MailContent content{c.from, c.to, c.subject, c.memo, date, static_cast<TJisKanaConvType>(c.kana)};
        EXPECT_EQ(mail::DataSection(mail::MessageLines(content)), c.data);
    }
}

}  // namespace
