/*
 * Removes the temporary folders left by runs that were killed: a folder named with a process
 * number is kept while that process exists and removed once it is gone. The running process always
 * exists, so a call never removes its own folders.
 */
#include "platform/logic/RunFolders.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {

// The process number in "<prefix><pid>-…", or 0 when the name is not of that form.
pid_t PidOf(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return 0;
    name.remove_prefix(prefix.size());
    long pid = 0;
    std::size_t i = 0;
    // The digit loop stops before pid reaches 2^30, so a long number cannot overflow.
    // "<prefix>123-x" gives 123, while "<prefix>123" and "<prefix>-x" give 0.
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 1 << 30; ++i) pid = pid * 10 + (name[i] - '0');
    return i > 0 && i < name.size() && name[i] == '-' ? static_cast<pid_t>(pid) : 0;
}

// EPERM means the process exists but belongs to another user.
bool Runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string RunFolderStem(std::string_view prefix) {
    return std::string(prefix) + std::to_string(::getpid()) + "-";
}

int RemoveStaleRunFolders(const std::string& tempDir, std::string_view prefix) {
    DIR* dir = ::opendir(tempDir.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t pid = PidOf(entry->d_name, prefix);
        struct stat st;
        const std::string path = tempDir + "/" + entry->d_name;
        // lstat does not follow a link, so a link named like a run folder is never removed
        // through.
        if (pid <= 0 || Runs(pid) || ::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        std::error_code ignored;
        removed += std::filesystem::remove_all(path, ignored) > 0;
    }
    ::closedir(dir);
    return removed;
}
