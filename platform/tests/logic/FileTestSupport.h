// Temporary folders, small disks and helper processes for the file-layer tests.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace filetest {

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline unsigned ModeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFFFFFF;
}

inline std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/quillora-platform-test-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A tmpfs of a few pages: the only honest way to get a full disk or a read-only folder
// when the tests run as root, for whom permission bits do not count.
class SmallDisk {
public:
    static std::unique_ptr<SmallDisk> Mount(size_t bytes, std::string* why) {
        auto disk = std::unique_ptr<SmallDisk>(new SmallDisk);
        std::string opts = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", disk->folder_.path().c_str(), "tmpfs", 0, opts.c_str()) != 0) {
            *why = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
            return nullptr;
        }
        disk->mounted_ = true;
        return disk;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    const std::string& path() const { return folder_.path(); }
    std::string operator/(const std::string& name) const { return folder_ / name; }

    bool MakeReadOnly() {
        return ::mount(nullptr, folder_.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY,
                       nullptr) == 0;
    }
    // Fills what is left with a filler file, so that the next write of any size fails.
    void Fill() {
        int fd = ::open((folder_ / ".filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {}
        while (::write(fd, block.data(), 1) > 0) {}
        ::close(fd);
    }

private:
    SmallDisk() = default;
    TempFolder folder_;
    bool mounted_ = false;
};

// A folder whose disk can be made full. A small tmpfs where we may mount one; elsewhere
// (no mount rights, as in most containers) a file-size limit on this process, which makes
// writes fail the way a full disk does (EFBIG instead of ENOSPC).
class FullDiskFolder {
public:
    static constexpr size_t kLimit = 16 * 1024;  // writes larger than this must fail

    FullDiskFolder() {
        std::string why;
        disk_ = SmallDisk::Mount(64 * 1024, &why);
        if (!disk_) plain_ = std::make_unique<TempFolder>();
        method_ = disk_ ? "a full tmpfs" : "a file-size limit (" + why + ")";
    }
    ~FullDiskFolder() { MakeRoom(); }
    std::string path() const { return disk_ ? disk_->path() : plain_->path(); }
    std::string operator/(const std::string& name) const { return path() + "/" + name; }
    const std::string& method() const { return method_; }

    void Fill() {
        if (disk_) {
            disk_->Fill();
            return;
        }
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        struct rlimit limit = saved_;
        limit.rlim_cur = kLimit;
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        limited_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    void MakeRoom() {
        if (disk_) ::unlink((*disk_ / ".filler").c_str());
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &saved_);
            ::signal(SIGXFSZ, oldHandler_);
            limited_ = false;
        }
    }
    // The folder's names, without the filler that makes the disk full.
    std::set<std::string> Listing() const {
        auto names = filetest::Listing(path());
        names.erase(".filler");
        return names;
    }

private:
    std::unique_ptr<SmallDisk> disk_;
    std::unique_ptr<TempFolder> plain_;
    std::string method_;
    struct rlimit saved_ {};
    sighandler_t oldHandler_ = SIG_DFL;
    bool limited_ = false;
};

// Root passes every permission check through CAP_DAC_OVERRIDE; taking it out of this
// thread's effective set (it stays permitted, so it can come back) makes permission bits
// count again where root may not mount a read-only tmpfs.
inline bool SetDacOverride(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    const unsigned bit = 1u << CAP_DAC_OVERRIDE;
    data[0].effective = on ? (data[0].effective | bit) : (data[0].effective & ~bit);
    return ::syscall(SYS_capset, &header, data) == 0;
}

// A folder no write can enter, nor change a file in: a read-only tmpfs for root where it
// may mount one, else read-only permission bits on the folder and its files (for root
// with CAP_DAC_OVERRIDE dropped while it lives; a writable file in a read-only folder can
// still be written in place). The content is set up before it turns read-only.
class ReadOnlyFolder {
public:
    // files: name -> content, written while the folder can still be written.
    static std::unique_ptr<ReadOnlyFolder> Make(
        const std::vector<std::pair<std::string, std::string>>& files, std::string* why) {
        auto f = std::unique_ptr<ReadOnlyFolder>(new ReadOnlyFolder);
        if (::geteuid() == 0) f->disk_ = SmallDisk::Mount(1 << 20, why);
        if (!f->disk_) f->plain_ = std::make_unique<TempFolder>();
        f->path_ = f->disk_ ? f->disk_->path() : f->plain_->path();
        for (const auto& [name, content] : files) Spit(f->path_ + "/" + name, content);
        if (f->disk_) {
            if (f->disk_->MakeReadOnly()) return f;
            *why = std::string("cannot remount read-only: ") + std::strerror(errno);
            return nullptr;
        }
        for (const auto& [name, content] : files) ::chmod((f->path_ + "/" + name).c_str(), 0444);
        if (::chmod(f->path_.c_str(), 0555) != 0) {
            *why = std::string("cannot make a folder read-only: ") + std::strerror(errno);
            return nullptr;
        }
        if (::geteuid() == 0) {
            f->droppedOverride_ = SetDacOverride(false);
            if (!f->droppedOverride_) {
                *why += "; cannot drop CAP_DAC_OVERRIDE either: " + std::string(std::strerror(errno));
                return nullptr;
            }
        }
        return f;
    }
    ~ReadOnlyFolder() {
        if (droppedOverride_) SetDacOverride(true);
        if (plain_) ::chmod(path_.c_str(), 0755);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    ReadOnlyFolder() = default;
    std::unique_ptr<SmallDisk> disk_;
    std::unique_ptr<TempFolder> plain_;
    std::string path_;
    bool droppedOverride_ = false;
};

// Runs a command (argument vector, no shell) and returns its exit code, -1 if it could
// not run or did not exit normally.
inline int RunCommand(const std::vector<std::string>& args) {
    pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Whether another process could take an exclusive flock on path right now (the flock
// command with -n exits 75 here when the lock is taken).
inline bool OtherProcessCanLock(const std::string& path) {
    int rc = RunCommand({"flock", "-n", "-E", "75", path, "true"});
    return rc == 0;
}

// A child process that runs setup() (which takes some lock) and then waits until it is
// killed. Construction returns once setup has run; the result of setup is reported.
class HolderProcess {
public:
    template <typename Fn>
    explicit HolderProcess(Fn setup) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            char ok = setup() ? 1 : 0;
            (void)!::write(fds[1], &ok, 1);
            for (;;) ::pause();
        }
        ::close(fds[1]);
        char ok = 0;
        setupOk_ = ::read(fds[0], &ok, 1) == 1 && ok == 1;
        ::close(fds[0]);
    }
    ~HolderProcess() { Kill(); }
    bool SetupOk() const { return setupOk_; }
    void Kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    bool setupOk_ = false;
};

}  // namespace filetest
