// The user's desktop folder and applications-menu folder, as the desktop names them
// (xdg-user-dirs' DESKTOP, and $XDG_DATA_HOME/applications).
#pragma once

#include "settings_dialog/logic/Shortcuts.h"

ShortcutFolders UserShortcutFolders();
