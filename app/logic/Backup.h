// Names, clean-up and rotation of the automatic backup copies.
//
// A copy always goes into the memo's own folder, named from the memo's name at the time
// of the tick:
//   type 0: folder + "yyyymmddhhnn" + ext           a new name every minute
//   type 1: folder + base + ".bak"                   (base + ext + ".bak" with Extension)
//   type 2: folder + base + ".b00" .. ".b98"         BackupGeneration copies, .b00 newest
//   other types: no backup at all.
// A backup never deletes, moves or writes the open memo, whatever its name: a memo that
// has the name a copy would take (by name, or as the same file through a link) keeps
// it. Types 0 and 1 then make no copy at that tick; type 2 leaves that generation's
// name out, so the copies step over it (.b00 newest, then .b02, ... when the memo is
// the .b01).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/logic/Settings.h"
#include "platform/logic/FileIdentity.h"

struct BackupClock {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;  // 0..23
    int minute = 0;
};

// What the backup needs of the file system. Failures are returned, and the backup
// ignores them: a copy that cannot be deleted or moved simply stays where it is.
class BackupFileOps {
public:
    virtual ~BackupFileOps() = default;
    virtual bool Exists(const std::string& path) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // Must not replace an existing file at `to`.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    // Whether path leads to the open memo's file under another name (a symbolic or hard
    // link). The memo's own path is recognised by name before this is asked.
    virtual bool IsMemoFile(const std::string& path) = 0;
};

// The real file system: regular files and links count as existing, folders do not. The
// memo is known by the file held open for it and by the file its path names.
class DiskBackupFileOps : public BackupFileOps {
public:
    explicit DiskBackupFileOps(const std::string& memoPath = {},
                               std::optional<FileIdentity> heldMemo = std::nullopt);
    bool Exists(const std::string& path) override;
    bool Remove(const std::string& path) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool IsMemoFile(const std::string& path) override;

private:
    std::vector<FileIdentity> memo_;
};

// Where the copy of the memo at memoPath goes; nullopt when BackupType names no scheme.
std::optional<std::string> BackupTargetName(std::string_view memoPath, const Settings& settings,
                                            const BackupClock& now);

// Makes room for the copy and returns where to write it (nullopt: nothing to write).
// Type 1 deletes the old copy; type 2 moves the kept generations one number up and
// deletes those beyond BackupGeneration (0 or less keeps one copy, 99 or more keeps 99).
// The memo is never among what is deleted, moved or returned (see above).
std::optional<std::string> PrepareBackupTarget(std::string_view memoPath, const Settings& settings,
                                               const BackupClock& now, BackupFileOps& files);

// Whether a failed backup write is worth a message box. The timer keeps ticking while
// the target stays unwritable, and a box at every tick would bury the user; the first
// failure of a target is shown, repeats are not, until a write has succeeded again.
class BackupFailureNotice {
public:
    // Called after every backup write; true when the failure should be shown now.
    bool ShouldReport(const std::string& target, bool written);

private:
    std::optional<std::string> lastReported_;
};
