#include "app/logic/MemoLimits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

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

namespace {

// Whether any of the eight bytes of w is a CR or an LF (the classic zero-byte test on w
// with those bytes turned to zero).
bool HoldsLineEnd(std::uint64_t w) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const std::uint64_t cr = w ^ (kOnes * '\r'), lf = w ^ (kOnes * '\n');
    return (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
}

}  // namespace

std::size_t LongestLine(std::string_view bytes) {
    std::size_t longest = 0, start = 0;
    const char* p = bytes.data();
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Most of a line goes eight bytes at a time.
        for (std::uint64_t w; i + 8 <= n; i += 8) {
            std::memcpy(&w, p + i, 8);
            if (HoldsLineEnd(w)) break;
        }
        if (i >= n) break;
        if (p[i] != '\r' && p[i] != '\n') continue;
        longest = std::max(longest, i - start);
        start = i + 1;
    }
    return std::max(longest, n - start);
}

MemoFit FitOfText(std::string_view bytes, std::uint64_t availableMemory) {
    if (FitOfSize(bytes.size(), availableMemory) != MemoFit::Fits) return MemoFit::TooLarge;
    return LongestLine(bytes) > kLongestLine ? MemoFit::LineTooLong : MemoFit::Fits;
}
