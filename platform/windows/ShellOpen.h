// Hands a URL or a path to the desktop's default handler, never through a shell.
#pragma once

#include <QString>
#include <QUrl>

#include "platform/logic/LocalPathProbe.h"

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // false when the desktop could not start a handler.
    virtual bool Open(const QString& target) = 0;
    // Opens the target and says why it could not, for the commands that report it. An
    // opener that only knows success or failure calls a failure NoHandler.
    virtual ShellOpenResult OpenWithReason(const QString& target);

    static ShellOpener& Current();
    static void SetCurrent(ShellOpener* opener);  // tests record instead of opening
};

class DesktopShellOpener : public ShellOpener {
public:
    bool Open(const QString& target) override;
    ShellOpenResult OpenWithReason(const QString& target) override;
};

// What the desktop is given for a target: an existing file or folder, a file: URL or a
// text without a scheme as a local file; anything else with a scheme of two letters or
// more as a URL, characters a URL cannot hold percent-encoded (the bytes the target
// names stay the same). Empty when the target is neither.
QUrl DesktopUrlFor(const QString& target);
