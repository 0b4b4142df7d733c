// A write killed midway leaves nothing behind for good: its new file has no name, or a
// hidden temporary name that the next write into the folder removes once no living
// writer holds it.
#include "platform/logic/FileReplacement.h"

#include <gtest/gtest.h>

#include <sys/file.h>

#include <random>

#include "FileTestSupport.h"
#include "platform/logic/AtomicFile.h"

namespace {

using filetest::Listing;
using filetest::Slurp;
using filetest::Spit;

std::set<std::string> Temporaries(const std::string& folder) {
    std::set<std::string> found;
    for (const std::string& name : Listing(folder))
        if (IsTemporaryName(name)) found.insert(name);
    return found;
}

TEST(TemporaryNames, OnlyTheFormWeGiveThem) {
    struct Case {
        const char* name;
        bool ours;
    } cases[] = {
        {".output.txt.tmp-123-0-45678", true},  {".Quillora.ini.tmp-1-2-3", true},
        {".a.tmp-1-2-3", true},                 {".x.tmp-1-2-3.tmp-4-5-6", true},
        {"output.txt.tmp-123-0-45678", false},  {".output.txt.tmp-123-0", false},
        {".output.txt.tmp-1-2-3-4", false},     {".output.txt.tmp-1-2-x", false},
        {".output.txt.tmp--2-3", false},        {"..tmp-1-2-3", false},
        {".tmp-1-2-3", false},                  {".output.txt", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsTemporaryName(c.name), c.ours) << c.name;
}

TEST(StaleTemporaries, TheNextWriteRemovesOursThatNoWriterHolds) {
    filetest::TempFolder dir;
    const std::string stale = ".output.txt.tmp-123-4-567";
    const std::string otherTarget = ".200412270905.txt.tmp-9-9-9";
    const std::string held = ".output.txt.tmp-124-4-567";
    const std::string notOurs[] = {".output.txt.tmp-x", "output.txt.tmp-1-2-3", ".notes.txt"};
    for (const std::string& name : {stale, otherTarget, held}) Spit(dir / name, "partial text");
    for (const std::string& name : notOurs) Spit(dir / name, "someone's file");
    ::symlink("output.txt", (dir / ".output.txt.tmp-5-5-5").c_str());
    filetest::HolderProcess writer([&] {
        int fd = ::open((dir / held).c_str(), O_RDONLY);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    });
    ASSERT_TRUE(writer.SetupOk());
    std::set<std::string> expected = {"output.txt", held, ".output.txt.tmp-5-5-5",
                                      std::begin(notOurs)[0], std::begin(notOurs)[1],
                                      std::begin(notOurs)[2]};
    if (::geteuid() == 0) {  // another user's leftover is theirs to remove
        Spit(dir / ".theirs.txt.tmp-1-1-1", "their text");
        ASSERT_EQ(::chown((dir / ".theirs.txt.tmp-1-1-1").c_str(), 4321, 4321), 0);
        expected.insert(".theirs.txt.tmp-1-1-1");
    }

    ASSERT_TRUE(WriteWholeFile(dir / "output.txt", "text", nullptr));
    EXPECT_EQ(Listing(dir.path()), expected);
    writer.Kill();
    RemoveStaleTemporaries(dir.path());
    expected.erase(held);
    EXPECT_EQ(Listing(dir.path()), expected);
}

// Where the file system has no unnamed files the new file carries a temporary name from
// the start; it is locked all the while, so no sweep takes it while its writer lives.
TEST(NamedReplacement, IsLockedWhileItsWriterLivesAndSweptOnceItDies) {
    filetest::TempFolder dir;
    const std::string target = dir / "output.txt";
    Spit(target, "old");
    filetest::HolderProcess writer([&] {
        static FileReplacement file;
        return file.Create(target, 0600, FileReplacement::Kind::Named) &&
               file.WriteAndFlush("half of the new");
    });
    ASSERT_TRUE(writer.SetupOk());
    std::set<std::string> temporaries = Temporaries(dir.path());
    ASSERT_EQ(temporaries.size(), 1u);
    RemoveStaleTemporaries(dir.path());
    EXPECT_EQ(Temporaries(dir.path()), temporaries);
    writer.Kill();
    RemoveStaleTemporaries(dir.path());
    EXPECT_EQ(Temporaries(dir.path()), std::set<std::string>{});
    EXPECT_EQ(Slurp(target), "old");

    FileReplacement file;
    ASSERT_TRUE(file.Create(target, 0600, FileReplacement::Kind::Named));
    ASSERT_TRUE(file.WriteAndFlush("new"));
    ASSERT_TRUE(file.Publish(target, true));
    EXPECT_EQ(Slurp(target), "new");
    EXPECT_EQ(Listing(dir.path()), std::set<std::string>{"output.txt"});
}

// Writers killed at random moments: the file is always one whole version, and once
// the next write has run no temporary is left.
TEST(KilledWrites, LeaveNoTemporaryBehind) {
    filetest::TempFolder dir;
    const std::string target = dir / "output.txt";
    const size_t size = 1 << 20;
    Spit(target, std::string(size, 'a'));
    std::mt19937 random(20241214);
    const int rounds = 60;
    int leftAtOnce = 0;
    for (int round = 0; round < rounds; ++round) {
        pid_t pid = ::fork();
        if (pid == 0) {
            for (char c = 'b';; c = c == 'z' ? 'b' : static_cast<char>(c + 1))
                WriteWholeFile(target, std::string(size, c), nullptr);
        }
        ASSERT_GT(pid, 0);
        ::usleep(static_cast<useconds_t>(random() % 15000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        leftAtOnce += static_cast<int>(Temporaries(dir.path()).size());
        std::string content = Slurp(target);
        ASSERT_EQ(content.size(), size) << "round " << round;
        ASSERT_EQ(content.find_first_not_of(content[0]), std::string::npos) << "round " << round;
    }
    // Unnamed new files leave nothing even at once; only the moment between naming and
    // renaming could, and the next write sweeps that.
    RecordProperty("temporaries_seen_right_after_kills", leftAtOnce);
    ASSERT_TRUE(WriteWholeFile(target, "last", nullptr));
    EXPECT_EQ(Listing(dir.path()), std::set<std::string>{"output.txt"});
}

}  // namespace
