/*
 * Allocates fresh output buffers and grows a ByteSink's buffer when a converter's loop runs short
 * of room. freshBuffer reserves a large buffer before touching it, so that its aligned 2 MiB spans
 * can be advised for huge pages before resize writes the zeros. grow copies what has been written
 * into a bigger fresh buffer and returns the write pointer rebased onto it, because pointers into
 * the old buffer die with the swap.
 */
#include "codeconv/logic/ByteSink.h"

#include <algorithm>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace pzconv {

std::string freshBuffer(std::size_t n) {
    std::string s;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (n >= 2 * kHugePage) {
        s.reserve(n);  // allocated, not yet touched
        const auto start = reinterpret_cast<std::uintptr_t>(s.data());
        // first rounds the start up and last rounds the end down to 2 MiB boundaries, so only
        // whole huge pages inside the buffer are advised; since n is at least 4 MiB, at least one
        // whole page always fits.
        const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t last = (start + n) & ~(kHugePage - 1);
        if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
    s.resize(n);
    return s;
}

std::uint8_t* ByteSink::grow(std::uint8_t* w, std::size_t n, std::size_t consumed) {
    const std::size_t used = static_cast<std::size_t>(w - begin());
    std::size_t wanted = used + n;
    if (consumed < inputSize_) {
        // Never less than half as much again, so that a run of short predictions stays linear.
        wanted = std::max(wanted, buf_.size() + buf_.size() / 2);
        if (consumed > 0) {
            const double perInputByte = static_cast<double>(used) / static_cast<double>(consumed);
            // Example: 16384 bytes consumed gave 32768 used (2 per byte); with 1048576 input
            // bytes, rest is 1032192 * 2 * 1.125 = 2322432.
            const double rest = static_cast<double>(inputSize_ - consumed) * perInputByte * 1.125;
            wanted = std::max(wanted, used + n + static_cast<std::size_t>(rest));
        }
    }
    std::string bigger = freshBuffer(wanted);
    std::memcpy(bigger.data(), buf_.data(), used);
    buf_.swap(bigger);
    return begin() + used;
}

}  // namespace pzconv
