// Hands a URL or a path to the desktop's default handler, never through a shell.
#pragma once

#include <QString>

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // false when the desktop could not start a handler.
    virtual bool Open(const QString& target) = 0;

    static ShellOpener& Current();
    static void SetCurrent(ShellOpener* opener);  // tests record instead of opening
};

class DesktopShellOpener : public ShellOpener {
public:
    bool Open(const QString& target) override;
};
