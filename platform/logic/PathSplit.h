// A path's folder and file name.
//
// Paths use "/" as the separator, and a folder carries its trailing "/" so that a folder
// and a file name join by plain concatenation. The same functions work on paths held as
// Shift_JIS bytes (as the settings file stores them) and as UTF-8: "/" can never be the
// second byte of a Shift_JIS character. "\" is a legal file-name byte here and, in
// Shift_JIS, a possible second byte, so it is never taken for a separator.
#pragma once

#include <string>
#include <string_view>

// Offset where the file name starts: after the last "/", or 0.
inline std::size_t FileNameStart(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// "/memo/output.txt" -> "/memo/"; a path without "/" has the empty folder.
inline std::string FolderOf(std::string_view path) {
    return std::string(path.substr(0, FileNameStart(path)));
}

// "/memo/output.txt" -> "output.txt".
inline std::string FileNameOf(std::string_view path) {
    return std::string(path.substr(FileNameStart(path)));
}
