// Keeps a second instance of the program out, per user.
//
// The lock is an flock on "Quillora.lock" in the user's runtime folder, so it goes away
// with the process that holds it, however that process ends: a killed instance never
// leaves a stale lock behind.
#pragma once

#include <string>
#include <string_view>

class InstanceLock {
public:
    enum class Result { Acquired, AlreadyRunning, Failed };

    // folder: where the lock file lives; empty means the user's runtime folder
    // (DefaultFolder).
    explicit InstanceLock(std::string folder = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result Acquire(std::string* error);
    void Release();
    bool Held() const { return fd_ >= 0; }
    // The lock file's path (empty until Acquire has chosen the folder).
    const std::string& LockPath() const { return lockPath_; }

    // $XDG_RUNTIME_DIR when it names a folder of ours; otherwise <fallbackRoot>/Quillora-<uid>,
    // created 0700, and refused when it is a symbolic link, not a folder or not ours.
    static std::string DefaultFolder(std::string* error, std::string_view fallbackRoot = "/tmp");
    // The same choice with the runtime folder given (empty: not set).
    static std::string ChooseFolder(std::string_view runtimeDir, std::string_view fallbackRoot,
                                    std::string* error);

private:
    std::string folder_;
    std::string lockPath_;
    int fd_ = -1;
};
