// Reads the memo's backups and compares them with the memo on a thread of its own, so
// that the window listing them never waits for a large text.
//
// The memo's text is made once, from the copy of the editor's buffer the window hands
// over. Then two kinds of work: the backup the user chose (read, compared, folded into
// rows to show) comes first and interrupts whatever runs; in between, every listed
// backup is counted in turn (how many lines it differs in), newest first. The news
// callback runs on the worker's thread whenever there is something to take.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "app/logic/BackupList.h"
#include "app/logic/DiffHunks.h"
#include "app/logic/LineTable.h"

class BackupComparer {
public:
    // A text with its lines; never changed once made, so both threads may read it.
    struct Text {
        std::string bytes;
        std::vector<std::string_view> lines;  // into bytes
        std::size_t longestLine = 0;          // in bytes
    };
    // What is known of one listed backup.
    struct Outcome {
        uint64_t listing = 0;  // the listing the index belongs to
        std::size_t index = 0;
        BackupRead read = BackupRead::Failed;
        int error = 0;
        bool damaged = false;
        uint64_t textSize = 0;
        std::size_t removed = 0, added = 0;
        bool smallest = true;
    };
    // The chosen backup, ready to show.
    struct Shown {
        Outcome outcome;
        std::shared_ptr<const Text> current;
        std::shared_ptr<const Text> backup;  // null unless it was read
        std::vector<linediff::Hunk> hunks;
        std::vector<linediff::Row> rows;
    };

    explicit BackupComparer(std::function<void()> news);
    // Stops the work under way and waits for the thread; news is not called once this
    // has begun, so the object may be let go on another thread.
    ~BackupComparer();
    BackupComparer(const BackupComparer&) = delete;
    BackupComparer& operator=(const BackupComparer&) = delete;

    // Storage of `bytes` bytes made ready here (its pages touched), so that copying the
    // editor's buffer into it costs the window a plain memcpy and no page faults.
    // storage: what there is to build on (its room is kept).
    void PrepareStorage(std::size_t bytes, std::string storage);
    std::optional<std::string> TakeStorage();
    // The memo's text: makeText turns the window's copy into the memo's bytes.
    void SetCurrent(std::string document, std::function<std::string(std::string)> makeText);
    // A new listing: what was counted of files that are still the same is not counted again.
    void SetEntries(uint64_t listing, std::vector<BackupEntry> entries, std::string memoPath,
                    uint64_t availableMemory);
    // Shows entry index of the listing last set as soon as possible.
    void Choose(std::size_t index);

    std::vector<Outcome> TakeOutcomes();
    std::optional<Shown> TakeShown();

private:
    // A file that has not changed since it was counted: same file, time and size.
    using FileKey = std::tuple<dev_t, ino_t, int64_t, uint64_t>;

    void Run();
    std::shared_ptr<const Text> MakeCurrent(std::string document,
                                            const std::function<std::string(std::string)>& makeText);
    // Reads and compares entry; rows too when forShow. False when interrupted.
    bool Compare(const BackupEntry& entry, const std::string& memoPath, uint64_t memory,
                 bool forShow, Shown* out);

    std::function<void()> news_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> interrupt_{false};
    // Waiting work.
    std::optional<std::pair<std::size_t, std::string>> storageWanted_;
    std::optional<std::string> storageReady_;
    std::optional<std::pair<std::string, std::function<std::string(std::string)>>> document_;
    std::optional<std::size_t> chosen_;
    uint64_t listing_ = 0;
    std::vector<BackupEntry> entries_;
    std::vector<char> counted_;
    std::size_t nextCount_ = 0;
    std::string memoPath_;
    uint64_t availableMemory_ = 0;
    // Made on the worker.
    std::shared_ptr<const Text> current_;
    std::unique_ptr<LineTable> table_;
    std::map<FileKey, Outcome> known_;
    // Waiting to be taken.
    std::vector<Outcome> outcomes_;
    std::optional<Shown> shown_;
    std::thread thread_;  // last: started when everything else is in place
};
