#include "mail/logic/MailMessage.h"

#include <gtest/gtest.h>

#include "codeconv/logic/PzConv.h"
#include "mail/logic/JisText.h"
#include "platform/logic/Cp932.h"

namespace {

std::string Sjis(const char* utf8) { return cp932::encode(utf8); }

const std::string kToJis = "\x1b$B";
const std::string kToAscii = "\x1b(B";
std::string Jis(const std::string& pairs) { return kToJis + pairs + kToAscii; }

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

TEST(EncodeHeaderText, Table) {
    const struct {
        const char* what;
        std::string in;
        bool isName;
        std::string out;
    } cases[] = {
        {"ASCII copied", "Quillora (2024/03/05 9:03:07)", false, "Quillora (2024/03/05 9:03:07)"},
        {"Japanese", Sjis("テスト"), false, "=?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?="},
        {"blanks around a piece copied", Sjis("Re: テスト abc"), false,
         "Re: =?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?= abc"},
        {"adjacent words one piece", Sjis("ガギ パ"), false,
         "=?ISO-2022-JP?B?GyRCJSwlLhsoQiAbJEIlURsoQg==?="},
        {"half-width kana widened", "\xb6\xde\xb7\xde\xca\xdf", false,
         "=?ISO-2022-JP?B?GyRCJSwlLiVRGyhC?="},
        {"comma in a subject copied", Sjis("a,b テスト"), false,
         "a,b =?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?="},
        {"comma in a name encoded", Sjis("a,b テスト"), true,
         "=?ISO-2022-JP?B?YSxiIBskQiVGJTklSBsoQg==?="},
        {"control byte encoded", "a\x01" "b c", false, "=?ISO-2022-JP?B?YQFi?= c"},
        {"line breaks become blanks", "a\r\nb", false, "a  b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mail::EncodeHeaderText(c.in, c.isName), c.out);
    }
}

// Every word a strict reader can decode alone: at most 75 characters, Base64 of a whole
// ISO-2022-JP string that ends in the one-byte set.
TEST(EncodeHeaderText, LongTextSplitsBetweenCharactersOnly) {
    const std::string text = Sjis("日本語の件名はとても長くなることがあり、そのときは複数の符号化語に分かれますがa文字は決して切れません");
    const std::string encoded = mail::EncodeHeaderText(text, false);
    std::string jis;
    std::size_t start = 0, words = 0;
    while (start < encoded.size()) {
        std::size_t end = encoded.find("\r\n\t", start);
        const std::string word = encoded.substr(start, end == std::string::npos ? end : end - start);
        ++words;
        EXPECT_LE(word.size(), 75u);
        ASSERT_EQ(word.rfind("=?ISO-2022-JP?B?", 0), 0u) << word;
        ASSERT_EQ(word.substr(word.size() - 2), "?=");
        const std::string bytes = TPzConv::B64Decode(word.substr(16, word.size() - 18));
        if (bytes.find('\x1b') != std::string::npos) {
            EXPECT_EQ(bytes.substr(bytes.size() - 3), kToAscii) << word;
        }
        EXPECT_EQ(TPzConv::B64Encode(bytes), word.substr(16, word.size() - 18));
        jis += bytes;
        start = end == std::string::npos ? encoded.size() : end + 3;
    }
    EXPECT_GE(words, 3u);
    EXPECT_EQ(TPzConv::JisToSJis(jis), text);
}

TEST(AddressValue, Table) {
    const struct {
        const char* what;
        mail::MailPerson person;
        std::string out;
    } cases[] = {
        {"no name", {"", "a@example.jp"}, "a@example.jp"},
        {"blank name", {" \t", "a@example.jp"}, "a@example.jp"},
        {"ASCII quoted", {"Taro Yamada", "t@x.jp"}, "\"Taro Yamada\" <t@x.jp>"},
        {"trimmed", {"  Taro\t", "t@x.jp"}, "\"Taro\" <t@x.jp>"},
        {"specials stay inside the quotes", {"Yamada, Taro <boss> @home", "t@x.jp"},
         "\"Yamada, Taro <boss> @home\" <t@x.jp>"},
        {"quote and backslash escaped", {"say \"hi\" \\o/", "t@x.jp"}, "\"say \\\"hi\\\" \\\\o/\" <t@x.jp>"},
        {"Japanese encoded", {Sjis("花子"), "h@x.jp"}, "=?ISO-2022-JP?B?GyRCMlY7UhsoQg==?= <h@x.jp>"},
        {"Japanese with a comma, one word", {Sjis("山田,太郎"), "y@x.jp"},
         "=?ISO-2022-JP?B?GyRCOzNFRBsoQiwbJEJCQE86GyhC?= <y@x.jp>"},
        {"no line break survives", {"A\r\nB", "a@b\r\n"}, "\"A  B\" <a@b  >"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mail::AddressValue(c.person), c.out);
    }
}

TEST(HeaderLines, FoldsAt78) {
    const std::string words = "one two three four five six seven eight nine ten eleven twelve thirteen";
    EXPECT_EQ(mail::HeaderLines("Subject", words),
              (std::vector<std::string>{
                  "Subject: one two three four five six seven eight nine ten eleven twelve",
                  " thirteen"}));
    // Right at the limit nothing breaks.
    const std::string exact(78 - 9, 'x');
    EXPECT_EQ(mail::HeaderLines("Subject", exact), (std::vector<std::string>{"Subject: " + exact}));
    // A comma is a break too; a blank after the break point goes.
    const std::string list = std::string(60, 'a') + "," + std::string(30, 'b');
    EXPECT_EQ(mail::HeaderLines("To", list),
              (std::vector<std::string>{"To: " + std::string(60, 'a') + ",", " " + std::string(30, 'b')}));
}

TEST(HeaderLines, NeverInsideQuotesAndNeverEmpty) {
    const std::string name = "\"" + std::string(40, 'n') + " " + std::string(40, 'm') + "\" <a@b.jp>";
    const auto lines = mail::HeaderLines("From", name);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "From:", " \"" + std::string(40, 'n') + " " + std::string(40, 'm') + "\"",
                         " <a@b.jp>"}));
    // A word too long for any line breaks at the first chance after it.
    const std::string word(100, 'w');
    EXPECT_EQ(mail::HeaderLines("Subject", word + " x"),
              (std::vector<std::string>{"Subject:", " " + word, " x"}));
    for (const auto& line : mail::HeaderLines("Subject", word))
        EXPECT_FALSE(line.empty());
}

TEST(HeaderLines, AnEncodedWordTooLongForTheFirstLineMovesDown) {
    const std::string subject = mail::EncodeHeaderText(Sjis("メールの件名がかなり長い場合の折り返し"), false);
    const auto lines = mail::HeaderLines("Subject", subject);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Subject:");
    EXPECT_EQ(lines[1].rfind(" =?ISO-2022-JP?B?", 0), 0u);
    EXPECT_EQ(lines[2].rfind("\t=?ISO-2022-JP?B?", 0), 0u);
    for (const auto& line : lines) EXPECT_LE(line.size(), 78u) << line;
}

TEST(MailDate, Table) {
    const struct {
        mail::LocalTime t;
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
    EXPECT_EQ(mail::BodyLines(""), L{});
    EXPECT_EQ(mail::BodyLines("a"), L{"a"});
    EXPECT_EQ(mail::BodyLines("a\r\n"), L{"a"});
    EXPECT_EQ(mail::BodyLines("a\r\n\r\n"), (L{"a", ""}));
    EXPECT_EQ(mail::BodyLines("a\rb\nc\r\nd"), (L{"a", "b", "c", "d"}));
    EXPECT_EQ(mail::BodyLines("\r\n"), L{""});
}

TEST(BodyLines, LinesLongerThanSmtpCarriesGoOnBetweenCharacters) {
    const std::string ascii(2000, 'a');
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
    EXPECT_EQ(TPzConv::JisToSJis(joined), line);
    EXPECT_EQ(mail::BodyLines(std::string(998, 'a')), std::vector<std::string>{std::string(998, 'a')});

    // The body arrives in ISO-2022-JP already: its pairs stay together and every piece
    // gets its own escapes.
    TPzConv conv;
    const auto jisLines = mail::BodyLines(conv.SJisToJis(line));
    EXPECT_EQ(jisLines, lines);
}

TEST(DataSection, LeadingDotsDoubledAndTheEnd) {
    EXPECT_EQ(mail::DataSection({".", "..x", "a.b", ""}), "..\r\n...x\r\na.b\r\n\r\n.\r\n");
    EXPECT_EQ(mail::DataSection({}), ".\r\n");
}

// What goes out after DATA, byte for byte, for the memo through SJisToJis under each
// half-width kana treatment.
TEST(MessageData, ExactBytes) {
    const mail::LocalTime date{2024, 3, 5, 2, 9, 3, 7, 9 * 3600};
    const std::string kDate = "Date: Tue, 5 Mar 2024 09:03:07 +0900\r\n";
    const std::string kMime =
        "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n"
        "Content-Transfer-Encoding: 7bit\r\n\r\n";
    const struct {
        const char* what;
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
        {"half-width kana, none", 0, {"\xd4\xcf\xc0\xde", "y@x.jp"}, {"", "h@x.jp"},
         "\xb6\xde\xb7\xde\xca\xdf", "\xc3\xbd\xc4\xc3\xde\xbd",
         "From: =?ISO-2022-JP?B?GyRCJWQlXiVAGyhC?= <y@x.jp>\r\n"
         "Subject: =?ISO-2022-JP?B?GyRCJSwlLiVRGyhC?=\r\nTo: h@x.jp\r\n" + kDate + kMime +
         Jis("%F%9%H%G%9") + "\r\n.\r\n"},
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
        TPzConv conv;
        conv.JisKanaConvType = static_cast<TJisKanaConvType>(c.kana);
        mail::MailContent content{c.from, c.to, c.subject, conv.SJisToJis(c.memo), date};
        EXPECT_EQ(mail::DataSection(mail::MessageLines(content)), c.data);
    }
}

}  // namespace
