#include "platform/logic/MemoFile.h"

#include "platform/logic/AtomicFile.h"
#include "platform/logic/FileError.h"
#include "platform/logic/FileIdentity.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// How often Open follows a path whose file is being replaced under it.
constexpr int kOpenAttempts = 100;

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

MemoFile::~MemoFile() { Close(); }

MemoFile::MemoFile(MemoFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), seen_(other.seen_), path_(std::move(other.path_)) {}

MemoFile& MemoFile::operator=(MemoFile&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        seen_ = other.seen_;
        path_ = std::move(other.path_);
    }
    return *this;
}

bool MemoFile::CreateEmpty(const std::string& path, std::string* error) {
    // Through a dangling link the file goes where the link points, as a later write would.
    std::string target = ResolveFinalTarget(path, error);
    if (target.empty()) return false;
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return true;
        SetError(error, "cannot create", path, errno);
        return false;
    }
    ::close(fd);
    return true;
}

bool MemoFile::Open(const std::string& path, std::string* error) {
    Close();
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            SetError(error, "cannot open", path, errno);
            return false;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            SetError(error, "not a regular file:", path, EINVAL);
            return false;
        }
        if (!MayWriteFile(path, st)) {
            int err = errno;
            ::close(fd);
            SetError(error, "no permission to write", path, err);
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK)
                SetError(error, "locked by another program:", path, err);
            else
                SetError(error, "cannot lock", path, err);
            return false;
        }
        // Between our open and our lock a writer may have put a new file in place and
        // let go of the old one: then we hold a file no longer at the path (whatever we
        // wrote there later would be lost), and go after the path again.
        if (IdentityOf(path) == IdentityOf(st)) {
            fd_ = fd;
            path_ = path;
            NoteSeen({});  // its content is learnt when it is read
            return true;
        }
        ::close(fd);
    }
    SetError(error, "keeps being replaced:", path, EAGAIN);
    return false;
}

// Read straight into a buffer of the file's size (and a little over, so that a line end
// added afterwards does not move the text): a large memo is not copied as it grows.
bool MemoFile::ReadAll(std::string* out, std::string* error) {
    if (fd_ < 0) {
        SetError(error, "not open:", path_, EBADF);
        return false;
    }
    struct stat st {};
    const std::size_t expected = ::fstat(fd_, &st) == 0 && st.st_size > 0 ? st.st_size : 0;
    std::string bytes;
    bytes.reserve(expected + 16);
    bytes.resize(expected + 1);  // one over, so that the end is seen without growing
    std::size_t size = 0;
    for (;;) {
        // The file may have grown since fstat.
        if (size == bytes.size()) bytes.resize(size + std::max<std::size_t>(size / 2, 65536));
        ssize_t n = ::pread(fd_, bytes.data() + size, bytes.size() - size, size);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, "cannot read", path_, errno);
            return false;
        }
        size += static_cast<std::size_t>(n);
    }
    bytes.resize(size);
    NoteSeen(bytes);
    *out = std::move(bytes);
    return true;
}

bool MemoFile::Rewrite(std::string_view data, std::string* error,
                       const std::function<void()>& beforeInPlace) {
    if (fd_ < 0) {
        SetError(error, "not open:", path_, EBADF);
        return false;
    }
    // A replacement is locked before it takes the name, so the memo is never unlocked
    // in between; the old file's lock goes with its descriptor. Written in place, the
    // file stays the one we hold.
    int fd = RewriteHeldFile(path_, fd_, data, error, nullptr, beforeInPlace);
    if (fd < 0) return false;
    if (fd != fd_) ::close(fd_);
    fd_ = fd;
    NoteSeen(data);
    return true;
}

void MemoFile::NoteSeen(std::string_view content) {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return;
    seen_ = {IdentityOf(st), st.st_size, st.st_mtim, std::hash<std::string_view>{}(content)};
}

bool MemoFile::ChangedOnDisk() {
    if (fd_ < 0) return false;
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0) return false;  // nothing there to lose
    if (IdentityOf(st) == seen_.id && st.st_size == seen_.size && SameTime(st.st_mtim, seen_.mtime))
        return false;
    // Touched, or saved again unchanged by another program: the same bytes are no change.
    std::string now;
    if (st.st_size != seen_.size || !ReadWholeFile(path_, &now, nullptr) ||
        std::hash<std::string_view>{}(now) != seen_.hash)
        return true;
    seen_.id = IdentityOf(st);
    seen_.mtime = st.st_mtim;
    return false;
}

std::optional<FileIdentity> MemoFile::Identity() const { return IdentityOfDescriptor(fd_); }

void MemoFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
