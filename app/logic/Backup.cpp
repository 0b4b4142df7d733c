#include "app/logic/Backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "app/logic/PathParts.h"

namespace {

constexpr int kHighestGeneration = 99;

std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

std::string StampOf(const BackupClock& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
    return buf;
}

std::string GenerationName(std::string_view memoPath, int n) {
    return FolderOf(memoPath) + BaseNameOf(memoPath) + ".b" + TwoDigits(n);
}

// Walking down from the top, every rename's new name has already been emptied (deleted
// or moved on) one step before.
void RotateGenerations(std::string_view memoPath, int32_t generations, BackupFileOps& files) {
    for (int n = kHighestGeneration; n >= 1; --n) {
        std::string older = GenerationName(memoPath, n - 1);
        if (!files.Exists(older)) continue;
        if (n >= generations || n == kHighestGeneration) {
            files.Remove(older);
        } else {
            files.Rename(older, GenerationName(memoPath, n));
        }
    }
}

}  // namespace

std::optional<std::string> BackupTargetName(std::string_view memoPath, const Settings& settings,
                                            const BackupClock& now) {
    std::string folder = FolderOf(memoPath);
    switch (settings.BackupType) {
        case 0:
            return folder + StampOf(now) + ExtensionOf(memoPath);
        case 1:
            return folder + BaseNameOf(memoPath) +
                   (settings.Extension ? ExtensionOf(memoPath) : std::string()) + ".bak";
        case 2:
            return GenerationName(memoPath, 0);
        default:
            return std::nullopt;
    }
}

std::optional<std::string> PrepareBackupTarget(std::string_view memoPath, const Settings& settings,
                                               const BackupClock& now, BackupFileOps& files) {
    std::optional<std::string> target = BackupTargetName(memoPath, settings, now);
    if (!target) return std::nullopt;
    if (settings.BackupType == 1 && files.Exists(*target)) files.Remove(*target);
    if (settings.BackupType == 2) RotateGenerations(memoPath, settings.BackupGeneration, files);
    return target;
}

bool BackupFailureNotice::ShouldReport(const std::string& target, bool written) {
    if (written) {
        lastReported_.reset();
        return false;
    }
    if (lastReported_ == target) return false;
    lastReported_ = target;
    return true;
}

bool DiskBackupFileOps::Exists(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;
    return !S_ISDIR(st.st_mode);
}

bool DiskBackupFileOps::Remove(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

bool DiskBackupFileOps::Rename(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace flag: only one thread touches these names.
    if (Exists(to)) return false;
    return rename(from.c_str(), to.c_str()) == 0;
}
