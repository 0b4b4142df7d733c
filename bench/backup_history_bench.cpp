// The backups window's logic: listing a folder with 1,000 backups of a memo, counting
// how each differs from the memo, and the differences of two 20 MB Shift_JIS texts with
// one line in a hundred changed, in two ways: lines rewritten (new lines the other text
// lacks) and lines removed and copied elsewhere (every line still in both texts, so the
// search has to find its way). Beside the last, the real `diff` on the same files.
// Run: build/bench/backup_history_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>

#include "SjisCorpus.h"
#include "app/logic/BackupComparer.h"
#include "app/logic/BackupList.h"
#include "app/logic/DiffHunks.h"
#include "app/logic/LineDiff.h"
#include "app/logic/NormalForm.h"
#include "app/logic/RecoveryFile.h"

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A memo folder with `count` backups of output.txt: date-and-time names for most, the
// .bak names, ten generations and ten declined copies; and 1,000 other files.
struct BackupFolder {
    std::string dir = fs::temp_directory_path() / "quillora-backup-history-bench";
    std::string memo = dir + "/memo/output.txt";
    std::string recovery = dir + "/recovery";
    explicit BackupFolder(int count, const std::string& text) {
        fs::remove_all(dir);
        fs::create_directories(dir + "/memo");
        fs::create_directories(recovery);
        Write(memo, text);
        int made = 0;
        Write(dir + "/memo/output.bak", text), ++made;
        Write(dir + "/memo/output.txt.bak", text), ++made;
        for (int g = 0; g < 10; ++g, ++made) Write(dir + "/memo/output.b0" + std::to_string(g), text);
        for (int d = 0; d < 10; ++d, ++made)
            Write(recovery + "/" + recovery::AsideNameFor(memo, {2024, 1, 1, 0, 0, d}, 1),
                  recovery::Compose(memo, text));
        for (int minute = 0; made < count; ++minute, ++made) {
            char name[32];
            std::snprintf(name, sizeof name, "/memo/2024%02d%02d%02d%02d.txt", 1 + minute / 44640 % 12,
                          1 + minute / 1440 % 28, minute / 60 % 24, minute % 60);
            Write(dir + name, text + std::to_string(minute) + "\r\n");
        }
        for (int other = 0; other < 1000; ++other) Write(dir + "/memo/other" + std::to_string(other) + ".txt", "x");
    }
    ~BackupFolder() { fs::remove_all(dir); }
};

void BM_ListBackups(benchmark::State& state) {
    BackupFolder folder(static_cast<int>(state.range(0)), makeCorpus(CorpusKind::plain, 4096));
    std::size_t found = 0;
    for (auto _ : state) found = ListBackups({folder.memo, folder.recovery, std::nullopt}).size();
    state.counters["backups"] = static_cast<double>(found);
}
BENCHMARK(BM_ListBackups)->Arg(1000)->Unit(benchmark::kMillisecond);

// Listing, then every backup read and counted by the worker, as the window gets them.
void BM_ListAndCountAll(benchmark::State& state) {
    const std::string text = makeCorpus(CorpusKind::plain, static_cast<std::size_t>(state.range(1)));
    BackupFolder folder(static_cast<int>(state.range(0)), text);
    for (auto _ : state) {
        std::mutex mutex;
        std::condition_variable wake;
        std::size_t counted = 0;
        BackupComparer* self = nullptr;
        BackupComparer comparer([&] {
            std::lock_guard<std::mutex> lock(mutex);
            counted += self->TakeOutcomes().size();
            wake.notify_all();
        });
        self = &comparer;
        std::vector<BackupEntry> entries = ListBackups({folder.memo, folder.recovery, std::nullopt});
        const std::size_t total = entries.size();
        comparer.SetCurrent(text, {});
        comparer.SetEntries(1, std::move(entries), folder.memo, 0);
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return counted >= total; });
    }
}
BENCHMARK(BM_ListAndCountAll)->Args({1000, 4096})->Args({1000, 65536})->Unit(benchmark::kMillisecond)->UseRealTime();

enum class Edit { Rewritten, Moved };

// The memo (20 MB of corpus) and a backup of it with one line in a hundred changed.
struct Pair {
    std::string current, backup;
    Pair(Edit edit) {
        current = makeCorpus(CorpusKind::plain, 20u << 20);
        const std::vector<std::string_view> lines = SplitLines(current);
        std::mt19937 rng(27);
        backup.reserve(current.size() + 1024);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (rng() % 100 != 0) {
                backup.append(lines[i]).append("\r\n");
            } else if (edit == Edit::Rewritten) {
                backup.append("書き換えた行 ").append(std::to_string(i)).append("\r\n");
            } else if (rng() % 2) {  // removed here ...
            } else {                 // ... or a copy of a line from elsewhere put in
                backup.append(lines[i]).append("\r\n").append(lines[rng() % lines.size()]).append("\r\n");
            }
        }
    }
};

// What the worker does for the chosen backup once both texts are in memory.
void BM_Diff20MB(benchmark::State& state) {
    const Pair pair(static_cast<Edit>(state.range(0)));
    std::size_t changed = 0, rows = 0;
    for (auto _ : state) {
        const auto oldLines = SplitLines(pair.backup);
        const auto newLines = SplitLines(pair.current);
        const LineTable table(newLines);
        const linediff::Comparison c = linediff::Compare(oldLines, newLines, table);
        const auto hunks = linediff::HunksOf(c.changes, oldLines.size(), newLines.size());
        rows = linediff::RowsOf(hunks, c.changes).size();
        changed = c.removed + c.added;
        if (!c.smallest) state.SkipWithError("not the smallest difference");
    }
    state.counters["lines"] = static_cast<double>(SplitLines(pair.current).size());
    state.counters["changed"] = static_cast<double>(changed);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Diff20MB)->Arg(static_cast<int>(Edit::Rewritten))->Arg(static_cast<int>(Edit::Moved))
    ->Unit(benchmark::kMillisecond);

// The same texts through `diff -u --minimal` (files on disk, output thrown away).
void BM_Diff20MBGnuDiff(benchmark::State& state) {
    const Pair pair(static_cast<Edit>(state.range(0)));
    const std::string dir = fs::temp_directory_path() / "quillora-backup-history-bench-diff";
    fs::create_directories(dir);
    Write(dir + "/backup", pair.backup);
    Write(dir + "/current", pair.current);
    const std::string command = "diff -u --minimal " + dir + "/backup " + dir + "/current > /dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
    fs::remove_all(dir);
}
BENCHMARK(BM_Diff20MBGnuDiff)->Arg(static_cast<int>(Edit::Rewritten))->Arg(static_cast<int>(Edit::Moved))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
