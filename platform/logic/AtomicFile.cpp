#include "platform/logic/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <functional>

#include "platform/logic/FileError.h"
#include "platform/logic/FileIdentity.h"
#include "platform/logic/FileReplacement.h"
#include "platform/logic/PathSplit.h"

namespace {

struct WriteRequest {
    std::string_view data;
    int heldFd = -1;        // our locked descriptor of the file at the path, or -1
    bool keepOpen = false;  // hand back a locked descriptor of the written file
    // Runs before a byte is written in place, so the caller can put the new content
    // somewhere safe first: a write killed in place leaves a mix of old and new bytes.
    const std::function<void()>* beforeInPlace = nullptr;
};

// How a replacing write ended: done, not possible without changing what the file is
// (write in place instead), or failed outright.
enum class Outcome { Done, CannotKeep, Failed };

struct Attempt {
    Outcome outcome;
    int fd = 0;
};

// The folder refuses new files: no write permission, or a read-only medium.
bool FolderRefuses(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// Flushing the folder makes the rename itself durable. The new content is already in
// place when this runs, so a failure here must not be reported as a failed write.
void SyncFolder(const std::string& path) {
    std::string folder = FolderOf(path);
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

Attempt Replace(const std::string& target, const struct stat* old, const WriteRequest& r,
                std::string* error) {
    using Kind = FileReplacement::Kind;
    for (Kind kind : {Kind::Anonymous, Kind::Named}) {
        FileReplacement file;
        if (!file.Create(target, old ? 0600 : 0666, kind)) {
            int err = errno;
            if (kind == Kind::Anonymous && err == EOPNOTSUPP) continue;
            SetError(error, "cannot create a file beside", target, err);
            return {FolderRefuses(err) ? Outcome::CannotKeep : Outcome::Failed};
        }
        RemoveStaleTemporaries(FolderOf(target));
        if (old && !file.CarryOver(*old, target)) return {Outcome::CannotKeep};
        if (!file.WriteAndFlush(r.data)) {
            SetError(error, "cannot write", target, errno);
            return {Outcome::Failed};
        }
        if (!file.Publish(target, old != nullptr)) {
            int err = errno;
            if (kind == Kind::Anonymous && err == ENOENT) continue;  // cannot be named here
            SetError(error, "cannot replace", target, err);
            return {Outcome::Failed};
        }
        SyncFolder(target);
        return {Outcome::Done, r.keepOpen ? file.ReleaseDescriptor() : 0};
    }
    SetError(error, "cannot create a file beside", target, EOPNOTSUPP);
    return {Outcome::Failed};
}

// Reserving the new length first makes a full disk fail before a byte of the old
// content changes (where the file system can reserve; elsewhere the write finds out).
bool ReserveRoom(int fd, off_t oldSize, size_t newSize) {
    if (static_cast<off_t>(newSize) <= oldSize) return true;
    if (::fallocate(fd, 0, 0, static_cast<off_t>(newSize)) == 0) return true;
    int err = errno;
    if (err == EOPNOTSUPP || err == ENOSYS) return true;
    (void)!::ftruncate(fd, oldSize);
    errno = err;
    return false;
}

// Returns the descriptor written through (kept open when asked), 0, or -1.
int WriteInPlace(const std::string& target, int heldFd, const WriteRequest& r, std::string* error) {
    int fd = heldFd;
    if (fd < 0) {
        fd = ::open(target.c_str(), (r.keepOpen ? O_RDWR : O_WRONLY) | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            SetError(error, "cannot open", target, errno);
            return -1;
        }
        if (r.keepOpen && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            SetError(error, "locked by another program:", target, errno);
            ::close(fd);
            return -1;
        }
    }
    auto fail = [&](const char* what) {
        SetError(error, what, target, errno);
        if (fd != heldFd) ::close(fd);
        return -1;
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) return fail("cannot examine");
    if (!ReserveRoom(fd, st.st_size, r.data.size()) || !WriteAllFromStart(fd, r.data) ||
        ::ftruncate(fd, static_cast<off_t>(r.data.size())) != 0)
        return fail("cannot write");
    if (::fsync(fd) != 0) return fail("cannot flush");
    if (r.keepOpen) return fd;
    if (fd != heldFd) ::close(fd);
    return 0;
}

int Write(const std::string& path, const WriteRequest& r, WriteMethod* method, std::string* error) {
    std::string target = ResolveFinalTarget(path, error);
    if (target.empty()) return -1;
    struct stat old;
    bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        SetError(error, "cannot examine", target, errno);
        return -1;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        SetError(error, "not a regular file:", target, EINVAL);
        return -1;
    }
    // Replacing needs only the folder's permission: a file the user may not write must
    // not be swapped for a new one that merely looks the same.
    if (exists && !MayWriteFile(target, old)) {
        SetError(error, "no permission to write", target, errno);
        return -1;
    }
    if (!exists || old.st_nlink == 1) {
        Attempt a = Replace(target, exists ? &old : nullptr, r, error);
        if (a.outcome == Outcome::Done && method) *method = WriteMethod::Replaced;
        if (a.outcome == Outcome::Done) return a.fd;
        if (a.outcome == Outcome::Failed || !exists) return -1;
    }
    // The held descriptor serves only while it still is the file at the path.
    bool held = r.heldFd >= 0 && IdentityOfDescriptor(r.heldFd) == IdentityOf(old);
    if (r.beforeInPlace && *r.beforeInPlace) (*r.beforeInPlace)();
    int fd = WriteInPlace(target, held ? r.heldFd : -1, r, error);
    if (fd < 0) return -1;
    if (error) error->clear();  // what stopped the replacement is no failure now
    if (method) *method = WriteMethod::InPlace;
    return fd;
}

}  // namespace

bool MayWriteFile(const std::string& path, const struct stat& st) {
    // Only a denial counts: on a medium remounted read-only a descriptor we already
    // hold may still write, and the write itself says when it cannot.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM))
        return false;
    // The superuser passes every permission check; a file marked read-only for everyone
    // is still one its owner meant to keep as it is.
    if (::geteuid() == 0 && (st.st_mode & 0222) == 0) {
        errno = EACCES;
        return false;
    }
    return true;
}

std::string ResolveFinalTarget(const std::string& path, std::string* error) {
    if (path.empty()) {
        SetError(error, "empty path", "", ENOENT);
        return {};
    }
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::string link(PATH_MAX, '\0');
        ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n < 0) return p;
        link.resize(static_cast<size_t>(n));
        p = link.front() == '/' ? link : FolderOf(p) + link;
    }
    SetError(error, "too many symbolic links at", path, ELOOP);
    return {};
}

bool WriteWholeFile(const std::string& path, std::string_view data, std::string* error,
                    WriteMethod* method) {
    return Write(path, {data, -1, false}, method, error) == 0;
}

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error) {
    return WriteWholeFile(path, data, error);
}

int WriteFileAtomicallyLocked(const std::string& path, std::string_view data, std::string* error) {
    return Write(path, {data, -1, true}, nullptr, error);
}

int RewriteHeldFile(const std::string& path, int heldFd, std::string_view data,
                    std::string* error, WriteMethod* method,
                    const std::function<void()>& beforeInPlace) {
    return Write(path, {data, heldFd, true, &beforeInPlace}, method, error);
}

bool ReadWholeFile(const std::string& path, std::string* out, std::string* error) {
    // Non-blocking open, so that a named pipe cannot hang us before we see what it is;
    // only regular files are read (a pipe or a device has no whole content to give).
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        SetError(error, "cannot open", path, errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, "not a regular file:", path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    std::string bytes;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            SetError(error, "cannot read", path, err);
            return false;
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    *out = std::move(bytes);
    return true;
}
