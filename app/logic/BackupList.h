// The backups of one memo, as the window that looks back through them lists them: the
// copies the backup timer wrote into the memo's folder under any of its naming schemes
// (whatever scheme is chosen now), and the recovery copies the user declined and that
// were put aside for this memo. Newest first. Nothing here changes a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/logic/FileIdentity.h"

enum class BackupKind {
    DateAndTime,  // "yyyymmddhhnn" + the memo's extension
    Bak,          // base + ".bak", or base + extension + ".bak"
    Generation,   // base + ".b00" .. ".b98"
    Declined,     // a recovery copy put aside: "<hash>.<yyyymmdd-hhmmss>[-n].declined"
};

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const LocalTime&) const = default;
};

struct BackupEntry {
    std::string path;  // file-system bytes
    std::string name;  // the file name alone
    BackupKind kind = BackupKind::Bak;
    int generation = -1;       // 0 for ".b00"
    LocalTime written;         // local time, from the name where the name says it
    bool timeFromName = false;
    bool hasSeconds = true;    // date-and-time names say the minute only
    int64_t newness = 0;       // seconds since the epoch of `written`, for the order
    int64_t modifiedNs = 0;    // the file's own time, in nanoseconds
    uint64_t size = 0;         // of the file
    FileIdentity identity;
    int error = 0;             // errno when the file could not even be looked at
};

// What kind of backup of the memo at memoPath a file of that name in the memo's folder
// would be; nullopt for any other name. generation and written are filled as the name says.
std::optional<BackupKind> BackupKindOfName(std::string_view memoPath, std::string_view name,
                                          int* generation = nullptr, LocalTime* written = nullptr);
// The same for a name in the recovery folder: a declined copy of this memo's, or nullopt.
std::optional<BackupKind> DeclinedKindOfName(std::string_view memoPath, std::string_view name,
                                            LocalTime* written = nullptr);

struct BackupPlaces {
    std::string memoPath;
    std::string recoveryFolder;               // empty: none
    std::optional<FileIdentity> heldMemo;     // the memo's file, never listed
};

// Every backup of the memo, newest first (same time: the lower generation first, then by
// name). Folders are left out; a file that cannot be looked at is listed with its error.
std::vector<BackupEntry> ListBackups(const BackupPlaces& places);

// What reading one backup gave.
enum class BackupRead { Text, TooLarge, Failed };
struct BackupText {
    BackupRead read = BackupRead::Failed;
    std::string bytes;      // the text, byte for byte (a declined copy: the text it holds)
    int error = 0;          // errno of the failure; 0 with `damaged`
    bool damaged = false;   // a declined copy that is no whole copy of this memo
    uint64_t fileSize = 0;  // as found when read
    FileIdentity identity;
    int64_t modifiedNs = 0;
};

// Reads one backup, refusing it unread when the memo could not be that large (the bound
// the memo is opened with, for this much available memory; 0: the fixed bound alone).
BackupText ReadBackup(const BackupEntry& entry, std::string_view memoPath, uint64_t availableMemory);
