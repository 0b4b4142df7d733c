// Storage for the copies of the editor's text that the window hands to writers on other
// threads (recovery copies, backups). Fresh storage for a large memo is slow to fill the
// first time (every page is cleared as it is touched), so the storage of a finished copy
// is kept for the next one; one store serves all writers, so at most one is kept. The
// window lets it go once copies have stopped for a while (TForm1::KeepSnapshotStorage).
#pragma once

#include <string>
#include <utility>

class SnapshotStorage {
public:
    std::string Take() { return std::exchange(kept_, std::string()); }
    // Keeps the larger of what it has and what it is given.
    void Give(std::string storage) {
        if (storage.capacity() > kept_.capacity()) kept_ = std::move(storage);
    }
    void Release() { std::string().swap(kept_); }
    std::size_t KeptCapacity() const { return kept_.capacity(); }

private:
    std::string kept_;
};
