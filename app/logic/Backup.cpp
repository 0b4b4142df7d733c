/*
 * Chooses where each automatic backup copy of the memo goes and clears the way for it.
 * PrepareBackupTarget takes the scheme's name from BackupTargetName. For the generation scheme it
 * builds the list of slots the memo does not occupy, rotates existing copies through them and
 * returns the first slot. Every step checks names against the memo through BackupFileOps, whose
 * disk version knows the memo by file identity as well as by path.
 */
#include "app/logic/Backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

bool IsMemo(std::string_view memoPath, const std::string& path, BackupFileOps& files) {
    return path == memoPath || files.IsMemoFile(path);
}

// The names the generations take in order, newest first: .b00 to .b98 without the memo.
std::vector<std::string> GenerationSlots(std::string_view memoPath, BackupFileOps& files) {
    std::vector<std::string> slots;
    // n stops at 98, so a file named .b99 is never touched; when the memo holds one of these names
    // the slot list is one shorter.
    for (int n = 0; n < kHighestGeneration; ++n) {
        std::string name = GenerationName(memoPath, n);
        if (!IsMemo(memoPath, name, files)) slots.push_back(std::move(name));
    }
    return slots;
}

// Walking down from the top, every rename's new name has already been emptied (deleted
// or moved on) one step before.
void RotateGenerations(const std::vector<std::string>& slots, int32_t generations,
                       BackupFileOps& files) {
    const int top = static_cast<int>(slots.size());
    for (int n = top; n >= 1; --n) {
        const std::string& older = slots[static_cast<std::size_t>(n - 1)];
        if (!files.Exists(older)) continue;
        // n == top removes the file in the last slot, which has nowhere to move. Example with
        // generations 3: files in slots 2 and up are removed, slot 1 moves to slot 2 and slot 0 to
        // slot 1, leaving slot 0 for the new copy, three in all. With generations 0 or less every
        // copy is removed.
        if (n >= generations || n == top) {
            files.Remove(older);
        } else {
            files.Rename(older, slots[static_cast<std::size_t>(n)]);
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
    if (settings.BackupType == 2) {
        std::vector<std::string> slots = GenerationSlots(memoPath, files);
        if (slots.empty()) return std::nullopt;
        RotateGenerations(slots, settings.BackupGeneration, files);
        // The first free slot, which is .b01 when the memo itself is the .b00, rather than the
        // name BackupTargetName returned.
        return slots.front();
    }
    if (IsMemo(memoPath, *target, files)) return std::nullopt;
    // Type 1 reuses one fixed name, so the old copy is removed before the new one is written.
    if (settings.BackupType == 1 && files.Exists(*target)) files.Remove(*target);
    return target;
}

bool BackupFailureNotice::ShouldReport(const std::string& target, bool written) {
    if (written) {
        lastReported_.reset();
        return false;
    }
    // A different target that fails is reported even when no write has succeeded in between.
    if (lastReported_ == target) return false;
    lastReported_ = target;
    return true;
}

DiskBackupFileOps::DiskBackupFileOps(const std::string& memoPath,
                                     std::optional<FileIdentity> heldMemo) {
    if (heldMemo) memo_.push_back(*heldMemo);
    // Both identities are kept, since the file held open and the file the path names now can
    // differ once the path has been replaced.
    if (std::optional<FileIdentity> named = memoPath.empty() ? std::nullopt : IdentityOf(memoPath))
        memo_.push_back(*named);
}

bool DiskBackupFileOps::IsMemoFile(const std::string& path) {
    std::optional<FileIdentity> file = IdentityOf(path);
    return file && std::find(memo_.begin(), memo_.end(), *file) != memo_.end();
}

bool DiskBackupFileOps::Exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling link still counts as existing and is removed or
    // stepped over like a file.
    if (lstat(path.c_str(), &st) != 0) return false;
    return !S_ISDIR(st.st_mode);
}

bool DiskBackupFileOps::Remove(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

bool DiskBackupFileOps::Rename(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Any other error, such as an existing target (EEXIST), is a failure; only a kernel or file
    // system lacking the flag takes the fallback.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace flag: only one thread touches these names.
    if (Exists(to)) return false;
    return rename(from.c_str(), to.c_str()) == 0;
}
