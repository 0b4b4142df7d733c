/*
 * Creates and removes a desktop entry that launches the program, on the desktop or in a subfolder
 * of the applications folder. DesktopEntryText builds the entry from the program and icon paths
 * with desktop-entry escaping; CreateShortcut makes the menu subfolder if needed, writes the file
 * atomically and marks a desktop copy executable. DeleteShortcut removes the file, then the menu
 * subfolder.
 */
#include "settings_dialog/logic/Shortcuts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/logic/AtomicFile.h"
#include "platform/logic/Cp932Utf8.h"

namespace {

// Walks one UTF-8 sequence at a time; a length of 0 counts as invalid and also keeps the loop from
// stalling. An empty string passes.
bool IsValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t i = 0; i < s.size();) {
        const int length = cp932::detail::readUtf8(p + i, s.size() - i).length;
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// The escapes every string value of a desktop entry takes.
std::string EscapeValue(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    // Only a leading space needs \s; later spaces stay as they are.
    if (!out.empty() && out.front() == ' ') out.replace(0, 1, "\\s");
    return out;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the folder and any missing folders above it.
bool MakeFolders(const std::string& path) {
    // An empty path fails and an existing folder succeeds at once.
    if (path.empty() || IsFolder(path)) return !path.empty();
    std::string::size_type slash = path.find_last_of('/');
    // Parents are made first; slash > 0 stops at the root, so "/a" only tries mkdir on itself.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
    // EEXIST still succeeds when the path is a folder, such as one made meanwhile.
    return ::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && IsFolder(path));
}

std::string MenuFolder(const ShortcutFolders& folders) {
    return folders.applications + "/" + std::string(kShortcutFolderName);
}

bool SaveEntry(const std::string& path, const std::string& text, bool executable) {
    if (!WriteFileAtomically(path, text, nullptr)) return false;
    if (!executable) return true;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // Executable wherever it is readable: the desktop's mark of a launcher the user trusts.
    mode_t mode = st.st_mode & 07777;
    // Each read bit shifted two places lands on the same class's execute bit: 0644 becomes 0755.
    mode |= (mode & 0444) >> 2;
    return ::chmod(path.c_str(), mode) == 0;
}

}  // namespace

ShortcutTarget ShortcutTargetFor(std::string_view programPath) {
    // The folder keeps its trailing slash; with no slash, npos + 1 wraps to 0 and the icon name
    // stands alone.
    std::string_view folder = programPath.substr(0, programPath.find_last_of('/') + 1);
    return {std::string(programPath), std::string(folder) + std::string(kShortcutIconFileName)};
}

std::string ShortcutFilePath(const ShortcutFolders& folders, ShortcutPlace place) {
    std::string folder = place == ShortcutPlace::Desktop ? folders.desktop : MenuFolder(folders);
    return folder + "/" + std::string(kShortcutFileName);
}

bool ShortcutExists(const ShortcutFolders& folders, ShortcutPlace place) {
    return IsFile(ShortcutFilePath(folders, place));
}

std::string ExecValue(std::string_view program) {
    std::string quoted = "\"";
    for (char c : program) {
        // Quoted by the Exec rules and then escaped like any string value, so /a$b is written as
        // "/a\\$b".
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
        if (c == '%') quoted += '%';  // a lone % would start a field code
    }
    quoted += '"';
    return EscapeValue(quoted);
}

std::string DesktopEntryText(const ShortcutTarget& target) {
    // An empty result means no entry: the program path must be absolute and both paths valid
    // UTF-8.
    if (target.program.empty() || target.program.front() != '/') return {};
    if (!IsValidUtf8(target.program) || !IsValidUtf8(target.icon)) return {};
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Quillora\n"
           "Exec=" + ExecValue(target.program) + "\n"
           "Icon=" + EscapeValue(target.icon) + "\n";
}

ShortcutOutcome CreateShortcut(const ShortcutFolders& folders, ShortcutPlace place,
                               const ShortcutTarget& target) {
    std::string text = DesktopEntryText(target);
    if (text.empty()) return ShortcutOutcome::NoLinkObject;
    const bool desktop = place == ShortcutPlace::Desktop;
    // Only the menu subfolder is made here; the desktop folder is never created.
    if (!desktop && !MakeFolders(MenuFolder(folders))) return ShortcutOutcome::FolderNotCreated;
    if (!SaveEntry(ShortcutFilePath(folders, place), text, desktop))
        return ShortcutOutcome::LinkNotSaved;
    return ShortcutOutcome::Done;
}

ShortcutOutcome DeleteShortcut(const ShortcutFolders& folders, ShortcutPlace place) {
    const std::string file = ShortcutFilePath(folders, place);
    // A file that is absent is no error; only a failing unlink is.
    if (IsFile(file) && ::unlink(file.c_str()) != 0) return ShortcutOutcome::LinkNotDeleted;
    if (place == ShortcutPlace::Desktop) return ShortcutOutcome::Done;
    // rmdir fails on a folder that still holds other files or is absent, giving FolderNotRemoved.
    return ::rmdir(MenuFolder(folders).c_str()) == 0 ? ShortcutOutcome::Done
                                                      : ShortcutOutcome::FolderNotRemoved;
}
