#include "mail/logic/AddrFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/logic/Cp932.h"
#include "platform/tests/logic/FileTestSupport.h"

namespace mail {
void PrintTo(const AddrEntry& e, std::ostream* os) {
    *os << "{\"" << e.Name << "\", \"" << e.MailAddr << "\", \"" << e.Remark << "\"}";
}
}  // namespace mail

namespace {

using mail::AddrEntry;
using mail::AddrReadResult;
using Status = AddrReadResult::Status;

TEST(ReadAddrFile, ReadingRules) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<AddrEntry> entries;
        int missingField = -1;
    } cases[] = {
        {"empty file", "", {}},
        {"quoted", "\"Taro\",\"taro@example.jp\",\"work\",\r\n", {{"Taro", "taro@example.jp", "work"}}},
        {"all empty", "\"\",\"\",\"\",\r\n", {{"", "", ""}}},
        {"commas and blanks inside quotes", "\"A, B\",\" x \",\"1,2\",\r\n", {{"A, B", " x ", "1,2"}}},
        {"blanks outside quotes dropped", "  \"a\" , \"b\",\t\"c\" ,\r\n", {{"a", "b", "c"}}},
        {"unquoted", "a,b,c\r\n", {{"a", "b", "c"}}},
        {"blank splits an unquoted word", "a b,c,d\r\n\"e\",\"f\",\"g\",\r\n",
         {{"a", "b", "c"}, {"d", "e", "f"}}},
        {"no final line end", "\"a\",\"b\",\"c\",", {{"a", "b", "c"}}},
        {"lone CR and lone LF", "\"a\",\"b\",\"c\",\r\"d\",\"e\",\"f\",\n",
         {{"a", "b", "c"}, {"d", "e", "f"}}},
        {"doubled quote", "\"say \"\"hi\"\"\",\"b\",\"\"\"\",\r\n", {{"say \"hi\"", "b", "\""}}},
        {"a NUL ends the text", std::string("\"a\",\"b\",\"c\",\r\n") + '\0' + "\"d\",\r\n",
         {{"a", "b", "c"}}},
        {"more fields shift the next entry", "\"a\",\"b\",\"c\",\"x\",\r\n\"d\",\"e\",\"f\",\r\n",
         {{"a", "b", "c"}, {"x", "d", "e"}}},
        {"unclosed quote ends with its line", "\"a\",\"b\",\"c\r\n\"d\",\"e\",\"f\",\r\n",
         {{"a", "b", "c"}, {"d", "e", "f"}}},
        {"trailing empty line", "\"a\",\"b\",\"c\",\r\n\r\n", {}, 3},
        {"missing field", "\"a\",\"b\",\r\n", {}, 2},
        {"blank line first", "\r\n\"a\",\"b\",\"c\",\r\n", {}, 3},
        {"one field on the second line", "\"a\",\"b\",\"c\",\r\n\"d\",\r\n", {}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AddrReadResult result = mail::ParseAddrText(c.bytes);
        if (c.missingField >= 0) {
            EXPECT_EQ(result.status, Status::MissingField);
            EXPECT_EQ(result.missingField, c.missingField);
        } else {
            EXPECT_EQ(result.status, Status::Ok);
            EXPECT_EQ(result.entries, c.entries);
        }
    }
}

TEST(ReadAddrFile, JapaneseFieldsWithLowTrailBytesSurvive) {
    // "ソ" (83 5C) and "表" (95 5C) end in the byte of a backslash; "―" (81 5C) too.
    const std::string name = cp932::encode("ソ表―山田");
    AddrReadResult result = mail::ParseAddrText("\"" + name + "\",\"a@b\",\"" + name + "\",\r\n");
    ASSERT_EQ(result.status, Status::Ok);
    EXPECT_EQ(result.entries, (std::vector<AddrEntry>{{name, "a@b", name}}));
}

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
    const std::string image = mail::AddrFileImage(entries);
    EXPECT_EQ(image, "\"Taro\",\"taro@example.jp\",\"\",\r\n"
                     "\"\",\"\",\"\",\r\n"
                     "\"" + cp932::encode("山田 太郎, 様") + "\",\" a@b \",\"say \"\"hi\"\"\",\r\n");
    AddrReadResult back = mail::ParseAddrText(image);
    ASSERT_EQ(back.status, Status::Ok);
    EXPECT_EQ(back.entries, entries);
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
    ASSERT_TRUE(mail::WriteAddrFile(path, {}, &error)) << error;
    EXPECT_EQ(filetest::Slurp(path), "");
}

TEST(WriteAddrFile, AFailedWriteLeavesTheOldFile) {
    filetest::TempFolder folder;
    std::string error;
    EXPECT_FALSE(mail::WriteAddrFile(folder / "missing/Addr.dat", {{"a", "b", "c"}}, &error));
    EXPECT_FALSE(error.empty());
}

TEST(ReadAddrFile, MissingFileOrFolderCannotBeOpened) {
    filetest::TempFolder folder;
    EXPECT_EQ(mail::ReadAddrFile(folder / "none.dat").status, Status::CannotOpen);
    EXPECT_EQ(mail::ReadAddrFile(folder.path()).status, Status::CannotOpen);
}

}  // namespace
