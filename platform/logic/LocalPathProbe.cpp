#include "platform/logic/LocalPathProbe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The folder a path would sit in: everything before its last name ("." for a bare name).
std::string ParentOf(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

ShellOpenResult ProbeLocalPath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return ShellOpenResult::FileNotFound;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        // AT_EACCESS: the rights this process acts with, which the handler inherits.
        const int need = S_ISDIR(st.st_mode) ? (R_OK | X_OK) : R_OK;
        if (::faccessat(AT_FDCWD, path.c_str(), need, AT_EACCESS) != 0)
            return ShellOpenResult::AccessDenied;
        return ShellOpenResult::Opened;
    }
    switch (errno) {
        case EACCES: return ShellOpenResult::AccessDenied;
        case ENOENT:
            return IsFolder(ParentOf(path)) ? ShellOpenResult::FileNotFound
                                            : ShellOpenResult::PathNotFound;
        default:  // ENOTDIR, ENAMETOOLONG, ELOOP: no way leads to the path
            return ShellOpenResult::PathNotFound;
    }
}
