#include "app/logic/MemoLimits.h"

#include <algorithm>
#include <cstdio>

#include "platform/logic/LineSplit.h"

std::uint64_t LargestMemoFor(std::uint64_t availableMemory) {
    if (availableMemory == 0) return kLargestMemo;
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
    return static_cast<std::uint64_t>(kb) * 1024;
}

MemoFit FitOfSize(std::uint64_t bytes, std::uint64_t availableMemory) {
    return bytes > LargestMemoFor(availableMemory) ? MemoFit::TooLarge : MemoFit::Fits;
}

std::size_t LongestLine(std::string_view bytes) {
    std::size_t longest = 0, start = 0;
    linesplit::ForEachLineEndByte(bytes, 0, [&](std::size_t at) {
        longest = std::max(longest, at - start);
        start = at + 1;
        return true;
    });
    return std::max(longest, bytes.size() - start);
}

MemoFit FitOfText(std::string_view bytes, std::uint64_t availableMemory) {
    if (FitOfSize(bytes.size(), availableMemory) != MemoFit::Fits) return MemoFit::TooLarge;
    return LongestLine(bytes) > kLongestLine ? MemoFit::LineTooLong : MemoFit::Fits;
}
