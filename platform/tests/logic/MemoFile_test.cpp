/*
 * Tests MemoFile against real files and other processes. Open takes a lock that no other process
 * can take, while others can still read the file, and fails on anything that is not an existing
 * writable regular file. ReadAll reads the file's current content in full. Rewrite replaces the
 * content but keeps the lock, the mode and any symbolic link, and it leaves the old text in place
 * when it fails. CreateEmpty only adds files that are missing. The last tests make another process
 * rewrite the memo while this one keeps trying to open it.
 */
#include "platform/logic/MemoFile.h"

#include <gtest/gtest.h>

#include <sys/file.h>

#include <chrono>

#include "FileTestSupport.h"

namespace {

using filetest::OtherProcessCanLock;
using filetest::Slurp;
using filetest::Spit;

// Lone LF, lone CR, NUL, undefined single bytes, a lone lead byte at the end.
const std::string kOddBytes = std::string("a\nb\rc\r\n\0d", 9) + "\x80\xa0\xfd\xfe\xff\x87\x90\xed\x40\x81";

TEST(MemoFileOpen, HoldsTheFileLockedAgainstOtherProcessesButReadable) {
    filetest::TempFolder dir;
    const std::string path = dir / "output.txt";
    Spit(path, kOddBytes);
    MemoFile memo;
    std::string error;
    ASSERT_TRUE(memo.Open(path, &error)) << error;
    EXPECT_TRUE(memo.IsOpen());
    EXPECT_EQ(memo.Path(), path);
    EXPECT_FALSE(OtherProcessCanLock(path));
    EXPECT_EQ(Slurp(path), kOddBytes);  // others may still read it

    std::string bytes;
    ASSERT_TRUE(memo.ReadAll(&bytes, &error));
    EXPECT_EQ(bytes, kOddBytes);

    MemoFile second;
    // A second MemoFile is refused inside the same process too, and it reports why.
    EXPECT_FALSE(second.Open(path, &error));
    EXPECT_NE(error, "");

    memo.Close();
    EXPECT_FALSE(memo.IsOpen());
    EXPECT_TRUE(OtherProcessCanLock(path));
    // Close frees the lock, so the object that was refused earlier can now open the file.
    EXPECT_TRUE(second.Open(path, &error)) << error;
}

TEST(MemoFileOpen, FailsOnWhatCannotBeAMemo) {
    filetest::TempFolder dir;
    ::mkdir((dir / "folder").c_str(), 0755);
    ::mkfifo((dir / "pipe").c_str(), 0644);
    for (const char* name : {"missing.txt", "folder", "pipe", "no-folder/memo.txt"}) {
        MemoFile memo;
        std::string error;
        EXPECT_FALSE(memo.Open(dir / name, &error)) << name;
        EXPECT_NE(error, "") << name;
        EXPECT_FALSE(memo.IsOpen()) << name;
    }
    // A failed Open never creates the file; CreateEmpty is the call that does that.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.txt"));
}

TEST(MemoFileOpen, FailsOnAReadOnlyFile) {
    std::string why;
    auto ro = filetest::ReadOnlyFolder::Make({{"memo.txt", "text"}}, &why);
    // A read-only folder cannot be made everywhere, so the test is skipped and the reason is
    // given.
    if (!ro) GTEST_SKIP() << why;
    ::chmod((*ro / "memo.txt").c_str(), 0444);  // fails harmlessly on a read-only tmpfs
    MemoFile memo;
    std::string error;
    EXPECT_FALSE(memo.Open(*ro / "memo.txt", &error));
    EXPECT_NE(error, "");
}

TEST(MemoFileOpen, FileLockedByAnotherProcessCannotBeOpenedUntilItDies) {
    filetest::TempFolder dir;
    const std::string path = dir / "memo.txt";
    Spit(path, "text");
    filetest::HolderProcess holder([&] {
        // The holder uses a plain flock on a read-only descriptor, and that alone must block Open.
        int fd = ::open(path.c_str(), O_RDONLY);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    });
    ASSERT_TRUE(holder.SetupOk());
    MemoFile memo;
    std::string error;
    EXPECT_FALSE(memo.Open(path, &error));
    EXPECT_NE(error, "");
    holder.Kill();  // a killed holder leaves no lock behind
    // The same object that was refused earlier opens the file once the holder is dead.
    EXPECT_TRUE(memo.Open(path, &error)) << error;
}

// The text is read into a buffer of the file's size: files of every size around the
// read steps come back whole, and so does a file that changed size after it was opened.
TEST(MemoFileOpen, ReadsFilesOfAnySizeWhole) {
    filetest::TempFolder dir;
    const std::string path = dir / "output.txt";
    std::string pattern;
    // Because 7 is odd, i*7+1 gives 251 different byte values, and 251 does not divide any power
    // of two. A block that is lost, repeated or moved therefore changes the content.
    for (int i = 0; i < 251; ++i) pattern += static_cast<char>(i * 7 + 1);
    auto bytesOf = [&pattern](std::size_t n) {
        std::string s;
        while (s.size() < n) s += pattern;
        s.resize(n);
        return s;
    };
    // The sizes lie around 65536 and reach 3 MiB (3 << 20 = 3145728).
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                          std::size_t{65537}, std::size_t{3} << 20}) {
        Spit(path, bytesOf(n));
        MemoFile memo;
        std::string bytes, error;
        ASSERT_TRUE(memo.Open(path, &error)) << error;
        ASSERT_TRUE(memo.ReadAll(&bytes, &error)) << error;
        // Comparing with == inside EXPECT_TRUE keeps a failure from printing megabytes of content.
        EXPECT_TRUE(bytes == bytesOf(n)) << n;
        // ReadAll must use the file's size now, not the size it had when it was opened: n + 70000
        // bytes must come back.
        Spit(path, bytesOf(n + 70000));  // grown under the open memo
        ASSERT_TRUE(memo.ReadAll(&bytes, &error)) << error;
        EXPECT_TRUE(bytes == bytesOf(n + 70000)) << n;
    }
}

TEST(MemoFileOpen, OpeningAnotherFileReleasesTheFirst) {
    filetest::TempFolder dir;
    Spit(dir / "a.txt", "A");
    Spit(dir / "b.txt", "B");
    MemoFile memo;
    ASSERT_TRUE(memo.Open(dir / "a.txt", nullptr));
    ASSERT_TRUE(memo.Open(dir / "b.txt", nullptr));
    // Opening b.txt on the same object released the lock on a.txt.
    EXPECT_TRUE(OtherProcessCanLock(dir / "a.txt"));
    EXPECT_FALSE(OtherProcessCanLock(dir / "b.txt"));
    std::string bytes;
    ASSERT_TRUE(memo.ReadAll(&bytes, nullptr));
    EXPECT_EQ(bytes, "B");
}

TEST(MemoFileCreate, CreatesOnlyWhatIsMissing) {
    filetest::TempFolder dir;
    Spit(dir / "existing.txt", "keep me");
    ::mkdir((dir / "real").c_str(), 0755);
    ::symlink("real/target.txt", (dir / "link.txt").c_str());
    std::string error;
    // An existing file is left untouched, and CreateEmpty still counts that as success.
    EXPECT_TRUE(MemoFile::CreateEmpty(dir / "existing.txt", &error)) << error;
    EXPECT_EQ(Slurp(dir / "existing.txt"), "keep me");
    EXPECT_TRUE(MemoFile::CreateEmpty(dir / "output.txt", &error)) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "output.txt"));
    EXPECT_EQ(std::filesystem::file_size(dir / "output.txt"), 0u);
    // Through a dangling link, the target is created and the link stays a link.
    EXPECT_TRUE(MemoFile::CreateEmpty(dir / "link.txt", &error)) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "real/target.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
    EXPECT_FALSE(MemoFile::CreateEmpty(dir / "no-folder/output.txt", &error));
    EXPECT_NE(error, "");
}

TEST(MemoFileRewrite, ReplacesTheContentAndKeepsTheLock) {
    filetest::TempFolder dir;
    const std::string path = dir / "memo.txt";
    // The old text is longer than every new one, so a tail left over from it would show in the
    // checks below.
    Spit(path, "a long old text that is longer than the new one\r\n");
    ::chmod(path.c_str(), 0640);
    MemoFile memo;
    ASSERT_TRUE(memo.Open(path, nullptr));
    // Each pass tries another content on the same open memo: a short line, the odd bytes, and
    // empty.
    for (const std::string& data : {std::string("short\r\n"), kOddBytes, std::string()}) {
        std::string error;
        ASSERT_TRUE(memo.Rewrite(data, &error)) << error;
        EXPECT_EQ(Slurp(path), data);
        std::string back;
        ASSERT_TRUE(memo.ReadAll(&back, nullptr));
        EXPECT_EQ(back, data);
        EXPECT_FALSE(OtherProcessCanLock(path)) << "the new file is not locked";
        EXPECT_EQ(filetest::ModeOf(path), 0640u);
    }
    memo.Close();
    EXPECT_TRUE(OtherProcessCanLock(path));
}

TEST(MemoFileRewrite, ThroughALinkTheLinkStays) {
    filetest::TempFolder dir;
    Spit(dir / "target.txt", "old");
    ::symlink("target.txt", (dir / "memo.txt").c_str());
    MemoFile memo;
    ASSERT_TRUE(memo.Open(dir / "memo.txt", nullptr));
    ASSERT_TRUE(memo.Rewrite("new", nullptr));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "memo.txt"));
    EXPECT_EQ(Slurp(dir / "target.txt"), "new");
    EXPECT_FALSE(OtherProcessCanLock(dir / "target.txt"));
}

TEST(MemoFileRewrite, FullDiskKeepsTheOldContentAndTheLock) {
    filetest::FullDiskFolder disk;
    SCOPED_TRACE("full disk made with " + disk.method());
    const std::string path = disk / "memo.txt";
    const std::string old = "what the user had\r\n";
    // Twice the folder's limit, so this content cannot fit on the filled disk.
    const std::string big(2 * filetest::FullDiskFolder::kLimit, 'x');
    Spit(path, old);
    MemoFile memo;
    ASSERT_TRUE(memo.Open(path, nullptr));
    // Both calls run while the disk is full, and their results are checked only after MakeRoom, so
    // a failed ASSERT cannot leave the disk full.
    disk.Fill();
    std::string error;
    bool written = memo.Rewrite(big, &error);
    std::string back;
    bool read = memo.ReadAll(&back, nullptr);
    disk.MakeRoom();
    EXPECT_FALSE(written);
    EXPECT_NE(error, "");
    EXPECT_TRUE(memo.IsOpen());
    EXPECT_EQ(Slurp(path), old);
    EXPECT_FALSE(OtherProcessCanLock(path));
    ASSERT_TRUE(read);
    EXPECT_EQ(back, old);

    // With room again, the same object can retry without being reopened.
    EXPECT_TRUE(memo.Rewrite(big, &error)) << "retry with room again: " << error;
    EXPECT_EQ(Slurp(path), big);
}

TEST(MemoFileRewrite, NotOpenIsAnError) {
    MemoFile memo;
    std::string error;
    EXPECT_FALSE(memo.Rewrite("x", &error));
    EXPECT_NE(error, "");
    std::string out;
    // ReadAll also fails when nothing is open.
    EXPECT_FALSE(memo.ReadAll(&out, &error));
}

}  // namespace

namespace {

// Another copy of the program keeps replacing the memo it holds. Opening the memo here
// must never end holding a file: either the one being replaced (locked) or an old one
// that a replacement has already unlinked, whose text would later overwrite the other
// copy's.
TEST(MemoFileOpen, NeverHoldsAFileThatAReplacementTookTheNameFrom) {
    filetest::TempFolder dir;
    const std::string path = dir / "memo.txt";
    Spit(path, "start");
    // The pipe holds the parent back until the child has opened the memo and holds it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t other = ::fork();
    if (other == 0) {
        MemoFile theirs;
        if (!theirs.Open(path, nullptr)) ::_exit(1);
        (void)!::write(ready[1], "x", 1);
        for (int i = 0;; ++i)
            if (!theirs.Rewrite("their text " + std::to_string(i), nullptr)) ::_exit(2);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    int held = 0, refused = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
        // Each ours is destroyed at the end of its pass, which gives up any lock before the next
        // Open.
        MemoFile ours;
        if (ours.Open(path, nullptr)) {
            ++held;
        } else {
            ++refused;
        }
    }
    ::kill(other, SIGKILL);
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the other copy stopped on its own";
    // Every open must be refused, since any file obtained here would be the locked one or an old
    // one that was already unlinked.
    EXPECT_EQ(held, 0) << "of " << held + refused << " opens";
    // More than 100 refusals show that the loop really ran many opens while the child was
    // rewriting.
    EXPECT_GT(refused, 100);
}

// Held with flock and written in place (a second name forbids a replacement): the lock
// stays, and it is the same file.
TEST(MemoFileRewrite, InPlaceKeepsTheFileAndTheLock) {
    filetest::TempFolder dir;
    const std::string path = dir / "memo.txt";
    Spit(path, "a long old text that is longer than the new one\r\n");
    ::link(path.c_str(), (dir / "second.txt").c_str());
    MemoFile memo;
    ASSERT_TRUE(memo.Open(path, nullptr));
    // Identity is taken before and after Rewrite to show that the memo still holds the same file.
    const auto before = memo.Identity();
    std::string error;
    ASSERT_TRUE(memo.Rewrite("short\r\n", &error)) << error;
    EXPECT_EQ(memo.Identity(), before);
    EXPECT_EQ(Slurp(path), "short\r\n");
    // The second name sees the new text as well, so the data went into the same file, not into a
    // new one.
    EXPECT_EQ(Slurp(dir / "second.txt"), "short\r\n");
    EXPECT_FALSE(OtherProcessCanLock(path));
    std::string back;
    ASSERT_TRUE(memo.ReadAll(&back, nullptr));
    EXPECT_EQ(back, "short\r\n");
}

}  // namespace
