// Finds the URIs the editor underlines and opens on a click: the listed schemes,
// bare "www." host names and bare e-mail addresses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace uri {

enum class Kind { Scheme, Www, Mail };

struct Match {
    std::size_t start;   // byte offset in the scanned line
    std::size_t length;
    Kind kind;
};

// Scans one line of UTF-8 (or any ASCII-compatible) text. URIs are ASCII only, so any
// byte >= 0x80 ends one.
std::vector<Match> FindUris(std::string_view line);

// What the shell should open for a match: bare addresses get "mailto:", bare www
// names "http://" in front.
std::string TargetFor(std::string_view text, Kind kind);

}  // namespace uri
