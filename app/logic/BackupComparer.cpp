/*
 * Runs one worker thread that owns the memo's current text, its line table and a cache of results,
 * and serves requests the window's thread posts under one mutex. Each request sets a field, raises
 * interrupt_ so that a long comparison stops, and wakes the worker. The worker serves prepared
 * storage first, then a new memo text, then a chosen backup, then the next uncounted entry, and
 * drops the lock while it works. Results wait in outcomes_ and shown_ until the Take methods empty
 * them, and news_ is called with the lock released.
 */
#include "app/logic/BackupComparer.h"

#include <algorithm>
#include <utility>

#include "app/logic/LineDiff.h"
#include "app/logic/NormalForm.h"

namespace {

std::shared_ptr<BackupComparer::Text> TextOf(std::string bytes) {
    auto text = std::make_shared<BackupComparer::Text>();
    text->bytes = std::move(bytes);
    text->lines = SplitLines(text->bytes);
    for (std::string_view line : text->lines) text->longestLine = std::max(text->longestLine, line.size());
    return text;
}

}  // namespace

BackupComparer::BackupComparer(std::function<void()> news) : news_(std::move(news)) {
    thread_ = std::thread([this] { Run(); });
}

BackupComparer::~BackupComparer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        // interrupt_ also stops a comparison under way, so the join does not wait for it to
        // finish.
        interrupt_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void BackupComparer::PrepareStorage(std::size_t bytes, std::string storage) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        storageWanted_.emplace(bytes, std::move(storage));
    }
    wake_.notify_all();
}

std::optional<std::string> BackupComparer::TakeStorage() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(storageReady_, std::nullopt);
}

void BackupComparer::SetCurrent(std::string document, std::function<std::string(std::string)> makeText) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        document_.emplace(std::move(document), std::move(makeText));
        // Every entry is counted again against the new text; the worker clears known_ once it has
        // made that text.
        std::fill(counted_.begin(), counted_.end(), 0);
        nextCount_ = 0;
        interrupt_ = true;
    }
    wake_.notify_all();
}

void BackupComparer::SetEntries(uint64_t listing, std::vector<BackupEntry> entries, std::string memoPath,
                                uint64_t availableMemory) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        listing_ = listing;
        entries_ = std::move(entries);
        counted_.assign(entries_.size(), 0);
        nextCount_ = 0;
        // A pending choice belongs to the old listing and is dropped; known_ is not cleared here.
        chosen_.reset();
        memoPath_ = std::move(memoPath);
        availableMemory_ = availableMemory;
        interrupt_ = true;
    }
    wake_.notify_all();
}

void BackupComparer::Choose(std::size_t index) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        chosen_ = index;
        interrupt_ = true;
    }
    wake_.notify_all();
}

std::vector<BackupComparer::Outcome> BackupComparer::TakeOutcomes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(outcomes_, {});
}

std::optional<BackupComparer::Shown> BackupComparer::TakeShown() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(shown_, std::nullopt);
}

std::shared_ptr<const BackupComparer::Text> BackupComparer::MakeCurrent(
    std::string document, const std::function<std::string(std::string)>& makeText) {
    return TextOf(makeText ? makeText(std::move(document)) : std::move(document));
}

void BackupComparer::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        while (nextCount_ < counted_.size() && counted_[nextCount_]) ++nextCount_;
        wake_.wait(lock, [this] {
            // Counting and showing wait until a memo text exists, since both compare against
            // current_.
            return stop_ || storageWanted_ || document_ || (current_ && (chosen_ || nextCount_ < entries_.size()));
        });
        if (stop_) return;
        interrupt_ = false;
        if (storageWanted_) {
            auto [bytes, storage] = std::move(*storageWanted_);
            storageWanted_.reset();
            // resize runs without the lock so that the window can post or take meanwhile; the lock
            // guards only the hand-over.
            lock.unlock();
            storage.resize(bytes);  // every page written once, here
            lock.lock();
            storageReady_ = std::move(storage);
            if (stop_) return;
            lock.unlock();
            if (news_) news_();
            lock.lock();
            continue;
        }
        if (document_) {
            auto [document, makeText] = std::move(*document_);
            document_.reset();
            lock.unlock();
            std::shared_ptr<const Text> current = MakeCurrent(std::move(document), makeText);
            // Text and table are built unlocked and installed together, so Compare never sees a
            // text without its table.
            auto table = std::make_unique<LineTable>(current->lines);
            lock.lock();
            current_ = std::move(current);
            table_ = std::move(table);
            known_.clear();  // counted against another text
            continue;
        }
        const bool forShow = chosen_.has_value();
        // A choice is used up here; if its comparison is interrupted it is put back below.
        const std::size_t index = forShow ? *std::exchange(chosen_, std::nullopt) : nextCount_;
        if (index >= entries_.size()) continue;
        // Copies of the shared fields, since SetEntries may replace them while the lock is
        // released.
        const BackupEntry entry = entries_[index];
        const uint64_t listing = listing_;
        const std::string memoPath = memoPath_;
        const uint64_t memory = availableMemory_;
        lock.unlock();
        Shown done;
        const bool finished = Compare(entry, memoPath, memory, forShow, &done);
        lock.lock();
        // Results for an older listing are dropped without marking counted_, which now has the new
        // listing's size.
        if (listing != listing_) continue;  // a new listing: indexes mean other files now
        if (!finished) {
            // Interrupted by a new text of the memo: the same choice is shown against it.
            if (forShow && !chosen_) chosen_ = index;
            continue;
        }
        done.outcome.listing = listing;
        done.outcome.index = index;
        counted_[index] = 1;
        outcomes_.push_back(done.outcome);
        if (forShow) shown_ = std::move(done);
        if (stop_) return;  // nobody to tell
        lock.unlock();
        if (news_) news_();
        lock.lock();
    }
}

bool BackupComparer::Compare(const BackupEntry& entry, const std::string& memoPath, uint64_t memory,
                             bool forShow, Shown* out) {
    Outcome& o = out->outcome;
    const FileKey listedKey{entry.identity.device, entry.identity.inode, entry.modifiedNs, entry.size};
    // The cache serves only counting, and only for entries listed without error; a chosen entry is
    // always read again so that its rows can be built.
    if (!forShow && entry.error == 0) {
        auto known = known_.find(listedKey);
        if (known != known_.end()) {
            o = known->second;
            return true;
        }
    }
    BackupText read = ReadBackup(entry, memoPath, memory);
    o.read = read.read;
    o.error = read.error;
    o.damaged = read.damaged;
    // For a declined record textSize is the size of the text inside it, not of the file.
    o.textSize = read.read == BackupRead::Text ? read.bytes.size() : read.fileSize;
    if (read.read != BackupRead::Text) return true;
    // Checked before the diff, the long step, and again inside it through control.
    if (interrupt_) return false;
    std::shared_ptr<const Text> backup = TextOf(std::move(read.bytes));
    const linediff::Control control{&interrupt_};
    const linediff::Comparison c = linediff::Compare(backup->lines, current_->lines, *table_, control);
    if (c.cancelled) return false;
    o.removed = c.removed;
    o.added = c.added;
    o.smallest = c.smallest;
    // Stored under the identity and time of the file as read, which match the listing's key only
    // when the file did not change in between.
    known_[FileKey{read.identity.device, read.identity.inode, read.modifiedNs, read.fileSize}] = o;
    if (forShow) {
        out->current = current_;
        out->backup = std::move(backup);
        out->hunks = linediff::HunksOf(c.changes, out->backup->lines.size(), current_->lines.size());
        out->rows = linediff::RowsOf(out->hunks, c.changes);
    }
    return true;
}
