// How large a memo the editor can take and still answer at once.
//
// Measured on this program (bench/large_memo_bench, bench/run_large_memo_bench.sh): the
// whole program holds about eight bytes of memory per byte of memo while it opens one
// (the file, its UTF-8 form, the editor's text and style bytes, the byte copy), and the
// editor lays out a whole line to show any part of it: a keystroke on a line costs about
// 1 ms per kilobyte of that line without wrapping and 2 ms with it, so a line of 256 KB
// takes a key in about half a second. Larger memos and longer lines are refused before
// the editor sees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr std::uint64_t kLargestMemo = 256ull << 20;   // bytes, whatever the memory
inline constexpr std::uint64_t kMemoryPerMemoByte = 8;
// Text coming in is refused past LargestMemoFor; typing is not, and a memo that grew by
// typing past it must still open: opening allows this much more.
inline constexpr std::uint64_t kTypingMargin = 1ull << 20;

enum class MemoFit { Fits, TooLarge };

// The largest memo for the memory at hand (0: unknown, the fixed bound alone).
std::uint64_t LargestMemoFor(std::uint64_t availableMemory);

// The memory the system can give without swapping (MemAvailable), 0 when unknown.
std::uint64_t AvailableMemory();

// Whether a memo of that size opens (LargestMemoFor and the typing margin).
MemoFit FitOfSize(std::uint64_t bytes, std::uint64_t availableMemory);
MemoFit FitOfText(std::string_view bytes, std::uint64_t availableMemory);
