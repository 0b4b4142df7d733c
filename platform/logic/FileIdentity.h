// Which file a path or a descriptor names: device and inode, not the name.
//
// Two paths name the same file when they lead to the same inode: through symbolic
// links, hard links, or after the file was renamed. Comparing names is not enough to
// know that a write would hit a file we hold open.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

inline FileIdentity IdentityOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// The file at path, following symbolic links; nullopt when there is none.
inline std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return IdentityOf(st);
}

// The file open as fd; nullopt when fd is not open.
inline std::optional<FileIdentity> IdentityOfDescriptor(int fd) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) return std::nullopt;
    return IdentityOf(st);
}
