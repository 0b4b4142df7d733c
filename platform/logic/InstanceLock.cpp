/*
 * Chooses a per-user folder, then holds an exclusive, non-blocking flock on a lock file in it for
 * as long as the descriptor stays open. ChooseFolder prefers the runtime folder of the uid and
 * falls back to a home subfolder that PrivateFolder creates and checks. Acquire opens and locks
 * the file, and Release or the destructor closes it, which drops the lock.
 */
#include "platform/logic/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/logic/FileError.h"

namespace {

// lstat, so a symbolic link is refused. The mode must be exactly 0700, so 0750 sends ChooseFolder
// to the home fallback.
bool IsPrivateFolderOf(const std::string& path, uid_t uid) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
           (st.st_mode & 07777) == 0700;
}

// The folder, and the ones leading to it below base, made where missing (0700); what is
// found at the last name must be a real folder of the user's, and is closed to others.
std::string PrivateFolder(const std::string& base, const std::string& below, uid_t uid,
                          std::string* error) {
    std::string folder = base;
    // With ".local/state/Quillora" this makes base/.local, base/.local/state, then
    // base/.local/state/Quillora. EEXIST is accepted at each step, and only the last folder is
    // checked afterwards.
    for (size_t start = 0; start <= below.size();) {
        size_t slash = below.find('/', start);
        if (slash == std::string::npos) slash = below.size();
        folder += "/" + below.substr(start, slash - start);
        start = slash + 1;
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            SetError(error, "cannot create", folder, errno);
            return {};
        }
    }
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0) {
        SetError(error, "cannot examine", folder, errno);
        return {};
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) || st.st_uid != uid) {
        SetError(error, "refusing a lock folder that is not our own:", folder, EPERM);
        return {};
    }
    // chmod runs only when group or others have some access.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        SetError(error, "cannot close", folder, errno);
        return {};
    }
    return folder;
}

std::string HomeOf(uid_t uid) {
    // A failed lookup or a missing entry gives an empty string, which ChooseFolder reports as no
    // home folder.
    std::vector<char> buf(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

}  // namespace

InstanceLock::InstanceLock(std::string folder) : folder_(std::move(folder)) {}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Place InstanceLock::DefaultPlace() {
    const uid_t uid = ::geteuid();
    return {"/run/user", uid, HomeOf(uid)};
}

std::string InstanceLock::ChooseFolder(const Place& place, std::string* error) {
    std::string runtime = place.runtimeRoot + "/" + std::to_string(place.uid);
    if (IsPrivateFolderOf(runtime, place.uid)) return runtime;
    // A relative or empty home would put the lock relative to the working directory.
    if (place.home.empty() || place.home.front() != '/') {
        SetError(error, "no home folder for user", std::to_string(place.uid), ENOENT);
        return {};
    }
    return PrivateFolder(place.home, ".local/state/Quillora", place.uid, error);
}

std::string InstanceLock::DefaultFolder(std::string* error) {
    return ChooseFolder(DefaultPlace(), error);
}

InstanceLock::Result InstanceLock::Acquire(std::string* error) {
    if (fd_ >= 0) return Result::Acquired;
    std::string folder = folder_.empty() ? DefaultFolder(error) : folder_;
    if (folder.empty()) return Result::Failed;
    lockPath_ = folder + "/Quillora.lock";
    // O_NOFOLLOW refuses a symbolic link at the lock name. O_CLOEXEC keeps started programs from
    // inheriting the descriptor and with it the lock.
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
