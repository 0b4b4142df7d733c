// Where a file may be written, the write keeps what the file is: owner, group, mode and
// links survive, whoever writes. Run as root and as an ordinary user (uid 65534), the
// latter in a child process of this test program started through setpriv.
#include "platform/logic/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/xattr.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "FileTestSupport.h"
#include "platform/logic/FileIdentity.h"
#include "platform/logic/FileReplacement.h"
#include "platform/logic/MemoFile.h"
#include "platform/logic/PathSplit.h"

namespace {

using filetest::Listing;
using filetest::Slurp;
using filetest::Spit;

constexpr uid_t kNobody = 65534;
constexpr gid_t kSharedGroup = 4242;
constexpr uid_t kSomeoneElse = 4321;

// Exit codes of the child mode.
enum ChildResult { kReplaced = 0, kInPlace = 1, kWriteFailed = 2, kLockLost = 3, kOpenFailed = 4 };

// How a child reports the write it was asked for: the method, or what went wrong.
int WriteAsAsked(const char* path, const char* data, bool asMemo) {
    WriteMethod method{};
    if (!asMemo) {
        if (!WriteWholeFile(path, data, nullptr, &method)) return kWriteFailed;
        return method == WriteMethod::Replaced ? kReplaced : kInPlace;
    }
    MemoFile memo;
    if (!memo.Open(path, nullptr)) return kOpenFailed;
    std::optional<FileIdentity> before = memo.Identity();
    if (!memo.Rewrite(data, nullptr)) return kWriteFailed;
    // Still locked: a second open of the file cannot take the lock.
    int probe = ::open(path, O_RDONLY | O_CLOEXEC);
    bool locked = probe >= 0 && ::flock(probe, LOCK_EX | LOCK_NB) != 0;
    if (probe >= 0) ::close(probe);
    if (!locked || memo.Identity() != IdentityOf(path)) return kLockLost;
    return memo.Identity() == before ? kInPlace : kReplaced;
}

// The child mode: this test program, started with QUILLORA_WRITE_CHILD=<path> (and
// QUILLORA_WRITE_DATA, QUILLORA_WRITE_MEMO), does that one write and exits before any
// test runs.
const bool kChildRan = [] {
    const char* path = std::getenv("QUILLORA_WRITE_CHILD");
    if (!path) return false;
    const char* data = std::getenv("QUILLORA_WRITE_DATA");
    ::_exit(WriteAsAsked(path, data ? data : "", std::getenv("QUILLORA_WRITE_MEMO") != nullptr));
}();

std::string ThisProgram() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

bool SetprivWorks() {
    return ::geteuid() == 0 &&
           filetest::RunCommand({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                 "true"}) == 0;
}

// Runs the child mode as uid 65534 (with the shared group when asked); its exit code.
int WriteAsNobody(const std::string& path, const std::string& data, bool asMemo, bool inGroup) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QUILLORA_WRITE_CHILD", path.c_str(), 1);
        ::setenv("QUILLORA_WRITE_DATA", data.c_str(), 1);
        if (asMemo) ::setenv("QUILLORA_WRITE_MEMO", "1", 1);
        std::string groups = inGroup ? "--groups=" + std::to_string(kSharedGroup) : "--clear-groups";
        std::string program = ThisProgram();
        ::execlp("setpriv", "setpriv", "--reuid=65534", "--regid=65534", groups.c_str(),
                 program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

struct Owner {
    uid_t uid;
    gid_t gid;
    unsigned mode;
};

// A memo set up in a folder of its own, as one of the situations the write meets.
struct Situation {
    const char* name;
    Owner folder;
    Owner memo;
    bool hardLink;        // the memo has a second name in the folder
    bool writerInGroup;   // the writer is a member of kSharedGroup
    bool needsRoot;       // the set-up gives files away
    ChildResult nobody;   // how the ordinary user's write goes
};

const Situation kSituations[] = {
    {"own memo in own folder", {kNobody, kNobody, 0755}, {kNobody, kNobody, 0640}, false, false, false, kReplaced},
    {"writable memo in a 0555 folder", {kNobody, kNobody, 0555}, {kNobody, kNobody, 0644}, false, false, false, kInPlace},
    {"0666 memo in root's 0755 folder", {0, 0, 0755}, {0, 0, 0666}, false, false, true, kInPlace},
    {"group-shared memo", {0, kSharedGroup, 0770}, {0, kSharedGroup, 0660}, false, true, true, kInPlace},
    {"hard-linked memo", {kNobody, kNobody, 0755}, {kNobody, kNobody, 0644}, true, false, false, kInPlace},
    {"another user's memo in a 1777 folder", {0, 0, 01777}, {kSomeoneElse, kSomeoneElse, 0666}, false, false, true, kInPlace},
};

class WriteRule : public ::testing::Test {
protected:
    // Read-only case folders would keep an ordinary user from removing the scratch folder.
    void TearDown() override {
        for (const std::string& name : Listing(scratch.path())) ::chmod((scratch / name).c_str(), 0755);
    }

    // Makes the situation; returns the memo's path.
    std::string SetUpSituation(const Situation& s, const std::string& name, bool asNobody) {
        ::chmod(scratch.path().c_str(), 0755);
        std::string folder = scratch / name;
        ::mkdir(folder.c_str(), 0755);
        std::string memo = folder + "/memo.txt";
        Spit(memo, "the old text, longer than the new one\r\n");
        if (s.hardLink) ::link(memo.c_str(), (folder + "/other-name.txt").c_str());
        // As ourselves (not root), everything stays ours.
        Place(memo, asNobody || ::geteuid() == 0 ? s.memo : Owner{::geteuid(), ::getegid(), s.memo.mode});
        Place(folder, asNobody || ::geteuid() == 0 ? s.folder
                                                    : Owner{::geteuid(), ::getegid(), s.folder.mode});
        return memo;
    }
    static void Place(const std::string& path, const Owner& o) {
        if (::geteuid() == 0) ASSERT_EQ(::chown(path.c_str(), o.uid, o.gid), 0) << path;
        ASSERT_EQ(::chmod(path.c_str(), o.mode), 0) << path;
    }
    struct Kept {
        uid_t uid;
        gid_t gid;
        mode_t mode;
        nlink_t links;
        bool operator==(const Kept&) const = default;
    };
    static Kept What(const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return {st.st_uid, st.st_gid, st.st_mode & 07777, st.st_nlink};
    }
    static std::set<std::string> Temporaries(const std::string& folder) {
        std::set<std::string> found;
        for (const std::string& name : Listing(folder))
            if (IsTemporaryName(name)) found.insert(name);
        return found;
    }
    void Check(const Situation& s, const std::string& memo, const Kept& before,
               const std::string& data) {
        EXPECT_EQ(Slurp(memo), data);
        Kept after = What(memo);
        EXPECT_EQ(after.uid, before.uid);
        EXPECT_EQ(after.gid, before.gid);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.links, before.links);
        std::string folder = FolderOf(memo);
        if (s.hardLink) EXPECT_EQ(Slurp(folder + "other-name.txt"), data);
        EXPECT_EQ(Temporaries(folder), std::set<std::string>{});
    }

    filetest::TempFolder scratch;
};

TEST_F(WriteRule, AsAnOrdinaryUserEveryWritableMemoIsWrittenAndKeepsWhatItIs) {
    const bool viaSetpriv = SetprivWorks();
    if (::geteuid() == 0 && !viaSetpriv) GTEST_SKIP() << "setpriv cannot run a child as uid 65534 here";
    int n = 0;
    for (const Situation& s : kSituations) {
        if (!viaSetpriv && s.needsRoot) continue;  // we are the ordinary user; no one to give files to
        for (bool asMemo : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (asMemo ? ", held as the memo" : ", plain write"));
            std::string memo = SetUpSituation(s, "case" + std::to_string(n++), true);
            Kept before = What(memo);
            const std::string data = asMemo ? "memo text\r\n" : "settings text\r\n";
            int result;
            if (viaSetpriv) {
                result = WriteAsNobody(memo, data, asMemo, s.writerInGroup);
            } else {
                result = WriteAsAsked(memo.c_str(), data.c_str(), asMemo);
            }
            EXPECT_EQ(result, s.nobody);
            Check(s, memo, before, data);
        }
    }
}

TEST_F(WriteRule, AsRootEveryMemoIsWrittenAndKeepsWhatItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
    int n = 0;
    for (const Situation& s : kSituations) {
        for (bool asMemo : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (asMemo ? ", held as the memo" : ", plain write"));
            std::string memo = SetUpSituation(s, "case" + std::to_string(n++), false);
            Kept before = What(memo);
            const std::string data = "text\r\n";
            // Root may replace anything it can carry over: all but the hard link.
            EXPECT_EQ(WriteAsAsked(memo.c_str(), data.c_str(), asMemo), s.hardLink ? kInPlace : kReplaced);
            Check(s, memo, before, data);
        }
    }
}

TEST_F(WriteRule, ExtendedAttributesSurviveAReplacement) {
    const std::string memo = scratch / "memo.txt";
    Spit(memo, "old");
    if (::setxattr(memo.c_str(), "user.quillora", "kept", 4, 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system: " << std::strerror(errno);
    WriteMethod method{};
    ASSERT_TRUE(WriteWholeFile(memo, "new", nullptr, &method));
    EXPECT_EQ(method, WriteMethod::Replaced);
    char value[16] = {};
    EXPECT_EQ(::getxattr(memo.c_str(), "user.quillora", value, sizeof value), 4);
    EXPECT_EQ(std::string(value), "kept");
}

// A file marked read-only is not the user's to write, whatever its folder allows: it is
// neither written in place nor swapped for a new file that only looks the same.
TEST_F(WriteRule, AFileMarkedReadOnlyIsNeitherWrittenNorReplaced) {
    const bool viaSetpriv = SetprivWorks();
    int n = 0;
    for (bool asNobody : {false, true}) {
        if (asNobody && !viaSetpriv) continue;
        for (bool asMemo : {false, true}) {
            SCOPED_TRACE(std::string(asNobody ? "uid 65534" : "as ourselves") +
                         (asMemo ? ", held as the memo" : ", plain write"));
            const uid_t owner = asNobody ? kNobody : ::geteuid();
            const Situation s{"read-only file", {owner, owner, 0755}, {owner, owner, 0444}, false, false, false, kWriteFailed};
            std::string file = SetUpSituation(s, "ro" + std::to_string(n++), asNobody);
            const std::string old = Slurp(file);
            const auto identity = IdentityOf(file);
            const int result = asNobody ? WriteAsNobody(file, "new\r\n", asMemo, false)
                                        : WriteAsAsked(file.c_str(), "new\r\n", asMemo);
            EXPECT_EQ(result, asMemo ? kOpenFailed : kWriteFailed);
            EXPECT_EQ(Slurp(file), old);
            EXPECT_EQ(IdentityOf(file), identity) << "replaced";
            EXPECT_EQ(What(file).mode, 0444u);
        }
    }
}

// What is written in place can be put somewhere safe first; a replacement needs not.
TEST(WriteInPlace, TheCallerHearsOfAnInPlaceWriteBeforeAByteChanges) {
    filetest::TempFolder dir;
    const std::string memo = dir / "memo.txt";
    for (bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "hard-linked: in place" : "one link: replaced");
        Spit(memo, "old text\r\n");
        if (linked) ::link(memo.c_str(), (dir / "link.txt").c_str());
        MemoFile file;
        ASSERT_TRUE(file.Open(memo, nullptr));
        std::vector<std::string> seen;
        ASSERT_TRUE(file.Rewrite("new text\r\n", nullptr, [&] { seen.push_back(Slurp(memo)); }));
        EXPECT_EQ(seen, linked ? std::vector<std::string>{"old text\r\n"} : std::vector<std::string>{});
        EXPECT_EQ(Slurp(memo), "new text\r\n");
        ::unlink((dir / "link.txt").c_str());
    }
}

// In place on a full disk: the room is asked for before any byte changes.
TEST(WriteInPlace, FullDiskLeavesTheOldContent) {
    filetest::FullDiskFolder disk;
    SCOPED_TRACE("full disk made with " + disk.method());
    const std::string memo = disk / "memo.txt";
    const std::string old = "what the user had\r\n";
    Spit(memo, old);
    ::link(memo.c_str(), (disk / "second-name.txt").c_str());  // forces the write in place
    disk.Fill();
    std::string error;
    bool written = WriteWholeFile(memo, std::string(2 * filetest::FullDiskFolder::kLimit, 'x'), &error);
    disk.MakeRoom();
    EXPECT_FALSE(written);
    EXPECT_NE(error, "");
    EXPECT_EQ(Slurp(memo), old);
    WriteMethod method{};
    EXPECT_TRUE(WriteWholeFile(memo, "shorter\r\n", &error, &method)) << error;
    EXPECT_EQ(method, WriteMethod::InPlace);
    EXPECT_EQ(Slurp(disk / "second-name.txt"), "shorter\r\n");
}

TEST(WriteInPlace, LockedVariantHoldsTheSameFile) {
    filetest::TempFolder dir;
    const std::string memo = dir / "memo.txt";
    Spit(memo, "old text");
    ::link(memo.c_str(), (dir / "link.txt").c_str());
    const auto before = IdentityOf(memo);
    int fd = WriteFileAtomicallyLocked(memo, "new", nullptr);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(IdentityOfDescriptor(fd), before);
    EXPECT_EQ(Slurp(dir / "link.txt"), "new");
    EXPECT_FALSE(filetest::OtherProcessCanLock(memo));
    EXPECT_EQ(WriteFileAtomicallyLocked(memo, "again", nullptr), -1) << "we hold it already";
    ::close(fd);
}

}  // namespace
