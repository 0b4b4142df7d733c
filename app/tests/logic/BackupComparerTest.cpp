// The worker that compares the memo with its backups: every backup counted, the chosen
// one folded into rows, files that change or go while the window is open.
#include "app/logic/BackupComparer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>

#include "app/logic/NormalForm.h"
#include "platform/tests/logic/FileTestSupport.h"

namespace {

using Outcome = BackupComparer::Outcome;

// Each test gets a temporary folder with an empty memo output.txt and a recovery subfolder. The
// comparer's callback only raises a flag under the mutex, and results are collected on the test
// thread through Gather inside WaitFor.
class BackupComparerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(folder / "recovery");
        filetest::Spit(Memo(), "");
    }
    std::string Memo() const { return folder / "output.txt"; }

    // Everything the worker reports, gathered as it comes.
    void Gather() {
        // Keyed by listing and index, so a later listing's outcomes sit beside an earlier one's
        // instead of replacing them; a repeat for the same key overwrites.
        for (Outcome& o : comparer.TakeOutcomes()) outcomes[{o.listing, o.index}] = o;
        if (auto s = comparer.TakeShown()) shown.push_back(std::move(*s));
    }
    template <typename Done>
    bool WaitFor(Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            Gather();
            // Gather runs before the check and again after each wake, so results reported before
            // the wait began are not missed.
            if (done()) return true;
            std::unique_lock<std::mutex> lock(mutex);
            // wait_until with a predicate returns false only when the 20 second deadline passes
            // with no news; clearing news makes the next wait sleep until the callback fires
            // again.
            if (wake.wait_until(lock, until, [&] { return news; }) == false) return false;
            news = false;
        }
    }
    std::vector<BackupEntry> List() { return ListBackups({Memo(), folder / "recovery", std::nullopt}); }
    void Start(uint64_t listing) {
        entries = List();
        comparer.SetEntries(listing, entries, Memo(), 0);
    }

    filetest::TempFolder folder;
    std::mutex mutex;
    std::condition_variable wake;
    bool news = false;
    BackupComparer comparer{[this] {
        std::lock_guard<std::mutex> lock(mutex);
        news = true;
        wake.notify_all();
    }};
    std::vector<BackupEntry> entries;
    std::map<std::pair<uint64_t, std::size_t>, Outcome> outcomes;
    std::vector<BackupComparer::Shown> shown;
};

TEST_F(BackupComparerTest, CountsEveryBackupAndShowsTheChosenOne) {
    filetest::Spit(folder / "output.b00", "one\r\ntwo\r\nthree\r\n");
    filetest::Spit(folder / "output.b01", "one\r\n2\r\nthree\r\nfour\r\n");
    filetest::Spit(folder / "output.b02", "one\r\ntwo\r\nthree\r\nfour\r\n");
    // The window hands over the editor's buffer; the memo's bytes are made on the worker.
    comparer.SetCurrent("one\r\ntwo\r\nthree", [](std::string s) { return IntoNormalForm(std::move(s)); });
    // The buffer handed to SetCurrent lacks a final line break. Its converter runs on the worker,
    // and the current bytes checked below show that the result ends in one.
    Start(1);
    ASSERT_TRUE(WaitFor([&] { return outcomes.size() == 3; }));
    ASSERT_EQ(entries.size(), 3u);
    std::map<std::string, std::pair<std::size_t, std::size_t>> counts;
    for (const auto& [key, o] : outcomes) {
        EXPECT_EQ(o.read, BackupRead::Text);
        EXPECT_TRUE(o.smallest);
        counts[entries[key.second].name] = {o.removed, o.added};
    }
    // The first count is lines of the backup missing from the memo, the second is memo lines
    // missing from the backup. b01 has 2 and four extra and lacks two, giving 2 and 1; b02 only
    // has four extra.
    EXPECT_EQ(counts["output.b00"], (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(counts["output.b01"], (std::pair<std::size_t, std::size_t>{2, 1}));
    EXPECT_EQ(counts["output.b02"], (std::pair<std::size_t, std::size_t>{1, 0}));

    std::size_t b01 = 0;
    while (entries[b01].name != "output.b01") ++b01;
    comparer.Choose(b01);
    ASSERT_TRUE(WaitFor([&] { return !shown.empty(); }));
    const BackupComparer::Shown& s = shown.back();
    EXPECT_EQ(s.outcome.index, b01);
    ASSERT_TRUE(s.backup);
    EXPECT_EQ(s.backup->bytes, "one\r\n2\r\nthree\r\nfour\r\n");
    EXPECT_EQ(s.current->bytes, "one\r\ntwo\r\nthree\r\n");
    // The backup is on the minus side with 4 lines and the memo on the plus side with 3.
    EXPECT_EQ(linediff::UnifiedText(s.hunks, s.rows, s.backup->lines, s.current->lines),
              "@@ -1,4 +1,3 @@\n one\n-2\n+two\n three\n-four\n");
}

TEST_F(BackupComparerTest, ABackupChangedOrGoneSinceTheListingIsReadAsItIsNow) {
    filetest::Spit(folder / "output.bak", "a\r\n");
    filetest::Spit(folder / "output.b00", "a\r\nb\r\n");
    comparer.SetCurrent("a\r\n", {});
    Start(1);
    ASSERT_TRUE(WaitFor([&] { return outcomes.size() == 2; }));
    // After listing 1 is counted, b00 disappears and bak changes size, so the new listing holds
    // only bak. Removing bak before SetEntries makes the chosen entry unreadable at the moment it
    // is read.
    std::filesystem::remove(folder / "output.b00");
    filetest::Spit(folder / "output.bak", "x\r\ny\r\nz\r\n");  // another size: counted anew
    entries = List();
    ASSERT_EQ(entries.size(), 1u);
    std::filesystem::remove(folder / "output.bak");
    comparer.SetEntries(2, entries, Memo(), 0);
    comparer.Choose(0);
    ASSERT_TRUE(WaitFor([&] { return !shown.empty(); }));
    EXPECT_EQ(shown.back().outcome.listing, 2u);
    EXPECT_EQ(shown.back().outcome.read, BackupRead::Failed);
    EXPECT_EQ(shown.back().outcome.error, ENOENT);
    EXPECT_FALSE(shown.back().backup);
}

TEST_F(BackupComparerTest, ACountOfAFileUnchangedSinceIsTakenOverByTheNextListing) {
    filetest::Spit(folder / "output.bak", "a\r\nb\r\n");
    comparer.SetCurrent("a\r\n", {});
    Start(1);
    ASSERT_TRUE(WaitFor([&] { return outcomes.size() == 1; }));
    // Same file, size and time, but its bytes now unreadable in a way the count would see:
    // a relisting must not read it again.
    const auto time = std::filesystem::last_write_time(folder / "output.bak");
    // Rewriting with the same length and putting the old time back leaves size and time as listed
    // before, so listing 2's count for index 0 is taken from listing 1.
    filetest::Spit(folder / "output.bak", "a\r\nc\r\n");
    std::filesystem::last_write_time(folder / "output.bak", time);
    Start(2);
    ASSERT_TRUE(WaitFor([&] { return outcomes.count(std::pair<uint64_t, std::size_t>{2, 0}) == 1; }));
    EXPECT_EQ((outcomes[{2, 0}].removed), 1u);
    // Choosing it reads it whatever was counted.
    comparer.Choose(0);
    ASSERT_TRUE(WaitFor([&] { return !shown.empty(); }));
    EXPECT_EQ(shown.back().backup->bytes, "a\r\nc\r\n");
}

TEST_F(BackupComparerTest, MakesStorageReadyOfTheSizeAsked) {
    std::string kept;
    kept.reserve(10);
    // Asks the worker for a string of exactly 1 MiB, handing over a string it may reuse;
    // TakeStorage yields the result once and then nothing.
    comparer.PrepareStorage(1 << 20, std::move(kept));
    std::optional<std::string> storage;
    ASSERT_TRUE(WaitFor([&] { return (storage = comparer.TakeStorage()).has_value(); }));
    EXPECT_EQ(storage->size(), 1u << 20);
    EXPECT_FALSE(comparer.TakeStorage());
}

TEST_F(BackupComparerTest, TheLastChoiceIsShownLast) {
    std::string big;
    // About two megabytes of repeated lines. The memo is set to the first half, so the large
    // backup gives the worker real work to compare.
    for (int i = 0; i < 200000; ++i) big += "line " + std::to_string(i % 1000) + "\r\n";
    filetest::Spit(folder / "output.b00", big);
    filetest::Spit(folder / "output.b01", "small\r\n");
    comparer.SetCurrent(big.substr(0, big.size() / 2), {});
    Start(1);
    // Listing order follows the files' times, so the large backup's index is looked up rather than
    // assumed.
    const std::size_t large = entries[0].name == "output.b00" ? 0 : 1, small = 1 - large;
    comparer.Choose(large);
    comparer.Choose(small);
    // Large then small are chosen back to back, and the wait ends only once the small one is the
    // latest shown, whatever was shown before it.
    ASSERT_TRUE(WaitFor([&] { return !shown.empty() && shown.back().outcome.index == small; }));
    comparer.Choose(large);
    ASSERT_TRUE(WaitFor([&] { return shown.back().outcome.index == large; }));
    EXPECT_EQ(shown.back().backup->bytes.size(), big.size());
}

}  // namespace
