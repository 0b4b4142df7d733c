/*
 * Finds the memo's backup copies and reads one of them. ListBackups scans the memo's folder for
 * names BackupKindOfName recognises and the recovery folder for declined records
 * DeclinedKindOfName recognises. Examine adds each file's size, identity and times, and Newer
 * sorts the list newest first. ReadBackup opens one entry and refuses files that are not regular
 * or would not fit in memory. For a declined record it returns the text inside, once it has
 * checked that the record belongs to this memo.
 */
#include "app/logic/BackupList.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "app/logic/MemoLimits.h"
#include "app/logic/PathParts.h"
#include "app/logic/RecoveryFile.h"

namespace {

bool Digits(std::string_view s) {
    // An empty string counts as all digits; callers fix the length first.
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view s) {
    int n = 0;
    // Only called on digit strings of at most four characters, so n stays well inside int.
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

int DaysIn(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// "yyyymmdd" and "hhnn[ss]" as a real local date and time.
std::optional<LocalTime> TimeOfDigits(std::string_view date, std::string_view time) {
    if (date.size() != 8 || !Digits(date) || !Digits(time)) return std::nullopt;
    LocalTime t{Number(date.substr(0, 4)), Number(date.substr(4, 2)), Number(date.substr(6, 2)),
                Number(time.substr(0, 2)), Number(time.substr(2, 2)),
                time.size() > 4 ? Number(time.substr(4, 2)) : 0};
    // The month is range-checked before DaysIn indexes its table with it, because || stops at the
    // first failed test. Example: day 29 of month 2 passes only in a leap year, such as one
    // divisible by 400.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysIn(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

int64_t SecondsOf(const LocalTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // -1 lets mktime decide whether daylight saving time applies to that local time.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

LocalTime LocalTimeOf(time_t seconds) {
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int64_t NanosecondsOf(const struct timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The file's status into the entry; folders are no backups.
bool Examine(BackupEntry& e) {
    struct stat st;
    if (::stat(e.path.c_str(), &st) != 0) {
        e.error = errno;
        // A file that cannot be examined is still listed, carrying its errno.
        return true;
    }
    if (S_ISDIR(st.st_mode)) return false;
    e.size = static_cast<uint64_t>(st.st_size);
    e.identity = IdentityOf(st);
    e.modifiedNs = NanosecondsOf(st.st_mtim);
    if (!e.timeFromName) e.written = LocalTimeOf(st.st_mtim.tv_sec);
    // newness is in seconds since the epoch either way: either the named time converted through
    // local time, or the modification time.
    e.newness = e.timeFromName ? SecondsOf(e.written) : static_cast<int64_t>(st.st_mtim.tv_sec);
    return true;
}

template <typename Take>
void ForEachName(const std::string& folder, Take take) {
    // An empty folder means the current one, which matches paths built as folder + name.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (struct dirent* d = ::readdir(dir)) take(std::string_view(d->d_name));
    ::closedir(dir);
}

std::string DeclinedPrefix(std::string_view memoPath) {
    std::string name = recovery::FileNameFor(memoPath);
    // The recovery file name with the length of ".recovery" cut from its end, then a dot, so that
    // declined names share the recovery file's stem.
    return name.substr(0, name.size() - std::string_view(".recovery").size()) + ".";
}

bool Newer(const BackupEntry& a, const BackupEntry& b) {
    // Newest first; ties fall to the finer modification time, then to the lower generation number,
    // then to the name.
    if (a.newness != b.newness) return a.newness > b.newness;
    if (a.modifiedNs != b.modifiedNs) return a.modifiedNs > b.modifiedNs;
    if (a.generation != b.generation) return a.generation < b.generation;
    return a.name < b.name;
}

}  // namespace

std::optional<BackupKind> BackupKindOfName(std::string_view memoPath, std::string_view name,
                                          int* generation, LocalTime* written) {
    const std::string base = BaseNameOf(memoPath), ext = ExtensionOf(memoPath);
    // Example for a memo with extension .txt: twelve digits, then .txt, with the digits read as
    // yyyymmddhhnn. A name that fails as a date is still tried by the rules below.
    if (name.size() == 12 + ext.size() && name.ends_with(ext)) {
        if (std::optional<LocalTime> t = TimeOfDigits(name.substr(0, 8), name.substr(8, 4))) {
            if (written) *written = *t;
            return BackupKind::DateAndTime;
        }
    }
    if (name == base + ".bak" || (!ext.empty() && name == base + ext + ".bak")) return BackupKind::Bak;
    if (name.size() == base.size() + 4 && name.starts_with(base) &&
        name.substr(base.size(), 2) == ".b" && Digits(name.substr(base.size() + 2))) {
        const int n = Number(name.substr(base.size() + 2));
        // .b99 lies outside the generations the backup writes, so it is not taken as a backup.
        if (n > 98) return std::nullopt;
        if (generation) *generation = n;
        return BackupKind::Generation;
    }
    return std::nullopt;
}

std::optional<BackupKind> DeclinedKindOfName(std::string_view memoPath, std::string_view name,
                                            LocalTime* written) {
    const std::string prefix = DeclinedPrefix(memoPath);
    constexpr std::string_view kSuffix = ".declined";
    if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) return std::nullopt;
    // "yyyymmdd-hhmmss", then "-n" when that second was taken already.
    std::string_view stamp = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
    if (stamp.size() < 15 || stamp[8] != '-') return std::nullopt;
    // Length 16 is a bare trailing dash; longer stamps need only digits after the dash.
    if (stamp.size() > 15 && (stamp[15] != '-' || stamp.size() == 16 || !Digits(stamp.substr(16))))
        return std::nullopt;
    std::optional<LocalTime> t = TimeOfDigits(stamp.substr(0, 8), stamp.substr(9, 6));
    if (!t) return std::nullopt;
    if (written) *written = *t;
    return BackupKind::Declined;
}

std::vector<BackupEntry> ListBackups(const BackupPlaces& places) {
    std::vector<BackupEntry> entries;
    const std::string folder = FolderOf(places.memoPath);
    const std::string memoName = FileNameOf(places.memoPath);
    ForEachName(folder, [&](std::string_view name) {
        BackupEntry e;
        std::optional<BackupKind> kind = BackupKindOfName(places.memoPath, name, &e.generation, &e.written);
        // The memo's own name is skipped even when it looks like a backup name.
        if (!kind || name == memoName) return;
        e.kind = *kind;
        e.name = name;
        e.path = folder + e.name;
        e.timeFromName = *kind == BackupKind::DateAndTime;
        e.hasSeconds = !e.timeFromName;
        if (!Examine(e)) return;
        // The memo under a backup's name through a link is the memo, not a backup.
        if (e.error == 0 && places.heldMemo && e.identity == *places.heldMemo) return;
        entries.push_back(std::move(e));
    });
    if (!places.recoveryFolder.empty()) {
        ForEachName(places.recoveryFolder, [&](std::string_view name) {
            BackupEntry e;
            if (!DeclinedKindOfName(places.memoPath, name, &e.written)) return;
            e.kind = BackupKind::Declined;
            e.name = name;
            e.path = places.recoveryFolder + "/" + e.name;
            e.timeFromName = true;
            if (Examine(e)) entries.push_back(std::move(e));
        });
    }
    std::sort(entries.begin(), entries.end(), Newer);
    return entries;
}

namespace {

// Appended a block at a time into storage reserved for the whole file: the bytes are
// written once, where clearing a sized string first would write them twice.
bool ReadAll(int fd, uint64_t size, std::string* out, int* error) {
    out->clear();
    out->reserve(size);
    std::vector<char> block(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), block.size());
        // A read interrupted by a signal is retried; any other error ends the read with its errno.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = errno;
            return false;
        }
        if (n == 0) return true;
        // The loop runs to end of file, so a file that grew after fstat is still read whole, and
        // the string grows past the reserved size.
        out->append(block.data(), static_cast<std::size_t>(n));
    }
}

}  // namespace

BackupText ReadBackup(const BackupEntry& entry, std::string_view memoPath, uint64_t availableMemory) {
    BackupText t;
    // O_NONBLOCK keeps open from waiting for a writer when the name is a FIFO; the type check
    // below then rejects it.
    const int fd = ::open(entry.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        t.error = errno;
        return t;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A folder, a pipe or a device under a backup's name holds no text to read.
        t.error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return t;
    }
    t.fileSize = static_cast<uint64_t>(st.st_size);
    t.identity = IdentityOf(st);
    t.modifiedNs = NanosecondsOf(st.st_mtim);
    // The size from fstat decides before any byte is read; a file judged too large is reported as
    // TooLarge along with its size.
    if (FitOfSize(t.fileSize, availableMemory) != MemoFit::Fits) {
        ::close(fd);
        t.read = BackupRead::TooLarge;
        return t;
    }
    const bool read = ReadAll(fd, t.fileSize, &t.bytes, &t.error);
    ::close(fd);
    if (!read) {
        t.bytes.clear();
        return t;
    }
    if (entry.kind == BackupKind::Declined) {
        recovery::Record record;
        // A record that does not parse, or that names another memo, is marked damaged and yields
        // no text.
        if (!recovery::Parse(t.bytes, &record) || record.memoPath != memoPath) {
            t.bytes.clear();
            t.damaged = true;
            return t;
        }
        // Only the record's text is kept, so the comparer sees the memo's bytes and not the
        // record's.
        t.bytes = std::move(record.text);
    }
    t.read = BackupRead::Text;
    return t;
}
