#include "platform/logic/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

void SetError(std::string* error, const std::string& what, const std::string& path, int err) {
    if (error) *error = what + " " + path + ": " + std::strerror(err);
}

bool IsOurFolder(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// The fallback sits in a folder everyone may write to, so whatever is found under our
// name must be a real folder of ours, closed to others.
std::string PrivateFolder(const std::string& root, std::string* error) {
    std::string folder = root + "/Quillora-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SetError(error, "cannot create", folder, errno);
        return {};
    }
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0) {
        SetError(error, "cannot examine", folder, errno);
        return {};
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        SetError(error, "refusing a lock folder that is not our own:", folder, EPERM);
        return {};
    }
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        SetError(error, "cannot close", folder, errno);
        return {};
    }
    return folder;
}

}  // namespace

InstanceLock::InstanceLock(std::string folder) : folder_(std::move(folder)) {}

InstanceLock::~InstanceLock() { Release(); }

std::string InstanceLock::ChooseFolder(std::string_view runtimeDir, std::string_view fallbackRoot,
                                       std::string* error) {
    std::string runtime(runtimeDir);
    if (!runtime.empty() && runtime.front() == '/' && IsOurFolder(runtime)) return runtime;
    return PrivateFolder(std::string(fallbackRoot), error);
}

std::string InstanceLock::DefaultFolder(std::string* error, std::string_view fallbackRoot) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return ChooseFolder(runtime ? runtime : "", fallbackRoot, error);
}

InstanceLock::Result InstanceLock::Acquire(std::string* error) {
    if (fd_ >= 0) return Result::Acquired;
    std::string folder = folder_.empty() ? DefaultFolder(error) : folder_;
    if (folder.empty()) return Result::Failed;
    lockPath_ = folder + "/Quillora.lock";
    int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetError(error, "cannot open", lockPath_, errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::AlreadyRunning;
        SetError(error, "cannot lock", lockPath_, err);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Acquired;
}

void InstanceLock::Release() {
    // The file stays: removing it could let two instances lock two different files, one
    // that opened the old file just before it went and one that made a new file.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
