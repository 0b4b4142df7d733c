#include "platform/windows/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
ShellOpener* g_override = nullptr;
}

ShellOpener& ShellOpener::Current() {
    static DesktopShellOpener real;
    return g_override ? *g_override : real;
}

void ShellOpener::SetCurrent(ShellOpener* opener) { g_override = opener; }

bool DesktopShellOpener::Open(const QString& target) {
    // A target that names an existing file or folder is opened as a path; everything
    // else must be a URL with a scheme. QDesktopServices starts the handler with an
    // argument vector, so nothing in the target is read by a shell.
    QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target)
                                         : QUrl(target, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return false;
    return QDesktopServices::openUrl(url);
}
