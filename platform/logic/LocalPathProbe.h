// Why the desktop could not open a local path, found out before the path is handed over:
// the desktop's opener starts its handler detached and never says why it failed.
#pragma once

#include <string>

// What happened to a request to open a target with the desktop's handler.
enum class ShellOpenResult {
    Opened,        // handed to the desktop's handler
    FileNotFound,  // the path names nothing, in a folder that exists
    PathNotFound,  // a folder on the way is missing, or is no folder
    AccessDenied,  // the path or a folder on the way may not be read by this user
    NoHandler,     // the desktop has no handler it could start for the target
};

// Looks at a local path (file-system bytes, relative ones from the working folder) with
// this process's effective rights. Opened when nothing stands in the way: an existing
// file that may be read, or an existing folder that may be listed and entered.
// A missing path is FileNotFound when the folder it would sit in exists, else
// PathNotFound.
ShellOpenResult ProbeLocalPath(const std::string& path);
