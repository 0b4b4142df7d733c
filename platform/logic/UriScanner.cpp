#include "platform/logic/UriScanner.h"

#include <array>
#include <cctype>

namespace uri {
namespace {

// Lower case, because StartsWithNoCase lowers only the text's side.
constexpr std::array<std::string_view, 10> kSchemes = {
    "http:", "https:", "ftp:", "gopher:", "mailto:", "news:", "nntp:", "prospero:",
    "telnet:", "wais:"};

bool IsUriChar(unsigned char c) {
    // Control bytes, space and every byte of a multi-byte character end a URI.
    if (c >= 0x80 || c <= 0x20) return false;
    switch (c) {
        case '"': case '<': case '>': case '\\': case '^': case '`':
        case '{': case '|': case '}':
            return false;
        default:
            return true;
    }
}

bool IsWordChar(unsigned char c) { return c < 0x80 && (std::isalnum(c) || c == '_'); }

bool IsMailLocalChar(unsigned char c) {
    return c < 0x80 && (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '+');
}

bool IsHostChar(unsigned char c) { return c < 0x80 && (std::isalnum(c) || c == '.' || c == '-'); }

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Sentence punctuation right after a URI is not part of it.
std::size_t TrimTrailing(std::string_view line, std::size_t start, std::size_t end) {
    while (end > start) {
        char c = line[end - 1];
        if (c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')' ||
            c == '\'')
            --end;
        else
            break;
    }
    return end;
}

std::size_t UriEnd(std::string_view line, std::size_t from) {
    while (from < line.size() && IsUriChar(static_cast<unsigned char>(line[from]))) ++from;
    return from;
}

bool AtWordStart(std::string_view line, std::size_t i) {
    return i == 0 || !IsWordChar(static_cast<unsigned char>(line[i - 1]));
}

// A host after "www." or "@" needs at least one dot with something on both sides.
bool LooksLikeDomain(std::string_view host) {
    // "jp" and "a." fail; "a.jp" passes.
    auto dot = host.find('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < host.size() &&
           host.back() != '.' && host.front() != '.';
}

bool TryScheme(std::string_view line, std::size_t i, std::vector<Match>& out, std::size_t& next) {
    for (auto scheme : kSchemes) {
        if (!StartsWithNoCase(line.substr(i), scheme)) continue;
        std::size_t end = TrimTrailing(line, i, UriEnd(line, i + scheme.size()));
        // A scheme with nothing left after it, such as "http:" ending a sentence, is no match.
        if (end <= i + scheme.size()) return false;
        out.push_back({i, end - i, Kind::Scheme});
        next = end;
        return true;
    }
    return false;
}

bool TryWww(std::string_view line, std::size_t i, std::vector<Match>& out, std::size_t& next) {
    if (!StartsWithNoCase(line.substr(i), "www.")) return false;
    std::size_t end = TrimTrailing(line, i, UriEnd(line, i));
    std::size_t hostEnd = i;
    while (hostEnd < end && IsHostChar(static_cast<unsigned char>(line[hostEnd]))) ++hostEnd;
    if (hostEnd < i + 4 || !LooksLikeDomain(line.substr(i + 4, hostEnd - i - 4))) return false;
    out.push_back({i, end - i, Kind::Www});
    next = end;
    return true;
}

bool TryMail(std::string_view line, std::size_t at, std::vector<Match>& out, std::size_t& next) {
    std::size_t start = at;
    while (start > 0 && IsMailLocalChar(static_cast<unsigned char>(line[start - 1]))) --start;
    if (!out.empty() && start < out.back().start + out.back().length)
        start = out.back().start + out.back().length;
    if (start == at) return false;
    std::size_t end = at + 1;
    while (end < line.size() && IsHostChar(static_cast<unsigned char>(line[end]))) ++end;
    end = TrimTrailing(line, at + 1, end);
    while (end > at + 1 && line[end - 1] == '-') --end;
    if (!LooksLikeDomain(line.substr(at + 1, end - at - 1))) return false;
    out.push_back({start, end - start, Kind::Mail});
    next = end;
    return true;
}

}  // namespace

std::vector<Match> FindUris(std::string_view line) {
    std::vector<Match> out;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t next = i + 1;
        unsigned char c = static_cast<unsigned char>(line[i]);
        bool found = false;
        // Tried only at a word start, so "xhttp:" or "awww." inside a word are not taken.
        if (std::isalpha(c) && AtWordStart(line, i))
            found = TryScheme(line, i, out, next) || TryWww(line, i, out, next);
        // A failed address leaves next at i + 1.
        if (!found && c == '@') TryMail(line, i, out, next);
        i = next;
    }
    return out;
}

std::string TargetFor(std::string_view text, Kind kind) {
    switch (kind) {
        case Kind::Mail: return "mailto:" + std::string(text);
        case Kind::Www: return "http://" + std::string(text);
        case Kind::Scheme: break;
    }
    // Scheme matches open as written.
    return std::string(text);
}

}  // namespace uri
