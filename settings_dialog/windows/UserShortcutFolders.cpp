/*
 * Asks Qt's standard paths for the user's writable desktop and applications folders. It returns
 * them in that order as local 8-bit strings.
 */
#include "settings_dialog/windows/UserShortcutFolders.h"

#include <QStandardPaths>

ShortcutFolders UserShortcutFolders() {
    auto folder = [](QStandardPaths::StandardLocation location) {
        return QStandardPaths::writableLocation(location).toLocal8Bit().toStdString();
    };
    return {folder(QStandardPaths::DesktopLocation), folder(QStandardPaths::ApplicationsLocation)};
}
