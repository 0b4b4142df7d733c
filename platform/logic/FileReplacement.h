// The new file of a replacing write (see AtomicFile.h for when a write replaces).
//
// It is created in the target's folder and locked (flock) from the moment it exists, so
// that a sweep for stale temporaries in another process never takes it for the leftover
// of a killed write. Without a name (O_TMPFILE) where the file system allows it: then a
// kill before it is complete leaves nothing. Otherwise under a hidden temporary name.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

class FileReplacement {
public:
    enum class Kind { Anonymous, Named };

    FileReplacement() = default;
    ~FileReplacement() { Discard(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // false with errno set. Anonymous fails with EOPNOTSUPP where the file system (or the
    // kernel) has no unnamed files.
    bool Create(const std::string& target, mode_t mode, Kind kind);

    // Gives the new file the old one's owner, group, extended attributes and permission
    // bits; false when any of them cannot be kept.
    bool CarryOver(const struct stat& old, const std::string& oldPath);

    // All of data from offset 0, then flushed to disk. false with errno set.
    bool WriteAndFlush(std::string_view data);

    // Puts the complete file at target: linked straight to a missing target, else
    // renamed over it. false with errno set; ENOENT from an anonymous file means it
    // cannot be given a name here (no /proc).
    bool Publish(const std::string& target, bool targetExists);

    // The open, locked descriptor; the caller owns it from now on.
    int ReleaseDescriptor();

    // Removes the temporary name (if any) and closes the file.
    void Discard();

private:
    bool Lock();

    int fd_ = -1;
    std::string name_;  // the temporary name while the file has one
};

// Writes all of data into fd from offset 0 (the length is left as it is). false with
// errno set.
bool WriteAllFromStart(int fd, std::string_view data);

// ".<name>.tmp-<pid>-<n>-<m>", the form FileReplacement gives its temporaries.
bool IsTemporaryName(std::string_view name);
