// Finding a memo's backups by their names, in the memo's folder and among the recovery
// copies put aside, newest first; and reading one.
#include "app/logic/BackupList.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/logic/RecoveryFile.h"
#include "platform/tests/logic/FileTestSupport.h"

namespace {

// Expected outcome for one name. A generation of -1 and a default time are what the call must
// leave when it has nothing to set.
struct NameCase {
    const char* memo;
    const char* name;
    std::optional<BackupKind> kind;
    int generation = -1;
    LocalTime written{};
};

class BackupNamesFound : public ::testing::TestWithParam<NameCase> {};

TEST_P(BackupNamesFound, ByTheMemosNameAndExtension) {
    const NameCase& c = GetParam();
    int generation = -1;
    LocalTime written;
    // BackupKindOfName returns the kind and writes the generation and the written time through the
    // pointers. The outputs start at -1 and a default time, so outputs left untouched are checked
    // too.
    EXPECT_EQ(BackupKindOfName(c.memo, c.name, &generation, &written), c.kind);
    EXPECT_EQ(generation, c.generation);
    EXPECT_EQ(written, c.written);
}

const LocalTime k0905{2004, 12, 27, 9, 5, 0};

// A date name is twelve digits forming a real date, with the hour below 24 and the minute below
// 60, followed by the memo's last extension. A .bak name is the memo with or without its last
// extension, plus .bak. A generation is the base plus .b and two digits from 00 to 98, and the
// memo's own name never counts. For archive.tar.gz the base is archive.tar, so archive.b01 does
// not count.
INSTANTIATE_TEST_SUITE_P(
    Names, BackupNamesFound,
    ::testing::Values(
        NameCase{"/m/output.txt", "200412270905.txt", BackupKind::DateAndTime, -1, k0905},
        NameCase{"/m/output.txt", "200402290000.txt", BackupKind::DateAndTime, -1, {2004, 2, 29, 0, 0, 0}},
        NameCase{"/m/output.txt", "200502290000.txt", std::nullopt},  // no 29 February
        NameCase{"/m/output.txt", "200413270905.txt", std::nullopt},
        NameCase{"/m/output.txt", "200412272405.txt", std::nullopt},
        NameCase{"/m/output.txt", "200412270960.txt", std::nullopt},
        NameCase{"/m/output.txt", "20041227090.txt", std::nullopt},
        NameCase{"/m/output.txt", "200412270905.gz", std::nullopt},  // another memo's extension
        NameCase{"/m/output.txt", "200412270905", std::nullopt},
        NameCase{"/m/output.txt", "output.bak", BackupKind::Bak},
        NameCase{"/m/output.txt", "output.txt.bak", BackupKind::Bak},
        NameCase{"/m/output.txt", "notes.bak", std::nullopt},
        NameCase{"/m/output.txt", "output.b00", BackupKind::Generation, 0},
        NameCase{"/m/output.txt", "output.b98", BackupKind::Generation, 98},
        NameCase{"/m/output.txt", "output.b99", std::nullopt},
        NameCase{"/m/output.txt", "output.b7", std::nullopt},
        NameCase{"/m/output.txt", "output.bxx", std::nullopt},
        NameCase{"/m/output.txt", "output.txt", std::nullopt},
        NameCase{"/m/notes", "200412270905", BackupKind::DateAndTime, -1, k0905},
        NameCase{"/m/notes", "notes.bak", BackupKind::Bak},
        NameCase{"/m/notes", "notes.b03", BackupKind::Generation, 3},
        NameCase{"/m/archive.tar.gz", "200412270905.gz", BackupKind::DateAndTime, -1, k0905},
        NameCase{"/m/archive.tar.gz", "archive.tar.bak", BackupKind::Bak},
        NameCase{"/m/archive.tar.gz", "archive.tar.gz.bak", BackupKind::Bak},
        NameCase{"/m/archive.tar.gz", "archive.tar.b01", BackupKind::Generation, 1},
        NameCase{"/m/archive.tar.gz", "archive.b01", std::nullopt}));

// Declined copies are named by recovery::AsideNameFor from the memo and a stamp, and the stamp
// comes back as the written time. Another memo's aside name, or the live recovery file name, gives
// no kind.
TEST(DeclinedNames, CarryThisMemosHashAndTheSecond) {
    const std::string memo = "/m/output.txt";
    const recovery::Stamp stamp{2024, 3, 5, 7, 8, 9};
    LocalTime written;
    EXPECT_EQ(DeclinedKindOfName(memo, recovery::AsideNameFor(memo, stamp, 1), &written), BackupKind::Declined);
    EXPECT_EQ(written, (LocalTime{2024, 3, 5, 7, 8, 9}));
    EXPECT_EQ(DeclinedKindOfName(memo, recovery::AsideNameFor(memo, stamp, 3)), BackupKind::Declined);
    EXPECT_EQ(DeclinedKindOfName(memo, recovery::AsideNameFor("/m/other.txt", stamp, 1)), std::nullopt);
    EXPECT_EQ(DeclinedKindOfName(memo, recovery::FileNameFor(memo)), std::nullopt);  // the live copy
    // Keeps the first 65 characters of a real aside name and appends tails that each break one
    // thing. The breaks are a month of 13, an empty or non-digit part after the time, a missing
    // dash, or the wrong ending.
    const std::string prefix = recovery::AsideNameFor(memo, stamp, 1).substr(0, 65);
    for (const char* bad : {"20241305-070809.declined", "20240305-070809-.declined", "20240305070809.declined",
                            "20240305-070809-x.declined", "20240305-070809.recovery"})
        EXPECT_EQ(DeclinedKindOfName(memo, prefix + bad), std::nullopt) << bad;
}

// A file with content and a modification time in local time.
void Make(const std::string& path, const std::string& bytes, const LocalTime& t) {
    filetest::Spit(path, bytes);
    std::tm tm{};
    tm.tm_year = t.year - 1900, tm.tm_mon = t.month - 1, tm.tm_mday = t.day;
    // A tm_isdst of -1 lets mktime decide whether daylight saving applies at that local time, so
    // the file's time reads back as the given wall clock.
    tm.tm_hour = t.hour, tm.tm_min = t.minute, tm.tm_sec = t.second, tm.tm_isdst = -1;
    // Access and modification times are both set to that same second, with no nanoseconds.
    const struct timespec times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The memo output.txt lives in its own folder, next to a separate recovery folder. Places also
// passes the memo's file identity, which lets a listing recognise other names of the memo's file.
class BackupListing : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(folder / "memo");
        std::filesystem::create_directory(folder / "recovery");
        filetest::Spit(Memo(), "memo\r\n");
    }
    std::string Memo() const { return folder / "memo/output.txt"; }
    std::vector<std::string> Names(const std::vector<BackupEntry>& entries) {
        std::vector<std::string> names;
        for (const BackupEntry& e : entries) names.push_back(e.name);
        return names;
    }
    BackupPlaces Places() const { return {Memo(), folder / "recovery", IdentityOf(Memo())}; }

    filetest::TempFolder folder;
};

// Entries are ordered newest first by the time each one carries. Date names and declined copies
// use the time in their name, not the file's. So the date name sorts at 9:05 and the declined copy
// at 9:30:15, despite file times of 12:00 and 2020. At 11:00 b00 and b01 tie, and the lower
// generation comes first.
TEST_F(BackupListing, ListsEveryKindNewestFirstWithItsTime) {
    const std::string m = folder / "memo/";
    Make(m + "200412270905.txt", "date name\r\n", {2004, 12, 27, 12, 0, 0});  // the name says 9:05
    Make(m + "output.bak", "bak\r\n", {2004, 12, 27, 10, 0, 1});
    Make(m + "output.txt.bak", "txt bak\r\n", {2004, 12, 27, 8, 0, 0});
    Make(m + "output.b00", "b00\r\n", {2004, 12, 27, 11, 0, 0});
    Make(m + "output.b01", "b01\r\n", {2004, 12, 27, 11, 0, 0});  // same second: .b00 is the newer
    Make(m + "output.b02", "b02\r\n", {2004, 12, 27, 7, 59, 0});
    const std::string declined = recovery::AsideNameFor(Memo(), {2004, 12, 27, 9, 30, 15}, 1);
    Make(folder / ("recovery/" + declined), recovery::Compose(Memo(), "declined\r\n"), {2020, 1, 1, 0, 0, 0});
    // Not backups of this memo.
    Make(m + "notes.bak", "x", {2030, 1, 1, 0, 0, 0});
    Make(m + "200412270905.log", "x", {2030, 1, 1, 0, 0, 0});
    Make(folder / ("recovery/" + recovery::AsideNameFor(m + "notes.txt", {2030, 1, 1, 0, 0, 0}, 1)), "x",
         {2030, 1, 1, 0, 0, 0});
    Make(folder / ("recovery/" + recovery::FileNameFor(Memo())), "live", {2030, 1, 1, 0, 0, 0});
    std::filesystem::create_directory(m + "output.b03");  // a folder is no backup

    const std::vector<BackupEntry> list = ListBackups(Places());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"output.b00", "output.b01", "output.bak", declined,
                                                     "200412270905.txt", "output.txt.bak", "output.b02"}));
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0].written, (LocalTime{2004, 12, 27, 11, 0, 0}));
    EXPECT_TRUE(list[0].hasSeconds);
    EXPECT_FALSE(list[0].timeFromName);
    EXPECT_EQ(list[0].kind, BackupKind::Generation);
    // 5 is the byte length of "b00\r\n".
    EXPECT_EQ(list[0].size, 5u);
    EXPECT_EQ(list[3].kind, BackupKind::Declined);
    EXPECT_EQ(list[3].written, (LocalTime{2004, 12, 27, 9, 30, 15}));
    EXPECT_TRUE(list[3].timeFromName);
    EXPECT_EQ(list[3].path, folder / ("recovery/" + declined));
    EXPECT_EQ(list[4].kind, BackupKind::DateAndTime);
    EXPECT_EQ(list[4].written, k0905);
    // Times from file stamps carry seconds, but a date name gives only minutes.
    EXPECT_FALSE(list[4].hasSeconds);
    EXPECT_EQ(list[6].generation, 2);
}

// The hard link makes output.b04 the memo's own file, so the identity check drops it and only b05
// remains.
TEST_F(BackupListing, LeavesOutTheMemoUnderABackupsName) {
    ::link(Memo().c_str(), (folder / "memo/output.b04").c_str());
    Make(folder / "memo/output.b05", "b05", {2004, 1, 1, 0, 0, 0});
    EXPECT_EQ(Names(ListBackups(Places())), std::vector<std::string>{"output.b05"});
    // A memo named like a backup is itself never listed.
    const BackupPlaces bak{folder / "memo/output.bak", "", std::nullopt};
    filetest::Spit(bak.memoPath, "memo");
    Make(folder / "memo/output.b00", "b00", {2004, 1, 1, 0, 0, 0});
    EXPECT_EQ(Names(ListBackups(bak)), (std::vector<std::string>{"output.b04", "output.b00", "output.b05"}));
}

TEST_F(BackupListing, ReadsTheTextAndTellsWhyNot) {
    const std::string m = folder / "memo/";
    // Bytes including a NUL and high bytes must come back unchanged.
    Make(m + "output.b00", std::string("a\0\x80\xFF\r\n", 6), {2004, 1, 1, 0, 0, 0});
    Make(m + "output.b01", "gone", {2004, 1, 1, 0, 0, 0});
    const std::string kept = recovery::AsideNameFor(Memo(), {2004, 1, 1, 0, 0, 0}, 1);
    const std::string damaged = recovery::AsideNameFor(Memo(), {2003, 1, 1, 0, 0, 0}, 1);
    Make(folder / ("recovery/" + kept), recovery::Compose(Memo(), "kept\r\n"), {2004, 1, 1, 0, 0, 0});
    // Dropping the first byte of a composed recovery file is enough for ReadBackup to report it as
    // damaged.
    Make(folder / ("recovery/" + damaged), recovery::Compose(Memo(), "kept\r\n").substr(1), {2003, 1, 1, 0, 0, 0});
    // Grown to 3 MiB. With 8 as the third argument, ReadBackup refuses it as TooLarge, giving the
    // size but no bytes; with 0 it reads every byte.
    filetest::Spit(m + "output.bak", "");
    ::truncate((m + "output.bak").c_str(), 3 << 20);  // past the bound for 8 bytes of memory
    std::map<std::string, BackupEntry> by;
    for (BackupEntry& e : ListBackups(Places())) by[e.name] = e;
    ASSERT_EQ(by.size(), 5u);
    // Removed after listing, so the read has to fail with ENOENT instead of relying on the
    // listing.
    std::filesystem::remove(m + "output.b01");

    BackupText t = ReadBackup(by["output.b00"], Memo(), 0);
    EXPECT_EQ(t.read, BackupRead::Text);
    EXPECT_EQ(t.bytes, std::string("a\0\x80\xFF\r\n", 6));
    t = ReadBackup(by["output.b01"], Memo(), 0);
    EXPECT_EQ(t.read, BackupRead::Failed);
    EXPECT_EQ(t.error, ENOENT);
    t = ReadBackup(by[kept], Memo(), 0);
    EXPECT_EQ(t.read, BackupRead::Text);
    // Only the text inside a composed recovery file is returned, not the file as stored.
    EXPECT_EQ(t.bytes, "kept\r\n");
    t = ReadBackup(by[damaged], Memo(), 0);
    EXPECT_EQ(t.read, BackupRead::Failed);
    EXPECT_TRUE(t.damaged);
    t = ReadBackup(by["output.bak"], Memo(), 8);
    EXPECT_EQ(t.read, BackupRead::TooLarge);
    EXPECT_TRUE(t.bytes.empty());
    EXPECT_EQ(t.fileSize, 3u << 20);
    t = ReadBackup(by["output.bak"], Memo(), 0);
    EXPECT_EQ(t.read, BackupRead::Text);
    EXPECT_EQ(t.bytes.size(), 3u << 20);
    // Another memo's copy, though under this memo's name, is no copy of it.
    filetest::Spit(by[kept].path, recovery::Compose(folder / "memo/notes.txt", "other\r\n"));
    EXPECT_TRUE(ReadBackup(by[kept], Memo(), 0).damaged);
    // A folder that took a backup's place after it was listed.
    std::filesystem::create_directory(m + "output.b01");
    t = ReadBackup(by["output.b01"], Memo(), 0);
    EXPECT_EQ(t.read, BackupRead::Failed);
    EXPECT_EQ(t.error, EISDIR);
}

}  // namespace
