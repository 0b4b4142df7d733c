// Growable output buffer for the converters' hot loops.
//
// The loops write through a raw pointer and ask for room once per block of input, not per
// byte. After the first block the buffer grows to what the output so far predicts for the
// whole input, so a long conversion allocates about once and copies only its first block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pzconv {

// A string of n zero bytes, backed by huge pages where the system offers them for large
// sizes: first touching tens of megabytes of 4 KiB pages can cost more than a conversion.
std::string freshBuffer(std::size_t n);

class ByteSink {
public:
    // Starts with room for `first` bytes, the worst case of the first block (or of the
    // whole input, when that is small or bounded); later growth predicts the whole output
    // from what `inputSize` bytes of input have given so far.
    ByteSink(std::size_t inputSize, std::size_t first)
        : buf_(freshBuffer(first)), inputSize_(inputSize) {}

    std::uint8_t* begin() { return reinterpret_cast<std::uint8_t*>(buf_.data()); }

    // Makes sure n bytes can be written at w, `consumed` input bytes having been converted;
    // returns w, moved if the buffer had to move.
    std::uint8_t* room(std::uint8_t* w, std::size_t n, std::size_t consumed) {
        if (buf_.size() - static_cast<std::size_t>(w - begin()) >= n) return w;
        return grow(w, n, consumed);
    }

    std::string finish(const std::uint8_t* w) {
        buf_.resize(static_cast<std::size_t>(w - begin()));
        return std::move(buf_);
    }

private:
    std::uint8_t* grow(std::uint8_t* w, std::size_t n, std::size_t consumed);

    std::string buf_;
    std::size_t inputSize_;
};

// Input is handled in blocks of this many bytes; a loop asks its sink for room for the
// worst-case output of one block (plus kSlack) before starting it. Fuzzing builds use tiny
// blocks so that short inputs already cross block ends and make the buffer grow.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr std::size_t kBlock = 32;
#else
inline constexpr std::size_t kBlock = 16 * 1024;
#endif
// Covers a step that runs a few bytes past the block's end and the 8-byte ASCII copies.
inline constexpr std::size_t kSlack = 64;

// Room for the worst case of the first block, `perByte` output bytes per input byte.
inline std::size_t firstBlockRoom(std::size_t inputSize, std::size_t perByte) {
    return perByte * (inputSize < kBlock ? inputSize : kBlock) + kSlack;
}

inline const std::uint8_t* bytesOf(std::string_view s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

}  // namespace pzconv
