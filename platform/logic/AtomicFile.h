// Whole-file reads and writes that never leave a file half-written.
//
// A write goes to a new file next to the target, is flushed to disk and then renamed over
// the target, so a crash, a full disk or a read-only folder leaves either the old file or
// the complete new one. A symbolic link is written through: its final target is replaced
// and the link stays a link. The new file keeps the old one's permission bits (and owner,
// where we may set it); a file that did not exist gets 0666 less the umask.
#pragma once

#include <string>
#include <string_view>

// Replaces (or creates) the file at path with data. On failure fills *error (when not
// null), leaves the old file byte for byte as it was and removes the temporary file.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error);

// As WriteFileAtomically, but the new file is opened read-write and locked exclusively
// (flock) before it takes the target's name, so no other process can take its lock in
// between. Returns the open, locked descriptor, or -1 on failure (old file untouched).
int WriteFileAtomicallyLocked(const std::string& path, std::string_view data,
                              std::string* error);

// Follows symbolic links at the last component of path (relative links against the
// link's folder) and returns the path of the file they end at, which need not exist.
// Fails (empty result, *error filled) on a loop of links.
std::string ResolveFinalTarget(const std::string& path, std::string* error);

// Reads a whole regular file (a folder, pipe or device is refused). On failure fills
// *error (when not null) and returns false.
bool ReadWholeFile(const std::string& path, std::string* out, std::string* error);
