// The program's run from the single-instance lock to the end of the message loop.
#pragma once

#include <functional>
#include <string>

class InstanceLock;

// lock: not yet acquired. programDir: the program's folder with its trailing "/".
// runLoop: runs the message loop once the main window is shown.
// Returns the exit code: 1 when another instance runs or the lock cannot be made.
int RunProgram(InstanceLock& lock, const std::string& programDir,
               const std::function<void()>& runLoop);
