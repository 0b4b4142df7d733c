/*
 * Stores recovery copies in a folder closed to others. WriteRecord makes a 0600 temporary named by
 * process and counter, fills it, renames it over the copy's name and then syncs the folder.
 * Reading, removal and putting aside all work on the same hashed name, and RemoveStaleTemporaries
 * clears the temporaries of writers that have died.
 */
#include "app/logic/RecoveryStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/logic/AtomicFile.h"

namespace recovery {

namespace {

constexpr std::string_view kWriting = ".writing-";

void SetError(std::string* error, const std::string& what, const std::string& path, int err) {
    if (error) *error = what + " " + path + ": " + std::strerror(err);
}

std::string PathOf(const std::string& folder, std::string_view memoPath) {
    return folder + "/" + FileNameFor(memoPath);
}

void SyncFolder(const std::string& folder) {
    // The folder is synced after renames and unlinks so that the change of name itself reaches the
    // disk; a folder that cannot be opened is left as it is.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// "." + name + ".writing-<pid>-<n>": hidden, and tied to the process that writes it.
std::string TemporaryPath(const std::string& folder, std::string_view memoPath) {
    // The counter keeps names distinct between the writes of one process, from any thread, and the
    // pid keeps them distinct between processes.
    static std::atomic<unsigned> counter{0};
    return folder + "/." + FileNameFor(memoPath) + std::string(kWriting) +
           std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool CloseToOthers(const std::string& folder, std::string* error) {
    struct stat st;
    // stat follows links, so the checks below apply to the folder that a link leads to.
    if (::stat(folder.c_str(), &st) != 0) {
        SetError(error, "cannot examine", folder, errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        SetError(error, "not a folder:", folder, ENOTDIR);
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        SetError(error, "refusing a folder that is not our own:", folder, EPERM);
        return false;
    }
    // Group and other bits are cleared while the owner's bits stay, so 0755 becomes 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), st.st_mode & 0700) != 0) {
        SetError(error, "cannot close", folder, errno);
        return false;
    }
    return true;
}

}  // namespace

bool EnsureFolder(const std::string& folder, std::string* error) {
    if (folder.empty() || folder.front() != '/') {
        SetError(error, "no state folder:", folder, ENOENT);
        return false;
    }
    // Creates each prefix in turn: "/a/b" tries "/a", then "/a/b". Prefixes that already exist are
    // passed over, and only the last one is checked and closed.
    for (std::size_t cut = folder.find('/', 1);; cut = folder.find('/', cut + 1)) {
        std::string part = folder.substr(0, cut);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            SetError(error, "cannot create", part, errno);
            return false;
        }
        if (cut == std::string::npos) break;
    }
    return CloseToOthers(folder, error);
}

namespace {

bool WriteRecord(const std::string& folder, std::string_view memoPath, const std::string& record,
                 std::string* error) {
    if (!EnsureFolder(folder, error)) return false;
    const std::string tmp = TemporaryPath(folder, memoPath);
    // Made 0600 before any byte goes in; the write routine keeps an existing file's mode.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetError(error, "cannot create", tmp, errno);
        return false;
    }
    bool made = ::fchmod(fd, 0600) == 0;
    int err = errno;
    ::close(fd);
    if (!made) {
        ::unlink(tmp.c_str());
        SetError(error, "cannot set the permissions for", tmp, err);
        return false;
    }
    // The temporary takes the copy's name only once it is whole.
    if (!WriteFileAtomically(tmp, record, error)) {
        ::unlink(tmp.c_str());
        return false;
    }
    const std::string target = PathOf(folder, memoPath);
    // rename replaces the old copy in one step, so the name holds either the old copy or the new
    // one, whole.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        SetError(error, "cannot replace", target, err);
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace

bool WriteCopy(const std::string& folder, std::string_view memoPath, std::string text,
               std::string* error, std::string* storage) {
    std::string record = ComposeAround(memoPath, std::move(text));
    const bool written = WriteRecord(folder, memoPath, record, error);
    // The storage is handed back whether or not the write succeeded.
    if (storage) *storage = std::move(record);
    return written;
}

bool CopyExists(const std::string& folder, std::string_view memoPath) {
    struct stat st;
    // Uses lstat, so a link at the name counts as a file, even a link that leads nowhere.
    return ::lstat(PathOf(folder, memoPath).c_str(), &st) == 0;
}

Found ReadCopy(const std::string& folder, std::string_view memoPath, Record* out) {
    const std::string path = PathOf(folder, memoPath);
    struct stat st;
    // No folder there (or a file in its place): no copy can be there either.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? Found::None : Found::Unusable;
    std::string bytes;
    Record record;
    // Only a regular file is read, and a stored path that differs from memoPath marks the file as
    // belonging to another memo.
    if (!S_ISREG(st.st_mode) || !ReadWholeFile(path, &bytes, nullptr) ||
        !Parse(bytes, &record) || record.memoPath != memoPath)
        return Found::Unusable;
    *out = std::move(record);
    return Found::Copy;
}

bool RemoveCopy(const std::string& folder, std::string_view memoPath, std::string* error) {
    const std::string path = PathOf(folder, memoPath);
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return true;
        SetError(error, "cannot remove", path, errno);
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool MoveCopyAside(const std::string& folder, std::string_view memoPath, const Stamp& stamp,
                   std::string* asidePath, std::string* error) {
    const std::string from = PathOf(folder, memoPath);
    // Tries attempts 1 to 999. RENAME_NOREPLACE fails with EEXIST on a taken name, so a declined
    // copy never overwrites another file. Any other error, including ENOENT for a missing copy,
    // ends the loop.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string to = folder + "/" + AsideNameFor(memoPath, stamp, attempt);
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            SyncFolder(folder);
            if (asidePath) *asidePath = to;
            return true;
        }
        if (errno != EEXIST) {
            SetError(error, "cannot move aside", from, errno);
            return false;
        }
    }
    SetError(error, "no free name to move aside", from, EEXIST);
    return false;
}

void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (struct dirent* e = ::readdir(dir)) {
        std::string_view name = e->d_name;
        std::size_t at = name.find(kWriting);
        if (name.front() != '.' || at == std::string_view::npos) continue;
        // strtol stops at the '-' before the counter, so ".x.recovery.writing-4242-7" gives pid
        // 4242. A name with no number there gives 0, which counts as dead.
        long pid = std::strtol(std::string(name.substr(at + kWriting.size())).c_str(), nullptr, 10);
        // A writer that still runs (another start under a different lock folder) keeps
        // its file; a dead one's file holds nothing the copy itself does not.
        bool alive = pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        // Signal 0 only tests whether the process exists: EPERM means it exists under another
        // user, so its file stays.
        if (!alive) ::unlink((folder + "/" + std::string(name)).c_str());
    }
    ::closedir(dir);
}

}  // namespace recovery
