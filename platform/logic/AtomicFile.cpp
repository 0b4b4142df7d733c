#include "platform/logic/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void SetError(std::string* error, const std::string& what, const std::string& path, int err) {
    if (error) *error = what + " " + path + ": " + std::strerror(err);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A hidden name beside the target, unique to this process and moment; O_EXCL makes a
// clash harmless.
std::string TemporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    std::string base = NameOf(target).substr(0, 180);
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return FolderOf(target) + "/." + base + ".tmp-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string(static_cast<unsigned long>(now) % 100000);
}

int CreateTemporary(const std::string& target, bool readWrite, std::string* tmpPath,
                    std::string* error) {
    int flags = O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | (readWrite ? O_RDWR : O_WRONLY);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tmpPath = TemporaryName(target);
        int fd = ::open(tmpPath->c_str(), flags, 0666);  // the umask trims a new file's mode
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    SetError(error, "cannot create a file beside", target, errno);
    return -1;
}

// The new file takes over the old one's owner and permission bits. Only the owner is
// best effort: an ordinary user cannot give a file away.
bool TakeOverAttributes(int fd, const struct stat& old) {
    struct stat now;
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid))
        (void)!::fchown(fd, old.st_uid, old.st_gid);
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Flushing the folder makes the rename itself durable. The new content is already in
// place when this runs, so a failure here must not be reported as a failed write.
void SyncFolder(const std::string& folder) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

// Writes the replacement; returns its descriptor when keepOpen, else 0; -1 on failure.
int WriteReplacement(const std::string& path, std::string_view data, bool keepOpen,
                     std::string* error) {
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
    std::string tmp;
    int fd = CreateTemporary(target, keepOpen, &tmp, error);
    if (fd < 0) return -1;
    auto fail = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        SetError(error, what, target, err);
        return -1;
    };
    if (exists && !TakeOverAttributes(fd, old)) return fail("cannot set the permissions for");
    if (!WriteAll(fd, data)) return fail("cannot write");
    if (::fsync(fd) != 0) return fail("cannot flush");
    if (keepOpen && ::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail("cannot lock");
    if (!keepOpen) {
        int rc = ::close(fd);
        fd = -1;
        if (rc != 0) {
            int err = errno;
            ::unlink(tmp.c_str());
            SetError(error, "cannot write", target, err);
            return -1;
        }
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        SetError(error, "cannot replace", target, err);
        return -1;
    }
    SyncFolder(FolderOf(target));
    return keepOpen ? fd : 0;
}

}  // namespace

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
        p = (link.front() == '/' || p.find('/') == std::string::npos)
                ? link
                : FolderOf(p) + "/" + link;
    }
    SetError(error, "too many symbolic links at", path, ELOOP);
    return {};
}

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error) {
    return WriteReplacement(path, data, false, error) == 0;
}

int WriteFileAtomicallyLocked(const std::string& path, std::string_view data, std::string* error) {
    return WriteReplacement(path, data, true, error);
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
