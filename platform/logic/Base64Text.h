// Base64 (RFC 4648, standard alphabet, "=" padding, no line breaks) for keeping binary
// values on one line of a text file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string Base64Encode(std::string_view bytes);

// Strict: nullopt for a length that is not a multiple of 4, a character outside the
// alphabet, padding anywhere but at the end, or unused bits that are not zero, so that
// every value has exactly one text form.
std::optional<std::string> Base64Decode(std::string_view text);
