/*
 * Tests the recovery store's free functions and the RecoveryWriter that runs them on a thread.
 * Each copy is one file in a store folder, named from the memo path by FileNameFor. It is written
 * whole with owner-only modes, and read back as Copy, None or Unusable. It can be removed, or
 * moved aside under a stamped name. The tests cover failures from a read-only folder, a full disk
 * or a killed writer: each must leave the previous copy byte for byte and no temporary. The writer
 * tests check that jobs run off the caller's thread, that a waiting job is replaced by a newer
 * one, and that a stamped job moves the old copy aside first.
 */
#include "app/logic/RecoveryStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "app/logic/RecoveryWriter.h"
#include "platform/tests/logic/FileTestSupport.h"

namespace {

using recovery::Found;
using recovery::Record;

const std::string kMemo = "/memo/folder/output.txt";

std::string CopyName() { return recovery::FileNameFor(kMemo); }

TEST(RecoveryStore, WritesACopyOnlyTheUserCanReadInFoldersOnlyTheUserCanEnter) {
    filetest::TempFolder home;
    // The test expects three folder levels to be made, each 0700: the state folder, one below it,
    // and the folder FolderFor returns.
    const std::string folder = recovery::FolderFor(home / "state", "");
    ::umask(022);
    std::string error;
    // With umask 022, a plain create would give 0644 files and 0755 folders, so the 0600 and 0700
    // checked next must be set by WriteCopy itself.
    ASSERT_TRUE(recovery::WriteCopy(folder, kMemo, "one\r\n", &error)) << error;
    EXPECT_EQ(filetest::ModeOf(folder + "/" + CopyName()), 0600u);
    for (const std::string& f : {home / "state", home / "state/Quillora", folder})
        EXPECT_EQ(filetest::ModeOf(f), 0700u) << f;
    // A second write replaces the first; the listing afterwards holds only the copy's name, so
    // whatever carried the new bytes is gone.
    ASSERT_TRUE(recovery::WriteCopy(folder, kMemo, "two\r\n", &error)) << error;
    EXPECT_EQ(filetest::Listing(folder), std::set<std::string>{CopyName()});  // no temporaries
    Record r;
    ASSERT_EQ(recovery::ReadCopy(folder, kMemo, &r), Found::Copy);
    EXPECT_EQ(r.memoPath, kMemo);
    EXPECT_EQ(r.text, "two\r\n");
    // No file exists under the name derived from the other memo path, which gives None rather than
    // Unusable.
    EXPECT_EQ(recovery::ReadCopy(folder, "/memo/folder/other.txt", &r), Found::None);
}

TEST(RecoveryStore, AnOpenFolderOfOursIsClosedAndSomeoneElsesIsRefused) {
    filetest::TempFolder home;
    ::chmod(home.path().c_str(), 0755);
    std::string error;
    // The folder was opened to 0755 just above; because it belongs to the test's own user,
    // WriteCopy narrows it back to 0700 and succeeds.
    ASSERT_TRUE(recovery::WriteCopy(home.path(), kMemo, "x", &error)) << error;
    EXPECT_EQ(filetest::ModeOf(home.path()), 0700u);
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a folder someone else's";
    ::chown(home.path().c_str(), 65534, 65534);
    // Once the folder belongs to another user id, WriteCopy refuses it, and the error text holds
    // "not our own".
    EXPECT_FALSE(recovery::WriteCopy(home.path(), kMemo, "y", &error));
    EXPECT_NE(error.find("not our own"), std::string::npos);
}

TEST(RecoveryStore, FilesThatAreNoWholeCopyOfThisMemoAreUnusable) {
    filetest::TempFolder folder;
    const std::string whole = recovery::Compose(kMemo, "text\r\n");
    // Four ways a file under this memo's copy name fails: cut 3 bytes short, empty, composed for
    // another memo path, and bytes in no copy format.
    const std::pair<const char*, std::string> cases[] = {
        {"cut short", whole.substr(0, whole.size() - 3)},
        {"empty", ""},
        {"another memo's", recovery::Compose("/memo/folder/other.txt", "text\r\n")},
        {"not a copy", "hello\n"},
    };
    // Each case overwrites the same file name, so ReadCopy sees exactly one candidate per round.
    for (const auto& [what, bytes] : cases) {
        filetest::Spit(folder / CopyName(), bytes);
        Record r;
        EXPECT_EQ(recovery::ReadCopy(folder.path(), kMemo, &r), Found::Unusable) << what;
    }
    std::filesystem::remove(folder / CopyName());
    // A folder under the copy's name is also Unusable, unlike the case below where the store
    // folder itself is a file.
    std::filesystem::create_directory(folder / CopyName());
    Record r;
    EXPECT_EQ(recovery::ReadCopy(folder.path(), kMemo, &r), Found::Unusable) << "a folder";
}

// A file where the folder of copies would be (a program named like the folder, in a state
// folder shared with it) holds no copy: nothing to warn of.
TEST(RecoveryStore, AFileInPlaceOfTheFolderHoldsNoCopy) {
    filetest::TempFolder folder;
    filetest::Spit(folder / "recovery", "a program, not a folder");
    Record r;
    // A regular file given as the store folder gives None, not Unusable.
    EXPECT_EQ(recovery::ReadCopy(folder.path() + "/recovery", kMemo, &r), Found::None);
}

TEST(RecoveryStore, RemovingAndPuttingAside) {
    filetest::TempFolder folder;
    std::string error, aside1, aside2;
    // Removing a copy that does not exist counts as success, while moving one aside fails.
    EXPECT_TRUE(recovery::RemoveCopy(folder.path(), kMemo, &error));  // none: fine
    EXPECT_FALSE(recovery::MoveCopyAside(folder.path(), kMemo, {}, &aside1, &error));
    const recovery::Stamp stamp{2024, 12, 31, 23, 59, 58};
    ASSERT_TRUE(recovery::WriteCopy(folder.path(), kMemo, "first", &error));
    // Both moves use the same stamp; the names checked below differ only by the counter
    // AsideNameFor takes, 1 then 2.
    ASSERT_TRUE(recovery::MoveCopyAside(folder.path(), kMemo, stamp, &aside1, &error)) << error;
    ASSERT_TRUE(recovery::WriteCopy(folder.path(), kMemo, "second", &error));
    ASSERT_TRUE(recovery::MoveCopyAside(folder.path(), kMemo, stamp, &aside2, &error)) << error;
    EXPECT_EQ(aside1, folder / recovery::AsideNameFor(kMemo, stamp, 1));
    EXPECT_EQ(aside2, folder / recovery::AsideNameFor(kMemo, stamp, 2));  // never over the first
    Record r;
    ASSERT_TRUE(recovery::Parse(filetest::Slurp(aside1), &r));
    EXPECT_EQ(r.text, "first");
    ASSERT_TRUE(recovery::Parse(filetest::Slurp(aside2), &r));
    EXPECT_EQ(r.text, "second");
    // After the move aside the copy's own name is free, so the memo reads as having no copy.
    EXPECT_EQ(recovery::ReadCopy(folder.path(), kMemo, &r), Found::None);
    ASSERT_TRUE(recovery::WriteCopy(folder.path(), kMemo, "third", &error));
    EXPECT_TRUE(recovery::RemoveCopy(folder.path(), kMemo, &error));
    // The two aside files remain; RemoveCopy deleted only the current copy, "third".
    EXPECT_EQ(filetest::Listing(folder.path()).size(), 2u);
}

TEST(RecoveryStore, AReadOnlyFolderKeepsTheOldCopyWhole) {
    const std::string old = recovery::Compose(kMemo, "old\r\n");
    std::string why, error;
    // Make reports through why when it cannot build a folder the test process is unable to write
    // into, and the test is skipped.
    auto folder = filetest::ReadOnlyFolder::Make({{CopyName(), old}}, &why);
    if (!folder) GTEST_SKIP() << why;
    EXPECT_FALSE(recovery::WriteCopy(folder->path(), kMemo, "new\r\n", &error));
    // The failed write leaves the old bytes unchanged and adds nothing to the folder.
    EXPECT_EQ(filetest::Slurp(*folder / CopyName()), old);
    EXPECT_EQ(filetest::Listing(folder->path()), std::set<std::string>{CopyName()});
    EXPECT_FALSE(recovery::RemoveCopy(folder->path(), kMemo, &error));
    // A null out-parameter for the aside path is accepted.
    EXPECT_FALSE(recovery::MoveCopyAside(folder->path(), kMemo, {}, nullptr, &error));
}

TEST(RecoveryStore, AFullDiskKeepsTheOldCopyWholeAndLeavesNoTemporary) {
    filetest::FullDiskFolder disk;
    std::string error;
    ASSERT_TRUE(recovery::WriteCopy(disk.path(), kMemo, "old\r\n", &error)) << error;
    const std::string old = filetest::Slurp(disk / CopyName());
    // Fill leaves too little room for the 200 KiB copy written next, so that write must fail
    // partway.
    disk.Fill();
    EXPECT_FALSE(recovery::WriteCopy(disk.path(), kMemo, std::string(200 * 1024, 'n'), &error))
        << disk.method();
    disk.MakeRoom();
    EXPECT_EQ(filetest::Slurp(disk / CopyName()), old);
    // The only entry left is the old copy, so the failed write's temporary was removed.
    EXPECT_EQ(disk.Listing(), std::set<std::string>{CopyName()});
}

TEST(RecoveryStore, OnlyTheTemporariesOfWritersThatAreGoneAreRemoved) {
    filetest::TempFolder folder;
    // Forking and reaping a child gives a process id whose writer has exited.
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string name = CopyName();
    // The temporary names follow the form the store uses: a dot, the copy name, ".writing-", the
    // pid and a counter; the nested one adds ".tmp-" with the pid and two more numbers.
    const std::string dead = "." + name + ".writing-" + std::to_string(gone) + "-0";
    const std::string nested = "." + dead + ".tmp-" + std::to_string(gone) + "-1-2";
    // A temporary named with this process's own id belongs to a live writer and must stay.
    const std::string live = "." + name + ".writing-" + std::to_string(::getpid()) + "-3";
    for (const std::string& n : {dead, nested, live, name, std::string("notes.txt")})
        filetest::Spit(folder / n, "x");
    // Only names that look like a gone writer's temporary are removed; the copy itself and
    // "notes.txt" are kept.
    recovery::RemoveStaleTemporaries(folder.path());
    EXPECT_EQ(filetest::Listing(folder.path()),
              (std::set<std::string>{live, name, "notes.txt"}));
}

// A writer killed at any moment leaves a whole copy: the last one or the one before.
TEST(RecoveryStore, AKilledWriterNeverLeavesAPartialCopy) {
    filetest::TempFolder folder;
    std::string error;
    ASSERT_TRUE(recovery::WriteCopy(folder.path(), kMemo, "start", &error));
    std::mt19937 random(std::random_device{}());
    for (int run = 0; run < 20; ++run) {
        pid_t writer = ::fork();
        if (writer == 0) {
            // The child writes forever until it is killed; a null error pointer is accepted.
            for (int i = 0;; ++i) {
                // Copies of different sizes, each byte saying which copy it belongs to.
                std::string text(static_cast<std::size_t>(1 + (i * 7919) % 300000), char('a' + i % 26));
                recovery::WriteCopy(folder.path(), kMemo, text, nullptr);
            }
        }
        // A random wait of up to 0.2 s lands the kill at varied points inside a write.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 200000));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        Record r;
        ASSERT_EQ(recovery::ReadCopy(folder.path(), kMemo, &r), Found::Copy) << "run " << run;
        ASSERT_FALSE(r.text.empty());
        // The copy must read as whole and be made of a single letter, so it is not cut short and
        // not a mix of two writes.
        EXPECT_EQ(r.text.find_first_not_of(r.text[0]), std::string::npos) << "run " << run;
    }
}

TEST(RecoveryWriter, MakesTheBytesAndWritesThemOnItsOwnThread) {
    filetest::TempFolder folder;
    std::atomic<int> finished{0};
    // The callback counts finished jobs and is checked after polling below.
    RecoveryWriter writer([&] { ++finished; });
    std::thread::id madeOn;
    std::string snapshot(1000, 's');
    snapshot.reserve(2000);
    // The buffer's address is taken before the move, so the check further down can show the same
    // storage came back in the result.
    const char* const storage = snapshot.data();
    // The job gives the folder, the memo path, the snapshot, a function that turns the snapshot
    // into the text to store, no stamp, and tag 7.
    writer.Submit({folder.path(), kMemo, std::move(snapshot),
                   [&](std::string text) {
                       madeOn = std::this_thread::get_id();
                       text += "\r\n";
                       return text;
                   },
                   std::nullopt, 7});
    // Wait returns once the job is done; TakeResult then hands the result over once, and a second
    // call gives nothing.
    writer.Wait();
    std::optional<RecoveryWriter::Result> result = writer.TakeResult();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->tag, 7u);
    EXPECT_EQ(result->snapshot.data(), storage);  // handed back for the next snapshot
    EXPECT_NE(madeOn, std::this_thread::get_id());
    EXPECT_FALSE(writer.TakeResult());  // once
    Record r;
    ASSERT_EQ(recovery::ReadCopy(folder.path(), kMemo, &r), Found::Copy);
    EXPECT_EQ(r.text, std::string(1000, 's') + "\r\n");
    // The test allows the callback to arrive after Wait returns, and polls up to 100 × 10 ms
    // before expecting exactly one call.
    for (int i = 0; i < 100 && finished == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(finished, 1);
}

TEST(RecoveryWriter, AJobWaitingBehindAnotherGivesWayToANewerOne) {
    filetest::TempFolder folder;
    RecoveryWriter writer;
    std::atomic<bool> release{false};
    std::vector<std::string> made;
    auto job = [&](std::string text, bool hold) {
        return RecoveryWriter::Job{folder.path(), kMemo, text, [&made, &release, hold](std::string_view text) {
                                       while (hold && !release) std::this_thread::yield();
                                       made.emplace_back(text);
                                       return std::string(text);
                                   },
                                   std::nullopt, 0};
    };
    writer.Submit(job("first", true));
    // Without this pause the writer might not yet have started the first job, and the first job
    // could be replaced as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the first is under way
    writer.Submit(job("second", false));
    writer.Submit(job("third", false));
    release = true;
    writer.Wait();
    // "second" was never made: a job still waiting is replaced by a newer one, while the running
    // job finishes.
    EXPECT_EQ(made, (std::vector<std::string>{"first", "third"}));
    Record r;
    ASSERT_EQ(recovery::ReadCopy(folder.path(), kMemo, &r), Found::Copy);
    EXPECT_EQ(r.text, "third");
}

TEST(RecoveryWriter, ADeclinedCopyGoesAsideBeforeANewOneTakesItsName) {
    filetest::TempFolder folder;
    std::string error;
    ASSERT_TRUE(recovery::WriteCopy(folder.path(), kMemo, "declined", &error));
    RecoveryWriter writer;
    const recovery::Stamp stamp{2025, 1, 2, 3, 4, 5};
    // With a stamp, the existing copy is taken as declined and is moved aside under that stamp,
    // counter 1, before "new" is written.
    writer.Submit({folder.path(), kMemo, "new", [](std::string_view s) { return std::string(s); }, stamp, 1});
    writer.Wait();
    auto result = writer.TakeResult();
    ASSERT_TRUE(result && result->ok && result->movedAside);
    Record r;
    ASSERT_TRUE(recovery::Parse(filetest::Slurp(folder / recovery::AsideNameFor(kMemo, stamp, 1)), &r));
    EXPECT_EQ(r.text, "declined");
    ASSERT_EQ(recovery::ReadCopy(folder.path(), kMemo, &r), Found::Copy);
    EXPECT_EQ(r.text, "new");
}

TEST(RecoveryWriter, ADeclinedCopyThatCannotMoveIsNeverWrittenOver) {
    const std::string declined = recovery::Compose(kMemo, "declined");
    std::string why;
    auto folder = filetest::ReadOnlyFolder::Make({{CopyName(), declined}}, &why);
    if (!folder) GTEST_SKIP() << why;
    RecoveryWriter writer;
    bool made = false;
    writer.Submit({folder->path(), kMemo, "new",
                   [&](std::string_view s) {
                       made = true;
                       return std::string(s);
                   },
                   recovery::Stamp{}, 1});
    writer.Wait();
    auto result = writer.TakeResult();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_FALSE(result->movedAside);
    EXPECT_FALSE(made);
    EXPECT_EQ(filetest::Slurp(*folder / CopyName()), declined);
}

}  // namespace
