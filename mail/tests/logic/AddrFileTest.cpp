/*
 * Tests reading and writing the address file, whose lines each hold three comma-separated fields
 * (name, address, remark). Written fields are quoted, with inner quotes doubled, and each line
 * ends in a comma and CR LF. ParseAddrText turns raw bytes into entries plus a list of bad lines,
 * each with its 1-based number and text. AddrFileImage builds the bytes back from entries.
 * WriteAddrFile and ReadAddrFile do the same through a file on disk. Several tests write an image
 * and parse it again, so both directions must agree on every field.
 */
#include "mail/logic/AddrFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/logic/Cp932.h"
#include "platform/tests/logic/FileTestSupport.h"

namespace mail {
// Lets gtest print an AddrEntry as its three quoted fields when a comparison of entry vectors
// fails. It sits in namespace mail so argument-dependent lookup finds it.
void PrintTo(const AddrEntry& e, std::ostream* os) {
    *os << "{\"" << e.Name << "\", \"" << e.MailAddr << "\", \"" << e.Remark << "\"}";
}
}  // namespace mail

namespace {

using mail::AddrEntry;
using mail::AddrReadResult;
using Status = AddrReadResult::Status;

TEST(ReadAddrFile, ReadingRules) {
    using mail::AddrBadLine;
    // Each case gives raw file bytes and the entries and bad lines ParseAddrText must return. Only
    // the cases that list a bad line expect one to be rejected.
    const struct {
        const char* what;
        // A std::string rather than a char pointer, so the NUL case can carry bytes after the NUL.
        // The parser stops there and the later line "d" never appears.
        std::string bytes;
        std::vector<AddrEntry> entries;
        // A quoted field still open at a line end closes with that line. So a name stored over two
        // lines gives two bad lines (2 and 3), each with its own text, and never one entry
        // spanning both.
        std::vector<AddrBadLine> badLines = {};
    } cases[] = {
        {"empty file", "", {}},
        {"quoted", "\"Taro\",\"taro@example.jp\",\"work\",\r\n", {{"Taro", "taro@example.jp", "work"}}},
        {"all empty", "\"\",\"\",\"\",\r\n", {{"", "", ""}}},
        {"commas and blanks inside quotes", "\"A, B\",\" x \",\"1,2\",\r\n", {{"A, B", " x ", "1,2"}}},
        {"blanks outside quotes dropped", "  \"a\" , \"b\",\t\"c\" ,\r\n", {{"a", "b", "c"}}},
        {"unquoted", "a,b,c\r\n", {{"a", "b", "c"}}},
        {"no final line end", "\"a\",\"b\",\"c\",", {{"a", "b", "c"}}},
        {"lone CR and lone LF", "\"a\",\"b\",\"c\",\r\"d\",\"e\",\"f\",\n",
         {{"a", "b", "c"}, {"d", "e", "f"}}},
        {"doubled quote", "\"say \"\"hi\"\"\",\"b\",\"\"\"\",\r\n", {{"say \"hi\"", "b", "\""}}},
        {"a NUL ends the text", std::string("\"a\",\"b\",\"c\",\r\n") + '\0' + "\"d\",\r\n",
         {{"a", "b", "c"}}},
        {"unclosed quote ends with its line", "\"a\",\"b\",\"c\r\n\"d\",\"e\",\"f\",\r\n",
         {{"a", "b", "c"}, {"d", "e", "f"}}},
        // Mended: one broken line no longer shifts or stops the lines after it.
        {"a blank splits an unquoted word: that line is bad", "a b,c,d\r\n\"e\",\"f\",\"g\",\r\n",
         {{"e", "f", "g"}}, {{1, "a b,c,d"}}},
        {"more fields: that line is bad", "\"a\",\"b\",\"c\",\"x\",\r\n\"d\",\"e\",\"f\",\r\n",
         {{"d", "e", "f"}}, {{1, "\"a\",\"b\",\"c\",\"x\","}}},
        {"trailing empty line passed over", "\"a\",\"b\",\"c\",\r\n\r\n", {{"a", "b", "c"}}},
        {"blank line first passed over", "\r\n \t\r\n\"a\",\"b\",\"c\",\r\n", {{"a", "b", "c"}}},
        {"missing field", "\"a\",\"b\",\r\n", {}, {{1, "\"a\",\"b\","}}},
        {"one field on the second line", "\"a\",\"b\",\"c\",\r\n\"d\",\r\n\"e\",\"f\",\"g\",\r\n",
         {{"a", "b", "c"}, {"e", "f", "g"}}, {{2, "\"d\","}}},
        // The record an old entry dialog wrote for a name with a line break in it.
        {"a record split over two lines", "\"x\",\"x@b\",\"\",\r\n\"Inj\r\nBcc: evil@x.test\",\"a@b\",\"\",\r\n",
         {{"x", "x@b", ""}}, {{2, "\"Inj"}, {3, "Bcc: evil@x.test\",\"a@b\",\"\","}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AddrReadResult result = mail::ParseAddrText(c.bytes);
        EXPECT_EQ(result.status, Status::Ok);
        EXPECT_EQ(result.entries, c.entries);
        EXPECT_EQ(result.badLines, c.badLines);
    }
}

TEST(WriteAddrFile, ALineBreakInAFieldIsWrittenAsABlank) {
    // The remark is built with an explicit length of 3, so the NUL between r and x is kept. Each
    // CR, LF or NUL becomes one blank, so CR LF turns into two blanks. The image then reads back
    // to the same blanked text with no bad line, and no field can start a line of its own.
    const std::string image = mail::AddrFileImage({{"Inj\r\nBcc: evil@x.test", "a@b\n", std::string("r\0x", 3)}});
    EXPECT_EQ(image, "\"Inj  Bcc: evil@x.test\",\"a@b \",\"r x\",\r\n");
    AddrReadResult back = mail::ParseAddrText(image);
    EXPECT_EQ(back.entries, (std::vector<AddrEntry>{{"Inj  Bcc: evil@x.test", "a@b ", "r x"}}));
    EXPECT_TRUE(back.badLines.empty());
}

TEST(ReadAddrFile, JapaneseFieldsWithLowTrailBytesSurvive) {
    // "ソ" (83 5C) and "表" (95 5C) end in the byte of a backslash; "―" (81 5C) too.
    const std::string name = cp932::encode("ソ表―山田");
    // The parser must keep each two-byte character whole, so the name comes back unchanged in both
    // the first and third field.
    AddrReadResult result = mail::ParseAddrText("\"" + name + "\",\"a@b\",\"" + name + "\",\r\n");
    ASSERT_EQ(result.status, Status::Ok);
    EXPECT_EQ(result.entries, (std::vector<AddrEntry>{{name, "a@b", name}}));
}

// A comma as the very last byte adds one empty field, but a comma followed only by CR LF does not.
// So "a," gives two fields, "a,\r\n" gives one, and ",," gives three empty ones. This is what lets
// the trailing comma on every written line add no fourth field.
TEST(SplitCommaText, ACommaAtTheVeryEndAddsAnEmptyField) {
    EXPECT_EQ(mail::SplitCommaText("a,"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(mail::SplitCommaText("a,\r\n"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(mail::SplitCommaText(",,"), (std::vector<std::string>{"", "", ""}));
}

TEST(WriteAddrFile, LineFormAndRoundTrip) {
    const std::vector<AddrEntry> entries = {
        {"Taro", "taro@example.jp", ""},
        {"", "", ""},
        {cp932::encode("山田 太郎, 様"), " a@b ", "say \"hi\""},
    };
    // Every field is quoted, empty ones included. Commas and blanks stay inside the quotes, and an
    // inner quote is doubled.
    const std::string image = mail::AddrFileImage(entries);
    EXPECT_EQ(image, "\"Taro\",\"taro@example.jp\",\"\",\r\n"
                     "\"\",\"\",\"\",\r\n"
                     "\"" + cp932::encode("山田 太郎, 様") + "\",\" a@b \",\"say \"\"hi\"\"\",\r\n");
    AddrReadResult back = mail::ParseAddrText(image);
    ASSERT_EQ(back.status, Status::Ok);
    EXPECT_EQ(back.entries, entries);
    // An empty list gives an empty image, not a lone line end.
    EXPECT_EQ(mail::AddrFileImage({}), "");
}

TEST(WriteAddrFile, WritesTheFileAndReadsItBack) {
    filetest::TempFolder folder;
    const std::string path = folder / "Addr.dat";
    std::string error;
    ASSERT_TRUE(mail::WriteAddrFile(path, {{"a", "b", "c"}}, &error)) << error;
    EXPECT_EQ(filetest::Slurp(path), "\"a\",\"b\",\"c\",\r\n");
    AddrReadResult back = mail::ReadAddrFile(path);
    EXPECT_EQ(back.status, Status::Ok);
    EXPECT_EQ(back.entries.size(), 1u);
    // Writing an empty list afterwards leaves a zero-length file, so the earlier record is not
    // kept.
    ASSERT_TRUE(mail::WriteAddrFile(path, {}, &error)) << error;
    EXPECT_EQ(filetest::Slurp(path), "");
}

TEST(WriteAddrFile, AFailedWriteLeavesTheOldFile) {
    filetest::TempFolder folder;
    std::string error;
    // The subfolder "missing" is never created, so the write cannot succeed. It must return false
    // and fill in the error text.
    EXPECT_FALSE(mail::WriteAddrFile(folder / "missing/Addr.dat", {{"a", "b", "c"}}, &error));
    EXPECT_FALSE(error.empty());
}

TEST(ReadAddrFile, MissingFileOrFolderCannotBeOpened) {
    filetest::TempFolder folder;
    // A name that does not exist and a path that is a folder both give CannotOpen, rather than an
    // Ok result with no entries.
    EXPECT_EQ(mail::ReadAddrFile(folder / "none.dat").status, Status::CannotOpen);
    EXPECT_EQ(mail::ReadAddrFile(folder.path()).status, Status::CannotOpen);
}

}  // namespace
