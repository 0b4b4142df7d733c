// Paths in the settings file: Shift_JIS in the file, UTF-8 on disk, UTF-8 from earlier
// versions still read as they were meant.
#include "settings/logic/IniPaths.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// 買い物.txt in Shift_JIS and in UTF-8, spelled out byte by byte.
const std::string kKaimonoSjis = "\x94\x83\x82\xA2\x95\xA8.txt";
const std::string kKaimonoUtf8 = "\xE8\xB2\xB7\xE3\x81\x84\xE7\x89\xA9.txt";
// こんにちは.txt in UTF-8: its bytes also read as valid Shift_JIS, the mojibake
// 縺薙ｓ縺ｫ縺｡縺ｯ.txt, whose UTF-8 spelling follows.
const std::string kHelloUtf8 = "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF.txt";
const std::string kHelloAsSjisUtf8 =
    "\xE7\xB8\xBA\xE8\x96\x99\xEF\xBD\x93\xE7\xB8\xBA\xEF\xBD\xAB\xE7\xB8\xBA\xEF\xBD\xA1"
    "\xE7\xB8\xBA\xEF\xBD\xAF.txt";
// 😀メモ.txt: Shift_JIS has no emoji.
const std::string kEmojiUtf8 = "\xF0\x9F\x98\x80\xE3\x83\xA1\xE3\x83\xA2.txt";

struct ReadCase {
    const char* name;
    std::string stored;
    std::string prefix;
    std::set<std::string> existing;  // UTF-8 paths that exist
    std::string expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class IniPathRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniPathRead, GivesTheFileSystemPath) {
    const ReadCase& c = GetParam();
    const auto exists = [&c](const std::string& p) { return c.existing.count(p) > 0; };
    EXPECT_EQ(PathFromIni(c.stored, c.prefix, exists), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, IniPathRead,
    testing::Values(
        ReadCase{"ascii", "/home/u/memo.txt", "", {}, "/home/u/memo.txt"},
        ReadCase{"shift_jis", "/home/u/" + kKaimonoSjis, "", {}, "/home/u/" + kKaimonoUtf8},
        ReadCase{"shift_jis_name_in_folder", kKaimonoSjis, "/home/u/", {}, kKaimonoUtf8},
        ReadCase{"utf8_from_earlier_version", "/home/u/" + kKaimonoUtf8, "", {}, "/home/u/" + kKaimonoUtf8},
        ReadCase{"utf8_emoji_from_earlier_version", "/m/" + kEmojiUtf8, "", {}, "/m/" + kEmojiUtf8},
        ReadCase{"both_readings_none_exists", kHelloUtf8, "/m/", {}, kHelloUtf8},
        ReadCase{"both_readings_both_exist", kHelloUtf8, "/m/", {"/m/" + kHelloUtf8, "/m/" + kHelloAsSjisUtf8},
                 kHelloUtf8},
        ReadCase{"both_readings_utf8_exists", kHelloUtf8, "/m/", {"/m/" + kHelloUtf8}, kHelloUtf8},
        ReadCase{"both_readings_only_shift_jis_exists", kHelloUtf8, "/m/", {"/m/" + kHelloAsSjisUtf8},
                 kHelloAsSjisUtf8},
        ReadCase{"neither_reading", "/m/\xFF\xFE.txt", "", {}, "/m/\xFF\xFE.txt"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    std::string path;    // UTF-8
    std::string stored;  // what the file holds
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class IniPathWrite : public testing::TestWithParam<WriteCase> {};

// Written, then read back with no file on disk to settle anything: the same path.
TEST_P(IniPathWrite, StoresShiftJisWhereItCanAndReadsBackTheSamePath) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(PathForIni(c.path), c.stored);
    EXPECT_EQ(PathFromIni(PathForIni(c.path), "", nullptr), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Values, IniPathWrite,
    testing::Values(WriteCase{"ascii", "/home/u/memo.txt", "/home/u/memo.txt"},
                    WriteCase{"japanese", "/home/u/" + kKaimonoUtf8, "/home/u/" + kKaimonoSjis},
                    WriteCase{"folder_with_separator", "/home/\xE5\xA4\xAA\xE9\x83\x8E/",
                              "/home/\x91\xBE\x98\x59/"},
                    // Shift_JIS lacks a character: kept in UTF-8, not lost.
                    WriteCase{"emoji", "/m/" + kEmojiUtf8, "/m/" + kEmojiUtf8},
                    // Its Shift_JIS form would be well-formed UTF-8 and read as such.
                    WriteCase{"shift_jis_form_looks_like_utf8", "/m/" + kHelloAsSjisUtf8,
                              "/m/" + kHelloAsSjisUtf8},
                    WriteCase{"not_utf8", "/m/\xFF.txt", "/m/\xFF.txt"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

}  // namespace
