// Pieces of a memo path: its folder and file name (platform/logic/PathSplit.h, with the
// rules for separators), its extension and base name. "." can never be the second byte
// of a Shift_JIS character either, so these work on Shift_JIS and UTF-8 paths alike.
#pragma once

#include <string>
#include <string_view>

#include "platform/logic/PathSplit.h"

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
