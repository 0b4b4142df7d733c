/*
 * Splits a path's file name into base name and extension around its last dot, and adds ".txt" to a
 * new memo name that has no extension.
 */
#include "app/logic/PathParts.h"

namespace {

// Offset of the extension's dot inside path, or npos.
std::size_t ExtensionDot(std::string_view path) {
    std::size_t start = FileNameStart(path);
    std::size_t dot = path.rfind('.');
    // A dot before the file name's start lies in a folder name, and a dot at its start marks a
    // hidden file: "/a.b/memo" and ".memo" both have no extension.
    if (dot == std::string_view::npos || dot <= start) return std::string_view::npos;
    return dot;
}

}  // namespace

std::string ExtensionOf(std::string_view path) {
    std::size_t dot = ExtensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string BaseNameOf(std::string_view path) {
    std::size_t start = FileNameStart(path);
    std::size_t dot = ExtensionDot(path);
    std::size_t end = dot == std::string_view::npos ? path.size() : dot;
    return std::string(path.substr(start, end - start));
}

bool HasExtension(std::string_view path) {
    return ExtensionDot(path) != std::string_view::npos;
}

std::string CompleteNewMemoPath(std::string_view path, bool textFilterChosen) {
    std::string completed(path);
    if (textFilterChosen && !HasExtension(path)) completed += ".txt";
    return completed;
}
