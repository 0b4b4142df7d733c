#include "platform/windows/ShellOpen.h"

#include <QDesktopServices>
#include <QFile>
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

ShellOpenResult ShellOpener::OpenWithReason(const QString& target) {
    return Open(target) ? ShellOpenResult::Opened : ShellOpenResult::NoHandler;
}

QUrl DesktopUrlFor(const QString& target) {
    if (target.isEmpty()) return {};
    if (QFileInfo::exists(target)) return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    // Tolerant parsing encodes what a URL cannot carry ("{", "|", a stray "%") instead of
    // refusing the whole address; escapes already present are kept as they are.
    QUrl url(target, QUrl::TolerantMode);
    // One letter before a colon is a drive letter, not a scheme.
    if (url.isValid() && url.scheme().size() >= 2) return url;
    return QUrl::fromLocalFile(target);
}

bool DesktopShellOpener::Open(const QString& target) {
    return OpenWithReason(target) == ShellOpenResult::Opened;
}

ShellOpenResult DesktopShellOpener::OpenWithReason(const QString& target) {
    const QUrl url = DesktopUrlFor(target);
    if (url.isEmpty()) return ShellOpenResult::FileNotFound;
    // The desktop's opener starts its handler detached and cannot say why a path failed,
    // so a local path is looked at first.
    if (url.isLocalFile()) {
        const ShellOpenResult obstacle =
            ProbeLocalPath(QFile::encodeName(url.toLocalFile()).toStdString());
        if (obstacle != ShellOpenResult::Opened) return obstacle;
    }
    // QDesktopServices starts the handler with an argument vector, so nothing in the
    // target is read by a shell.
    return QDesktopServices::openUrl(url) ? ShellOpenResult::Opened : ShellOpenResult::NoHandler;
}
