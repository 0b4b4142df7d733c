// Whole-file reads, and the one routine through which every file the program writes
// goes (memo, settings, backups, and whatever else it writes).
//
// A write replaces the file atomically when that keeps what the file is: a new file in
// the same folder takes the old one's owner, group, permission bits and extended
// attributes, is flushed and renamed over the old one, and the folder is flushed. So a
// crash or a full disk leaves either the old file or the complete new one. When the
// folder does not let us create a file, the file has more than one link, or its owner,
// group or attributes cannot be carried over, a replacement would make a different file
// (or fail where the file itself may be written), so the file is written in place
// instead (the caller may first put the new content somewhere safe, see RewriteHeldFile): room for the new length is reserved first (on a full disk that fails before a
// byte changes), then all the new bytes go from offset 0, then the length is set and the
// file flushed. Either way a failure is reported.
//
// The new file of a replacement has no name until it is complete (O_TMPFILE) where the
// file system allows it, so a write killed midway leaves nothing behind. Elsewhere, and
// for the moment between naming and renaming, it carries a hidden temporary name and is
// locked (flock) while its writer lives; the next replacing write into the folder
// removes such temporaries whose writer is gone.
//
// A symbolic link is written through: its final target is written and the link stays.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>

enum class WriteMethod { Replaced, InPlace };

// Writes data as the whole content of the file at path, creating it when missing (0666
// less the umask). On failure fills *error (when not null); after a failed replacement
// the old file is byte for byte as it was. *method (when not null) says how it went.
bool WriteWholeFile(const std::string& path, std::string_view data, std::string* error,
                    WriteMethod* method = nullptr);

// The same routine under the name the callers have long used.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error);

// As WriteWholeFile, and hands back a read-write descriptor of the file that now holds
// data, locked exclusively (flock): the new file, locked before it took the name, or the
// old file written in place (then it must not be locked by anyone else). -1 on failure.
int WriteFileAtomicallyLocked(const std::string& path, std::string_view data,
                              std::string* error);

// Writes data over a file that we hold open read-write and locked as heldFd, known by
// path. Returns the descriptor holding the file afterwards, still locked, so the file is
// never unlocked in between: a new descriptor when the file was replaced (the caller
// then closes heldFd), or heldFd itself when it was written in place. -1 on failure:
// heldFd is still open and locked. beforeInPlace, when set, runs just before the file
// is written in place (never before a replacement).
int RewriteHeldFile(const std::string& path, int heldFd, std::string_view data,
                    std::string* error, WriteMethod* method = nullptr,
                    const std::function<void()>& beforeInPlace = {});

// Whether the user may write the existing file at path (st: its status): its permission
// bits allow it, and for the superuser, it is not marked read-only for everyone. errno
// says why not.
bool MayWriteFile(const std::string& path, const struct stat& st);

// Removes from folder the temporaries of replacing writes that were killed midway: our
// own hidden ".<name>.tmp-…" files that no living writer holds locked.
void RemoveStaleTemporaries(const std::string& folder);

// Follows symbolic links at the last component of path (relative links against the
// link's folder) and returns the path of the file they end at, which need not exist.
// Fails (empty result, *error filled) on a loop of links.
std::string ResolveFinalTarget(const std::string& path, std::string* error);

// Reads a whole regular file (a folder, pipe or device is refused). On failure fills
// *error (when not null) and returns false.
bool ReadWholeFile(const std::string& path, std::string* out, std::string* error);
