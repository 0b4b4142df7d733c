#include "app/logic/PathParts.h"

namespace {

// Offset where the file name starts.
std::size_t NameStart(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Offset of the extension's dot inside path, or npos.
std::size_t ExtensionDot(std::string_view path) {
    std::size_t start = NameStart(path);
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot <= start) return std::string_view::npos;
    return dot;
}

}  // namespace

std::string FolderOf(std::string_view path) {
    return std::string(path.substr(0, NameStart(path)));
}

std::string FileNameOf(std::string_view path) {
    return std::string(path.substr(NameStart(path)));
}

std::string ExtensionOf(std::string_view path) {
    std::size_t dot = ExtensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string BaseNameOf(std::string_view path) {
    std::size_t start = NameStart(path);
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
