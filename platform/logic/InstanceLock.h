// Keeps a second instance of the program out, per user.
//
// The lock is an flock on "Quillora.lock" in a folder that only the user can create, so
// it goes away with the process that holds it, however that process ends (a killed
// instance never leaves a stale lock behind), and no other user can keep ours from
// being made. The folder is found without environment variables, so two starts by one
// user from different environments meet at the same lock.
#pragma once

#include <sys/types.h>

#include <string>

class InstanceLock {
public:
    enum class Result { Acquired, AlreadyRunning, Failed };

    // folder: where the lock file lives; empty means the user's own folder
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

    // What the choice of the folder depends on.
    struct Place {
        std::string runtimeRoot;  // where the system keeps a runtime folder per uid
        uid_t uid = 0;
        std::string home;  // the user's home folder
    };
    // "/run/user", the effective uid and its home folder from the password database.
    static Place DefaultPlace();
    // <runtimeRoot>/<uid> when it is a real folder of that user with mode 0700 (the
    // system makes it so); otherwise <home>/.local/state/Quillora, created 0700 and
    // refused when it is a symbolic link, not a folder or not the user's.
    static std::string ChooseFolder(const Place& place, std::string* error);
    static std::string DefaultFolder(std::string* error);

private:
    std::string folder_;
    std::string lockPath_;
    int fd_ = -1;
};
