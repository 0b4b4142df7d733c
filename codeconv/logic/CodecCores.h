// Conversions that write into a buffer the caller has made big enough, so that the MIME
// encoder and decoder can run them straight into their own output.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pzconv {

// ISO-2022-JP to Shift_JIS. Writes at most n bytes; returns the end of what it wrote.
std::uint8_t* jisToSjisInto(const std::uint8_t* s, std::size_t n, std::uint8_t* w);

// Bytes to Base64, exactly b64EncodedSize(n) characters; returns the end of what it wrote.
std::uint8_t* b64EncodeInto(const std::uint8_t* s, std::size_t n, std::uint8_t* w);
inline constexpr std::size_t b64EncodedSize(std::size_t n) { return (n + 2) / 3 * 4; }

// Base64 to bytes. Writes at most 3 * (n / 4) bytes; returns the end of what it wrote.
std::uint8_t* b64DecodeInto(const std::uint8_t* s, std::size_t n, std::uint8_t* w);

}  // namespace pzconv
