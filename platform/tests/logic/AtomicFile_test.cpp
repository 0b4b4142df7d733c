/*
 * Checks WriteFileAtomically, its locked variant and ReadWholeFile against real files in scratch
 * folders. It covers exact bytes, kept permission bits and owner, and writing through links. It
 * also covers refusing what is not a regular file, and failing on a read-only folder or a full
 * disk with the old file intact and no temporary left. A reader in another process must see only
 * whole versions.
 */
#include "platform/logic/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/file.h>

#include "FileTestSupport.h"

namespace {

using filetest::Listing;
using filetest::ModeOf;
using filetest::Slurp;
using filetest::Spit;

// All 256 byte values, then mixed line ends and NULs, so any newline translation or a stop at a
// NUL would change the result.
std::string AllBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s + "\r\n\n\r" + std::string(3, '\0');
}

TEST(AtomicWrite, ReplacesOrCreatesWithExactBytesAndNoLeftovers) {
    filetest::TempFolder dir;
    struct Case {
        const char* name;
        std::string old;  // empty name: no old file
        std::string data;
    } cases[] = {{"new.txt", {}, AllBytes()},
                 {"old.txt", "a much longer old content that must not linger", "short"},
                 {"empty.txt", "something", ""},
                 {"big.txt", "x", std::string(3 << 20, 'b')}};
    for (const Case& c : cases) {
        if (!c.old.empty()) Spit(dir / c.name, c.old);
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(dir / c.name, c.data, &error)) << c.name << ": " << error;
        EXPECT_EQ(Slurp(dir / c.name), c.data) << c.name;
    }
    // Only the four targets remain, so no temporary was left behind.
    EXPECT_EQ(Listing(dir.path()),
              (std::set<std::string>{"new.txt", "old.txt", "empty.txt", "big.txt"}));
}

TEST(AtomicWrite, KeepsPermissionBitsAndNewFilesFollowTheUmask) {
    filetest::TempFolder dir;
    // A file marked read-only is not written at all (WriteRule_test).
    for (unsigned mode : {0600u, 0640u, 0755u, 0604u}) {
        const std::string path = dir / ("m" + std::to_string(mode));
        Spit(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(WriteFileAtomically(path, "new", nullptr));
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
    }
    for (unsigned mask : {022u, 077u, 002u}) {
        const std::string path = dir / ("u" + std::to_string(mask));
        mode_t before = ::umask(mask);
        bool ok = WriteFileAtomically(path, "new", nullptr);
        ::umask(before);
        ASSERT_TRUE(ok);
        // A new file gets 0666 less the umask; for example, 022 gives 0644.
        EXPECT_EQ(ModeOf(path), 0666u & ~mask) << std::oct << mask;
    }
}

TEST(AtomicWrite, KeepsTheOwnerWhereWeMaySetIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    filetest::TempFolder dir;
    const std::string path = dir / "theirs.txt";
    Spit(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "new", nullptr));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
}

TEST(AtomicWrite, WritesThroughSymbolicLinksToTheirTarget) {
    filetest::TempFolder dir;
    ::mkdir((dir / "real").c_str(), 0755);
    Spit(dir / "real/memo.txt", "old");
    struct Link {
        std::string name, points_to;
    } links[] = {{"abs", dir / "real/memo.txt"},  // absolute
                 {"rel", "real/memo.txt"},        // relative to the link's folder
                 {"chain", "rel"},                // a link to a link
                 {"dangling", "real/later.txt"}};
    for (const Link& l : links) ASSERT_EQ(::symlink(l.points_to.c_str(), (dir / l.name).c_str()), 0);

    for (const char* name : {"abs", "rel", "chain"}) {
        std::string data = std::string("through ") + name;
        ASSERT_TRUE(WriteFileAtomically(dir / name, data, nullptr)) << name;
        EXPECT_EQ(Slurp(dir / "real/memo.txt"), data) << name;
    }
    ASSERT_TRUE(WriteFileAtomically(dir / "dangling", "created", nullptr));
    EXPECT_EQ(Slurp(dir / "real/later.txt"), "created");

    // Each link must still be a link: the write replaced the target, not the link.
    for (const Link& l : links) {
        struct stat st;
        ASSERT_EQ(::lstat((dir / l.name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << l.name << " is no longer a link";
    }
    // No temporary is left in the target's folder either.
    EXPECT_EQ(Listing(dir / "real"), (std::set<std::string>{"memo.txt", "later.txt"}));
}

TEST(AtomicWrite, RefusesLinkLoopsAndThingsThatAreNotFiles) {
    filetest::TempFolder dir;
    ::symlink("b", (dir / "a").c_str());
    ::symlink("a", (dir / "b").c_str());
    ::mkdir((dir / "folder").c_str(), 0755);
    ::mkfifo((dir / "pipe").c_str(), 0644);
    // "a" loops through "b"; the folder and the FIFO are not regular files.
    for (const char* name : {"a", "folder", "pipe"}) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(dir / name, "data", &error)) << name;
        EXPECT_NE(error, "") << name;
    }
    // A failed write adds nothing.
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"a", "b", "folder", "pipe"}));
    // A missing parent folder is not created.
    EXPECT_FALSE(WriteFileAtomically(dir / "missing-folder/x.txt", "data", nullptr));
}

TEST(AtomicWrite, ReadOnlyFolderLeavesTheOldFileAsItWas) {
    std::string why;
    auto ro = filetest::ReadOnlyFolder::Make({{"memo.txt", "old text\r\n"}}, &why);
    // Skipped when no read-only folder can be made; the reason is in why.
    if (!ro) GTEST_SKIP() << why;
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(*ro / "memo.txt", "new text\r\n", &error));
    EXPECT_NE(error, "");
    // Creating a new file there fails too.
    EXPECT_FALSE(WriteFileAtomically(*ro / "fresh.txt", "new text\r\n", &error));
    EXPECT_EQ(Slurp(*ro / "memo.txt"), "old text\r\n");
    EXPECT_EQ(Listing(ro->path()), std::set<std::string>{"memo.txt"});
}

TEST(AtomicWrite, FullDiskLeavesTheOldFileAndNoTemporary) {
    filetest::FullDiskFolder disk;
    SCOPED_TRACE("full disk made with " + disk.method());
    const std::string old = "old text that must survive\r\n";
    // Twice the folder's limit, so the write cannot fit.
    const std::string big(2 * filetest::FullDiskFolder::kLimit, 'n');
    Spit(disk / "memo.txt", old);
    // Taken before filling, so any leftover temporary would show.
    const auto before = disk.Listing();
    disk.Fill();
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(disk / "memo.txt", big, &error));
    EXPECT_NE(error, "");
    // The locked variant reports failure as -1.
    EXPECT_EQ(WriteFileAtomicallyLocked(disk / "memo.txt", big, &error), -1);
    disk.MakeRoom();
    EXPECT_EQ(Slurp(disk / "memo.txt"), old);
    EXPECT_EQ(disk.Listing(), before);
}

// A reader never sees a mixture of two versions, nor a short or empty file.
TEST(AtomicWrite, ConcurrentReaderSeesOnlyWholeVersions) {
    filetest::TempFolder dir;
    const std::string path = dir / "memo.txt";
    // The two versions differ in size, so a torn or short read matches neither.
    const std::string a(200 * 1024, 'a'), b(70 * 1024, 'b');
    Spit(path, a);
    pid_t writer = ::fork();
    // The child writes the versions in turn. _exit skips the exit handlers of the copied process.
    if (writer == 0) {
        for (int i = 0; i < 150; ++i)
            if (!WriteFileAtomically(path, (i % 2) ? a : b, nullptr)) ::_exit(1);
        ::_exit(0);
    }
    int reads = 0, torn = 0;
    int status = 0;
    // Keeps reading while the child runs; WNOHANG returns 0 until it exits.
    while (::waitpid(writer, &status, WNOHANG) == 0) {
        std::string got;
        ASSERT_TRUE(ReadWholeFile(path, &got, nullptr));
        ++reads;
        if (got != a && got != b) ++torn;
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    // Enough reads to have overlapped the writes.
    EXPECT_GT(reads, 10);
}

TEST(AtomicWrite, LockedVariantHandsBackTheLockedNewFile) {
    filetest::TempFolder dir;
    const std::string path = dir / "memo.txt";
    Spit(path, "old");
    int fd = WriteFileAtomicallyLocked(path, "new bytes", nullptr);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Slurp(path), "new bytes");
    // The returned descriptor holds a lock that another process cannot take while it stays open.
    EXPECT_FALSE(filetest::OtherProcessCanLock(path));
    char buf[16] = {};
    EXPECT_EQ(::pread(fd, buf, sizeof buf, 0), 9);  // opened for reading too
    EXPECT_EQ(std::string(buf, 9), "new bytes");
    ::close(fd);
    // Closing the descriptor releases the lock.
    EXPECT_TRUE(filetest::OtherProcessCanLock(path));
}

TEST(ReadWhole, ReadsEveryByteAndReportsFailures) {
    filetest::TempFolder dir;
    Spit(dir / "all.bin", AllBytes());
    std::string out, error;
    ASSERT_TRUE(ReadWholeFile(dir / "all.bin", &out, &error));
    EXPECT_EQ(out, AllBytes());
    ::mkfifo((dir / "pipe").c_str(), 0644);  // must not hang waiting for a writer
    // A missing file, a folder, a FIFO and an endless device must all fail.
    for (std::string bad : {dir / "missing", dir.path(), dir / "pipe", std::string("/dev/zero")}) {
        out = "untouched";
        EXPECT_FALSE(ReadWholeFile(bad, &out, &error)) << bad;
        EXPECT_NE(error, "");
        // A failed read leaves out unchanged.
        EXPECT_EQ(out, "untouched");
    }
}

}  // namespace
