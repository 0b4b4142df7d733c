#include "platform/logic/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <vector>

#include "platform/logic/AtomicFile.h"
#include "platform/logic/FileIdentity.h"
#include "platform/logic/PathSplit.h"

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

std::string OpenableFolder(const std::string& path) {
    std::string folder = FolderOf(path);
    return folder.empty() ? "." : folder;
}

// Hidden, beside the target, unique to this process and moment.
std::string TemporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return FolderOf(target) + "." + FileNameOf(target).substr(0, 180) + std::string(kTemporaryMark) +
           std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(static_cast<unsigned long>(now) % 100000);
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Links an unnamed file under name. Through /proc where it is mounted; else with
// AT_EMPTY_PATH, which needs CAP_DAC_READ_SEARCH.
bool LinkUnnamed(int fd, const std::string& name) {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    int err = errno;
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOENT && errno != EPERM) err = errno;
    errno = err;
    return false;
}

// The names of the extended attributes of a file, by a list function (listxattr on a
// path or flistxattr on a descriptor); nullopt when they cannot be read. A file system
// without them has none.
template <typename ListFn>
std::optional<std::vector<std::string>> AttributeNames(ListFn list) {
    std::string buf;
    for (int attempt = 0; attempt < 4; ++attempt) {
        ssize_t size = list(nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP || errno == ENOSYS) return std::vector<std::string>{};
            return std::nullopt;
        }
        buf.resize(static_cast<size_t>(size));
        ssize_t got = list(buf.data(), buf.size());
        if (got < 0 && errno == ERANGE) continue;  // grew in between
        if (got < 0) return std::nullopt;
        std::vector<std::string> names;
        for (size_t at = 0; at < static_cast<size_t>(got);) {
            size_t end = buf.find('\0', at);
            if (end == std::string::npos) end = static_cast<size_t>(got);
            if (end > at) names.emplace_back(buf, at, end - at);
            at = end + 1;
        }
        return names;
    }
    return std::nullopt;
}

// Makes the extended attributes of fd those of path (ACLs, labels, user attributes).
bool CopyAttributes(const std::string& path, int fd) {
    auto oldNames = AttributeNames([&](char* b, size_t n) { return ::listxattr(path.c_str(), b, n); });
    auto newNames = AttributeNames([&](char* b, size_t n) { return ::flistxattr(fd, b, n); });
    if (!oldNames || !newNames) return false;
    for (const std::string& name : *oldNames) {
        ssize_t size = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0) return false;
        std::string value(static_cast<size_t>(size), '\0');
        size = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (size < 0 || ::fsetxattr(fd, name.c_str(), value.data(), static_cast<size_t>(size), 0) != 0)
            return false;
    }
    // What the new file got from its folder (an inherited ACL) and the old one lacks.
    for (const std::string& name : *newNames)
        if (std::find(oldNames->begin(), oldNames->end(), name) == oldNames->end() &&
            ::fremovexattr(fd, name.c_str()) != 0)
            return false;
    return true;
}

}  // namespace

bool IsTemporaryName(std::string_view name) {
    if (name.size() < 2 || name.front() != '.') return false;
    size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark < 2) return false;
    std::string_view rest = name.substr(mark + kTemporaryMark.size());
    for (int part = 0; part < 3; ++part) {
        size_t dash = part < 2 ? rest.find('-') : rest.size();
        if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash))) return false;
        rest = part < 2 ? rest.substr(dash + 1) : std::string_view();
    }
    return true;
}

bool FileReplacement::Lock() {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    int err = errno;
    ::close(fd_);
    fd_ = -1;
    errno = err;
    return false;
}

bool FileReplacement::Create(const std::string& target, mode_t mode, Kind kind) {
    Discard();
    if (kind == Kind::Anonymous) {
        fd_ = ::open(OpenableFolder(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        // Kernels without O_TMPFILE take it for O_DIRECTORY and say EISDIR.
        if (fd_ < 0 && (errno == EISDIR || errno == EINVAL)) errno = EOPNOTSUPP;
        return fd_ >= 0 && Lock();
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(target);
        fd_ = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd_ < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        // Between the open and the lock a sweep in another process may have taken the
        // file for stale and removed it: then try another name.
        if (!Lock()) continue;
        if (IdentityOfDescriptor(fd_) == IdentityOf(name)) {
            name_ = std::move(name);
            return true;
        }
        ::close(fd_);
        fd_ = -1;
    }
    errno = EEXIST;
    return false;
}

bool FileReplacement::CarryOver(const struct stat& old, const std::string& oldPath) {
    struct stat now;
    if (::fstat(fd_, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd_, old.st_uid, old.st_gid) != 0)
        return false;
    if (!CopyAttributes(oldPath, fd_)) return false;
    if (::fchmod(fd_, old.st_mode & 07777) != 0 || ::fstat(fd_, &now) != 0) return false;
    // fchmod drops the set-group-ID bit silently for a group we are not in.
    return now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & 07777) == (old.st_mode & 07777);
}

bool WriteAllFromStart(int fd, std::string_view data) {
    off_t offset = 0;
    while (!data.empty()) {
        ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
        offset += n;
    }
    return true;
}

bool FileReplacement::WriteAndFlush(std::string_view data) {
    return WriteAllFromStart(fd_, data) && ::fsync(fd_) == 0;
}

bool FileReplacement::Publish(const std::string& target, bool targetExists) {
    if (name_.empty()) {
        if (!targetExists) {
            if (LinkUnnamed(fd_, target)) return true;
            if (errno != EEXIST) return false;  // else someone made it meanwhile: replace it
        }
        std::string name;
        for (int attempt = 0;; ++attempt) {
            name = TemporaryName(target);
            if (LinkUnnamed(fd_, name)) break;
            if (errno != EEXIST || attempt == 100) return false;
        }
        name_ = std::move(name);
    }
    if (::rename(name_.c_str(), target.c_str()) != 0) return false;
    name_.clear();
    return true;
}

int FileReplacement::ReleaseDescriptor() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void FileReplacement::Discard() {
    int err = errno;
    if (!name_.empty()) ::unlink(name_.c_str());
    name_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    errno = err;
}

void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const int dfd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name)) continue;
        int fd = ::openat(dfd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held, named;
        // Ours, no writer holds it, and the name still is this file.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dfd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            IdentityOf(held) == IdentityOf(named))
            ::unlinkat(dfd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}
