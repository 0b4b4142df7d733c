/*
 * Tests how backup copies of a memo are named and how room is made for them. BackupTargetName
 * turns the memo path, the backup scheme in Settings and a minute-level clock into the copy's
 * path. PrepareBackupTarget then clears that path through a BackupFileOps and returns where to
 * write, or nothing when no copy is to be made. Tests run both on a real temporary folder through
 * DiskBackupFileOps and on StuckFiles, an in-memory set that records every call and refuses chosen
 * names. BackupFailureNotice is checked for which failed writes get reported.
 */
#include "app/logic/Backup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The clock fields are year, month, day, hour and minute, with no seconds.
const BackupClock kDec27At0905{2004, 12, 27, 9, 5};

// Only the backup fields are set; 10 generations is the default wherever a test does not care.
Settings Scheme(int32_t type, bool extension = false, int32_t generations = 10) {
    Settings s;
    s.BackupType = type;
    s.Extension = extension;
    s.BackupGeneration = generations;
    return s;
}

struct NameCase {
    const char* memo;
    int32_t type;
    bool extension;
    std::optional<std::string> target;
};

class BackupNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(BackupNames, AreBuiltInTheMemosFolderFromItsName) {
    const NameCase& c = GetParam();
    EXPECT_EQ(BackupTargetName(c.memo, Scheme(c.type, c.extension), kDec27At0905), c.target);
}

// BackupType 0 names the copy by the twelve-digit stamp plus the memo's last extension and ignores
// the extension flag. Type 1 gives base.bak, or the full name plus .bak when the flag is on. Type
// 2 starts at base.b00 whatever the flag says, and types 3 and -1 give no target.
INSTANTIATE_TEST_SUITE_P(
    Schemes, BackupNames,
    ::testing::Values(
        NameCase{"/memo/output.txt", 0, false, "/memo/200412270905.txt"},
        NameCase{"/memo/output.txt", 0, true, "/memo/200412270905.txt"},
        NameCase{"/memo/notes", 0, false, "/memo/200412270905"},
        NameCase{"/memo/archive.tar.gz", 0, false, "/memo/200412270905.gz"},
        NameCase{"/memo/output.txt", 1, false, "/memo/output.bak"},
        NameCase{"/memo/output.txt", 1, true, "/memo/output.txt.bak"},
        NameCase{"/memo/archive.tar.gz", 1, false, "/memo/archive.tar.bak"},
        NameCase{"/memo/archive.tar.gz", 1, true, "/memo/archive.tar.gz.bak"},
        NameCase{"/memo/notes", 1, true, "/memo/notes.bak"},
        NameCase{"/memo/output.txt", 2, false, "/memo/output.b00"},
        NameCase{"/memo/archive.tar.gz", 2, true, "/memo/archive.tar.b00"},
        NameCase{"/memo/output.txt", 3, false, std::nullopt},
        NameCase{"/memo/output.txt", -1, false, std::nullopt}));

TEST(BackupNames, PadTheStampToTwelveDigits) {
    EXPECT_EQ(BackupTargetName("/m/a.txt", Scheme(0), BackupClock{2010, 1, 2, 0, 0}),
              "/m/201001020000.txt");
    EXPECT_EQ(BackupTargetName("/m/a.txt", Scheme(0), BackupClock{1999, 11, 30, 23, 59}),
              "/m/199911302359.txt");
}

// A scratch folder holding a memo; each tick writes the copy as the window would.
class BackupFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the Xs and creates a fresh folder, so tests never share files.
        char pattern[] = "/tmp/quillora-backup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        memo_ = dir_ + "/output.txt";
        Write(memo_, "memo");
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void Write(const std::string& path, const std::string& data) {
        std::ofstream(path, std::ios::binary) << data;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string Gen(int n) const {
        char buf[8];
        std::snprintf(buf, sizeof buf, ".b%02d", n);
        return dir_ + "/output" + buf;
    }
    void Tick(const Settings& s, const std::string& text) {
        DiskBackupFileOps files(memo_);
        // PrepareBackupTarget may remove or rename older copies; the text is written only if it
        // returns a path.
        std::optional<std::string> target = PrepareBackupTarget(memo_, s, kDec27At0905, files);
        if (target) Write(*target, text);
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
        return names;
    }

    std::string dir_;
    std::string memo_;
};

// Each tick shifts b00 to b01 and b01 to b02, dropping whatever would pass b02, and takes b00 for
// itself. After five ticks the newest three remain and the memo is never touched.
TEST_F(BackupFolder, FiveTicksWithThreeGenerationsKeepTheThreeNewest) {
    for (int tick = 1; tick <= 5; ++tick) Tick(Scheme(2, false, 3), "tick" + std::to_string(tick));
    EXPECT_EQ(Names(), (std::set<std::string>{"output.txt", "output.b00", "output.b01", "output.b02"}));
    EXPECT_EQ(Read(Gen(0)), "tick5");
    EXPECT_EQ(Read(Gen(1)), "tick4");
    EXPECT_EQ(Read(Gen(2)), "tick3");
    EXPECT_EQ(Read(memo_), "memo");
}

TEST_F(BackupFolder, LoweringGenerationsFromTenToThreeDropsTheOldest) {
    // Ten old copies, b00 to b09: rotating to 3 generations removes b02 to b09 before shifting,
    // leaving new, old0 and old1.
    for (int n = 0; n <= 9; ++n) Write(Gen(n), "old" + std::to_string(n));
    Tick(Scheme(2, false, 3), "new");
    EXPECT_EQ(Names(), (std::set<std::string>{"output.txt", "output.b00", "output.b01", "output.b02"}));
    EXPECT_EQ(Read(Gen(0)), "new");
    EXPECT_EQ(Read(Gen(1)), "old0");
    EXPECT_EQ(Read(Gen(2)), "old1");
}

TEST_F(BackupFolder, GenerationBoundsKeepOneAndAtMostNinetyNine) {
    struct Bound {
        int32_t generations;
        std::size_t keptCopies;
    };
    // Generations are held between 1 and 99. 0 and -5 keep a single copy, and 150 keeps 99 copies,
    // b00 to b98, so old97 moves to b98 and old98 is dropped.
    for (Bound b : {Bound{1, 1}, Bound{0, 1}, Bound{-5, 1}, Bound{99, 99}, Bound{150, 99}}) {
        SCOPED_TRACE(b.generations);
        for (int n = 0; n <= 98; ++n) Write(Gen(n), "old" + std::to_string(n));
        Tick(Scheme(2, false, b.generations), "new");
        EXPECT_EQ(Names().size(), b.keptCopies + 1);  // plus the memo
        EXPECT_EQ(Read(Gen(0)), "new");
        if (b.keptCopies == 99) EXPECT_EQ(Read(Gen(98)), "old97");
        for (int n = 0; n <= 98; ++n) fs::remove(Gen(n));
    }
}

// The .bak scheme keeps one file that each tick replaces, including one that was there before.
TEST_F(BackupFolder, BakSchemeReplacesTheSingleCopy) {
    Write(dir_ + "/output.bak", "older");
    Tick(Scheme(1), "first");
    Tick(Scheme(1), "second");
    EXPECT_EQ(Names(), (std::set<std::string>{"output.txt", "output.bak"}));
    EXPECT_EQ(Read(dir_ + "/output.bak"), "second");
}

TEST_F(BackupFolder, DiskRenameNeverReplacesAFile) {
    DiskBackupFileOps files;
    Write(dir_ + "/a", "a");
    Write(dir_ + "/b", "b");
    // Rename refuses an existing destination and leaves both files as they were; Exists answers
    // false for a folder.
    EXPECT_FALSE(files.Rename(dir_ + "/a", dir_ + "/b"));
    EXPECT_EQ(Read(dir_ + "/a"), "a");
    EXPECT_EQ(Read(dir_ + "/b"), "b");
    EXPECT_TRUE(files.Rename(dir_ + "/a", dir_ + "/c"));
    EXPECT_EQ(Read(dir_ + "/c"), "a");
    fs::create_directory(dir_ + "/folder");
    EXPECT_FALSE(files.Exists(dir_ + "/folder"));
    EXPECT_TRUE(files.Exists(dir_ + "/c"));
}

// File operations over a set of names, where some names cannot be removed or renamed.
class StuckFiles : public BackupFileOps {
public:
    std::set<std::string> files;
    // Names that Remove refuses to delete and Rename refuses to move.
    std::set<std::string> stuck;
    std::set<std::string> memoLinks;  // other names of the memo's file
    // Every Remove and Rename call in order, as "remove p" or "rename from to", whether it
    // succeeded or not.
    std::vector<std::string> calls;

    bool IsMemoFile(const std::string& p) override { return memoLinks.count(p) > 0; }

    bool Exists(const std::string& p) override { return files.count(p) > 0; }
    bool Remove(const std::string& p) override {
        calls.push_back("remove " + p);
        if (stuck.count(p)) return false;
        return files.erase(p) > 0;
    }
    bool Rename(const std::string& from, const std::string& to) override {
        calls.push_back("rename " + from + " " + to);
        // A rename fails when the source is stuck, the destination exists or the source is
        // missing, so it never replaces a file.
        if (stuck.count(from) || files.count(to) || !files.erase(from)) return false;
        files.insert(to);
        return true;
    }
};

TEST(BackupRotation, FailuresLeaveCopiesInPlaceAndTheRotationGoesOn) {
    StuckFiles disk;
    disk.files = {"/m/output.b00", "/m/output.b01", "/m/output.b02", "/m/output.b05"};
    disk.stuck = {"/m/output.b02"};
    auto target = PrepareBackupTarget("/m/output.txt", Scheme(2, false, 3), kDec27At0905, disk);
    EXPECT_EQ(target, "/m/output.b00");
    // b05 is past the kept generations and goes; b02 cannot go, so b01 cannot move onto it,
    // and b00 cannot move onto b01: the write then replaces b00.
    EXPECT_EQ(disk.files,
              (std::set<std::string>{"/m/output.b00", "/m/output.b01", "/m/output.b02"}));
    // The order shows the walk from the far end. Copies past the kept range go first, then the
    // last kept slot, then each rename toward b00, each tried even after the step before it
    // failed.
    EXPECT_EQ(disk.calls, (std::vector<std::string>{
                              "remove /m/output.b05",
                              "remove /m/output.b02",
                              "rename /m/output.b01 /m/output.b02",
                              "rename /m/output.b00 /m/output.b01",
                          }));
}

TEST(BackupRotation, OtherSchemesTouchNoFile) {
    // None of these schemes removes or renames anything, even though the date name's file already
    // exists for type 0.
    for (int32_t type : {0, 3, 42}) {
        StuckFiles disk;
        disk.files = {"/m/output.b00", "/m/200412270905.txt", "/m/output.bak"};
        PrepareBackupTarget("/m/output.txt", Scheme(type), kDec27At0905, disk);
        EXPECT_TRUE(disk.calls.empty()) << type;
    }
}

TEST(BackupFailureNotice, ShowsTheFirstFailureOfATargetUntilAWriteSucceeds) {
    struct Step {
        const char* target;
        bool written;
        bool report;
    };
    // A success reports nothing, and the first failure at a target reports. Further failures there
    // stay silent until a success re-arms it. A failure at a different target reports at once.
    const Step steps[] = {
        {"/m/output.bak", true, false},  {"/m/output.bak", false, true},
        {"/m/output.bak", false, false}, {"/m/output.bak", false, false},
        {"/m/output.bak", true, false},  {"/m/output.bak", false, true},
        {"/n/output.bak", false, true},  {"/n/output.bak", false, false},
    };
    BackupFailureNotice notice;
    int i = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(notice.ShouldReport(s.target, s.written), s.report) << "step " << i;
        ++i;
    }
}

}  // namespace

namespace {

// The memo itself may have a name a backup would take. It is never deleted, moved or
// written over: the single-name schemes make no copy, the generations step over it.
TEST(BackupOfAMemoWithABackupName, SingleNameSchemesMakeNoCopy) {
    struct Case {
        const char* memo;
        int32_t type;
        bool extension;
    } cases[] = {{"/m/notes.bak", 1, false},
                 {"/m/notes.txt.bak", 1, false},  // its own base + ".bak" is notes.txt.bak
                 {"/m/200412270905.txt", 0, false}};
    // Each memo is itself the scheme's target: base notes plus .bak, base notes.txt plus .bak, and
    // the stamp for the clock. So nothing is returned and no file is touched.
    for (const Case& c : cases) {
        StuckFiles disk;
        disk.files = {c.memo};
        EXPECT_EQ(PrepareBackupTarget(c.memo, Scheme(c.type, c.extension), kDec27At0905, disk),
                  std::nullopt)
            << c.memo;
        EXPECT_TRUE(disk.calls.empty()) << c.memo;
        EXPECT_EQ(disk.files, std::set<std::string>{c.memo});
    }
    // Extension on: notes.bak.bak is another name, and the copy goes there.
    StuckFiles disk;
    disk.files = {"/m/notes.bak"};
    EXPECT_EQ(PrepareBackupTarget("/m/notes.bak", Scheme(1, true), kDec27At0905, disk),
              "/m/notes.bak.bak");
}

TEST(BackupOfAMemoWithABackupName, GenerationsStepOverTheMemo) {
    StuckFiles disk;
    disk.files = {"/m/notes.b00", "/m/notes.b01", "/m/notes.b02", "/m/notes.b03"};
    // The memo is notes.b01; the copies are b00 (newest), b02, b03, ...
    auto target = PrepareBackupTarget("/m/notes.b01", Scheme(2, false, 3), kDec27At0905, disk);
    EXPECT_EQ(target, "/m/notes.b00");
    // The three kept slots are b00, b02 and b03, with b01 skipped. b03 goes to make room, b02
    // moves up, and b00 jumps over the memo to b02.
    EXPECT_EQ(disk.calls, (std::vector<std::string>{
                              "remove /m/notes.b03",
                              "rename /m/notes.b02 /m/notes.b03",
                              "rename /m/notes.b00 /m/notes.b02",
                          }));
    EXPECT_TRUE(disk.files.count("/m/notes.b01"));

    StuckFiles first;
    first.files = {"/m/notes.b00"};
    // With the memo at b00 and one generation, the only slot is b01; it does not exist, so nothing
    // is called.
    EXPECT_EQ(PrepareBackupTarget("/m/notes.b00", Scheme(2, false, 1), kDec27At0905, first),
              "/m/notes.b01");
    EXPECT_TRUE(first.calls.empty());
}

TEST(BackupOfAMemoWithABackupName, OtherNamesOfTheMemosFileCountAsTheMemo) {
    StuckFiles disk;
    disk.files = {"/m/notes.txt", "/m/notes.bak", "/m/notes.b00"};
    // IsMemoFile says these two names are the memo's file. So the .bak scheme declines, and the
    // generations start past b00 at b01, with nothing to move.
    disk.memoLinks = {"/m/notes.bak", "/m/notes.b00"};
    EXPECT_EQ(PrepareBackupTarget("/m/notes.txt", Scheme(1), kDec27At0905, disk), std::nullopt);
    EXPECT_EQ(PrepareBackupTarget("/m/notes.txt", Scheme(2, false, 3), kDec27At0905, disk),
              "/m/notes.b01");
    EXPECT_TRUE(disk.calls.empty());
}

TEST_F(BackupFolder, DiskKnowsTheMemoThroughLinksAndTheHeldFile) {
    ASSERT_EQ(::link(memo_.c_str(), (dir_ + "/output.bak").c_str()), 0);
    ASSERT_EQ(::symlink("output.txt", (dir_ + "/output.b00").c_str()), 0);
    Write(dir_ + "/other.txt", "other");
    DiskBackupFileOps byPath(memo_);
    // A hard link and a symbolic link to the memo are both recognised; an unrelated file and a
    // missing path are not.
    EXPECT_TRUE(byPath.IsMemoFile(dir_ + "/output.bak"));
    EXPECT_TRUE(byPath.IsMemoFile(dir_ + "/output.b00"));
    EXPECT_FALSE(byPath.IsMemoFile(dir_ + "/other.txt"));
    EXPECT_FALSE(byPath.IsMemoFile(dir_ + "/missing"));
    Tick(Scheme(1), "copy");  // would have deleted the memo's second name and written over it
    EXPECT_EQ(Read(dir_ + "/output.bak"), "memo");
    EXPECT_EQ(Read(memo_), "memo");
    // The file held open counts even when the path names another file by now.
    std::optional<FileIdentity> held = IdentityOf(memo_);
    fs::rename(dir_ + "/other.txt", memo_);
    DiskBackupFileOps byHeld(memo_, held);
    EXPECT_TRUE(byHeld.IsMemoFile(dir_ + "/output.bak"));
    EXPECT_TRUE(byHeld.IsMemoFile(memo_));
}

}  // namespace
