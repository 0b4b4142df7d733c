// Numbers the distinct lines of one text, so that the lines of other texts can be
// compared with it as numbers instead of bytes.
//
// The window that looks back through the backups compares the memo with many backups in
// turn: the memo's table is built once and every backup's lines are only looked up in it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class LineTable {
public:
    // The number of a line that the table's text does not hold.
    static constexpr uint32_t kAbsent = 0xFFFFFFFFu;

    // lines must outlive the table (it keeps views of them).
    explicit LineTable(const std::vector<std::string_view>& lines);

    // Per line of the text, its number: equal lines share one, numbers run from 0.
    const std::vector<uint32_t>& Ids() const { return ids_; }
    uint32_t Distinct() const { return distinct_; }
    // The number of a line with these bytes, kAbsent when the text has no such line.
    uint32_t Find(std::string_view line) const;

private:
    // A slot holds what a probe needs without looking elsewhere: only a line whose hash
    // matches is read to be compared.
    struct Slot {
        uint64_t hash = 0;
        const char* bytes = nullptr;
        uint32_t length = 0;
        uint32_t id = kAbsent;  // kAbsent: an empty slot
    };
    static uint64_t Hash(std::string_view line);
    // The slot where line lives or would go.
    const Slot& SlotOf(std::string_view line, uint64_t hash) const;

    std::vector<uint32_t> ids_;
    std::vector<Slot> slots_;  // open addressing, at most half full
    std::size_t mask_ = 0;
    uint32_t distinct_ = 0;
};
