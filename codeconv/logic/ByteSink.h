// Growable output buffer for the converters' hot loops.
//
// The loops write through a raw pointer and ask for room once per block of input, not per
// byte; the buffer grows geometrically so every conversion stays linear in its input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pzconv {

class ByteSink {
public:
    explicit ByteSink(std::size_t expected) : buf_(expected, '\0') {}

    std::uint8_t* begin() { return reinterpret_cast<std::uint8_t*>(buf_.data()); }

    // Makes sure n bytes can be written at w; returns w, moved if the buffer had to move.
    std::uint8_t* room(std::uint8_t* w, std::size_t n) {
        std::size_t used = static_cast<std::size_t>(w - begin());
        if (buf_.size() - used >= n) return w;
        buf_.resize(std::max(buf_.size() * 2, used + n));
        return begin() + used;
    }

    std::string finish(const std::uint8_t* w) {
        buf_.resize(static_cast<std::size_t>(w - begin()));
        return std::move(buf_);
    }

private:
    std::string buf_;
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

inline const std::uint8_t* bytesOf(std::string_view s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

}  // namespace pzconv
