/*
 * Numbers the text's distinct lines by first appearance in an open-addressing table that Find
 * probes for other texts' lines.
 */
#include "app/logic/LineTable.h"

#include <cstring>
#include <functional>

LineTable::LineTable(const std::vector<std::string_view>& lines) {
    // A power of two at least twice the line count keeps the table at most half full, so probes
    // end; 100 lines give 256 slots.
    std::size_t size = 16;
    while (size < lines.size() * 2) size *= 2;
    slots_.resize(size);
    mask_ = size - 1;
    ids_.reserve(lines.size());
    for (std::string_view line : lines) {
        const uint64_t hash = Hash(line);
        // An empty slot from SlotOf means a new line: it takes the next number.
        Slot& slot = const_cast<Slot&>(SlotOf(line, hash));
        if (slot.id == kAbsent) slot = {hash, line.data(), static_cast<uint32_t>(line.size()), distinct_++};
        ids_.push_back(slot.id);
    }
}

uint64_t LineTable::Hash(std::string_view line) { return std::hash<std::string_view>{}(line); }

const LineTable::Slot& LineTable::SlotOf(std::string_view line, uint64_t hash) const {
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
        const Slot& slot = slots_[at];
        if (slot.id == kAbsent) return slot;
        if (slot.hash == hash && slot.length == line.size() &&
            std::memcmp(slot.bytes, line.data(), line.size()) == 0)
            return slot;
    }
}

uint32_t LineTable::Find(std::string_view line) const { return SlotOf(line, Hash(line)).id; }
