// The program's shortcuts on the desktop and in the applications menu, as freedesktop
// desktop entries:
//   desktop:  <desktop folder>/Quillora.desktop            (marked executable, which
//             desktops ask of a launcher on the desktop before they trust it)
//   menu:     <applications folder>/Quillora/Quillora.desktop
// Folder paths are file-system bytes without a trailing "/".
#pragma once

#include <string>
#include <string_view>

enum class ShortcutPlace { Desktop, StartMenu };

enum class ShortcutOutcome {
    Done,
    FolderNotCreated,  // the menu's "Quillora" folder could not be made
    NoLinkObject,      // no desktop entry can name this program (see DesktopEntryText)
    LinkNotSaved,      // the entry could not be written
    LinkNotDeleted,    // an existing entry could not be removed (the menu folder then stays)
    FolderNotRemoved,  // the menu's "Quillora" folder could not be removed (missing, or not empty)
};

inline constexpr std::string_view kShortcutFileName = "Quillora.desktop";
inline constexpr std::string_view kShortcutFolderName = "Quillora";
// The program's icon, next to the program (the build and the run script put it there).
inline constexpr std::string_view kShortcutIconFileName = "Quillora.svg";

struct ShortcutFolders {
    std::string desktop;       // the user's desktop folder
    std::string applications;  // the user's applications-menu folder
};

struct ShortcutTarget {
    std::string program;  // full path of the executable
    std::string icon;     // full path of its icon
};

// The target for the program at programPath: its icon lies in the same folder.
ShortcutTarget ShortcutTargetFor(std::string_view programPath);

std::string ShortcutFilePath(const ShortcutFolders& folders, ShortcutPlace place);

// Whether the shortcut file of the place exists as a file.
bool ShortcutExists(const ShortcutFolders& folders, ShortcutPlace place);

// Writes the shortcut of the place, replacing one that is there. The menu's folder is
// made when missing (the applications folder with it, which a new account may lack).
ShortcutOutcome CreateShortcut(const ShortcutFolders& folders, ShortcutPlace place,
                               const ShortcutTarget& target);

// Desktop: removes the file when it is there. Menu: removes the file when it is there,
// then the folder.
ShortcutOutcome DeleteShortcut(const ShortcutFolders& folders, ShortcutPlace place);

// The entry's text; empty when the target cannot be named in one (a relative path, or a
// path that is not UTF-8, the only encoding desktop entries have).
std::string DesktopEntryText(const ShortcutTarget& target);

// The program path as the Exec key's value: quoted as an argument, with the string
// escapes of entry values applied on top.
std::string ExecValue(std::string_view program);
