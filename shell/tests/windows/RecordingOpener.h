// An opener that records what the program hands to the desktop instead of opening it,
// and answers with the outcome the test gives it.
#pragma once

#include <QStringList>

#include "platform/windows/ShellOpen.h"

class RecordingOpener : public ShellOpener {
public:
    RecordingOpener() { ShellOpener::SetCurrent(this); }
    ~RecordingOpener() override { ShellOpener::SetCurrent(nullptr); }

    bool Open(const QString& target) override { return OpenWithReason(target) == ShellOpenResult::Opened; }
    ShellOpenResult OpenWithReason(const QString& target) override {
        opened << target;
        return answer;
    }

    QStringList opened;
    ShellOpenResult answer = ShellOpenResult::Opened;
};
