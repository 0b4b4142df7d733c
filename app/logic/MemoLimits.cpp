/*
 * Turns available memory into the largest memo that opens, reading MemAvailable from
 * /proc/meminfo.
 */
#include "app/logic/MemoLimits.h"

#include <algorithm>
#include <cstdio>


std::uint64_t LargestMemoFor(std::uint64_t availableMemory) {
    if (availableMemory == 0) return kLargestMemo;
    // With 1 GiB available the bound is 128 MiB; from 2 GiB up the fixed 256 MiB holds.
    return std::min(kLargestMemo, availableMemory / kMemoryPerMemoByte);
}

std::uint64_t AvailableMemory() {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return 0;
    char line[256];
    unsigned long long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) break;
    std::fclose(f);
    // With no MemAvailable line kb stays 0, which callers read as unknown.
    return static_cast<std::uint64_t>(kb) * 1024;
}

MemoFit FitOfSize(std::uint64_t bytes, std::uint64_t availableMemory) {
    return bytes > LargestMemoFor(availableMemory) + kTypingMargin ? MemoFit::TooLarge : MemoFit::Fits;
}

MemoFit FitOfText(std::string_view bytes, std::uint64_t availableMemory) {
    return FitOfSize(bytes.size(), availableMemory);
}
