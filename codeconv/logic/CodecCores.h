// Conversions that write into a buffer the caller has made big enough, so that the MIME
// decoder can run them per encoded word straight into its own output.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pzconv {

// ISO-2022-JP to Shift_JIS. Writes at most n bytes; returns the end of what it wrote.
std::uint8_t* jisToSjisInto(const std::uint8_t* s, std::size_t n, std::uint8_t* w);

// Base64 to bytes. Writes at most 3 * (n / 4) bytes; returns the end of what it wrote.
std::uint8_t* b64DecodeInto(const std::uint8_t* s, std::size_t n, std::uint8_t* w);

}  // namespace pzconv
