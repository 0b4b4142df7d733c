// Pieces of a memo path.
//
// Paths use "/" as the separator, and a folder carries its trailing "/" so that a folder
// and a file name join by plain concatenation. The same functions work on paths held as
// Shift_JIS bytes (as the settings file stores them) and as UTF-8: neither "/" nor "."
// can be the second byte of a Shift_JIS character. "\" is a legal file-name byte here
// and, in Shift_JIS, a possible second byte, so it is never taken for a separator.
#pragma once

#include <string>
#include <string_view>

// "/memo/output.txt" -> "/memo/"; a path without "/" has the empty folder.
std::string FolderOf(std::string_view path);

// "/memo/output.txt" -> "output.txt".
std::string FileNameOf(std::string_view path);

// The file name's last extension with its dot: "archive.tar.gz" -> ".gz", "memo" -> "",
// "memo." -> ".". A leading dot names a hidden file and starts no extension:
// ".memo" -> "".
std::string ExtensionOf(std::string_view path);

// The file name without its last extension: "archive.tar.gz" -> "archive.tar".
std::string BaseNameOf(std::string_view path);

bool HasExtension(std::string_view path);

// The name the change-memo dialog settles on for a file that does not exist yet: with
// the text-file filter chosen, a name without extension gets ".txt".
std::string CompleteNewMemoPath(std::string_view path, bool textFilterChosen);
