#include "app/windows/Program.h"

#include <exception>

#include "app/windows/Form1Text.h"
#include "app/windows/Unit1.h"
#include "platform/logic/InstanceLock.h"
#include "platform/logic/ExitHook.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EndSignals.h"

int RunProgram(InstanceLock& lock, const std::string& programDir,
               const std::function<void()>& runLoop) {
    std::string error;
    switch (lock.Acquire(&error)) {
        case InstanceLock::Result::Failed: return 1;
        case InstanceLock::Result::AlreadyRunning:
            // The running instance is neither brought forward nor told anything.
            Dialogs::Current().Message(nullptr, Form1Text::kRunningTwice,
                                       Form1Text::kCaptionError, Dialogs::Buttons::Ok);
            return 1;
        case InstanceLock::Result::Acquired: break;
    }
    try {
        TForm1 form(programDir);
        if (!form.EndRequested()) {  // otherwise the reason has been shown already
            // Asked to end by a signal (a shutdown, Ctrl+C in a terminal), the program
            // ends as when the user closes its window: the memo is written first.
            EndSignals endSignals([&form] { form.close(); });
            // When the display goes, Qt ends the program with exit() and no close.
            ExitHook lastWrite([&form] { form.WriteMemoAtExit(); });
            form.show();
            runLoop();
        }
    } catch (const std::exception& e) {
        // What escapes start-up or the loop is shown in the platform's own error box.
        Dialogs::Current().Message(nullptr, QString::fromUtf8(e.what()), Form1Text::kAppTitle,
                                   Dialogs::Buttons::Ok);
    }
    lock.Release();
    return 0;
}
