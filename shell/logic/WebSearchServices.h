// The fixed table of web services the F7 search hands the selection to. The settings
// dialog lists the display names; the search command builds its URL from one row.
#pragma once

#include <array>
#include <string>
#include <string_view>

struct WebSearchService {
    std::string_view name;   // display name, UTF-8, shown only in the settings dialog
    std::string_view front;  // scheme, host, path and query up to the searched text
    std::string_view tail;   // what follows the searched text (often empty)
};

inline constexpr int kWebSearchServiceCount = 35;

extern const std::array<WebSearchService, kWebSearchServiceCount> WebSearchServices;

// The row for a stored `SelSearchList` value, or nullptr when the value names no row
// (a hand-edited settings file, or -1 after the dialog was closed with nothing chosen).
const WebSearchService* WebSearchServiceAt(int index);

// Percent-encodes the bytes a URL cannot carry as they are: every byte outside printable
// ASCII (controls, DEL, 0x80-0xFF, so Shift_JIS text and CR LF), the blank, and a '%'
// that does not start an escape, as %XX with upper-case hex. Everything else, '&', '#'
// and escapes such as "%41" included, passes unchanged, as it would typed into a
// browser's address bar.
std::string WebSearchEncodeText(std::string_view sjisText);

// front + encoded text + tail.
std::string WebSearchUrl(const WebSearchService& service, std::string_view sjisText);
