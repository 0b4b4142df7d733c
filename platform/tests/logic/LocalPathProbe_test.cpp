#include "platform/logic/LocalPathProbe.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/tests/logic/FileTestSupport.h"

namespace {

// A folder anyone may enter, with a readable file, a folder, and the same again without
// rights for anyone but the owner's superuser powers.
class ProbeFolder {
public:
    ProbeFolder() {
        ::chmod(dir_.path().c_str(), 0755);
        filetest::Spit(At("memo.txt"), "memo");
        ::mkdir(At("docs").c_str(), 0755);
        filetest::Spit(At("secret.txt"), "secret");
        ::chmod(At("secret.txt").c_str(), 0);
        ::mkdir(At("locked").c_str(), 0);
        ::mkdir(At("listonly").c_str(), 0444);  // may be read but not entered
    }
    ~ProbeFolder() {
        ::chmod(At("locked").c_str(), 0755);
        ::chmod(At("listonly").c_str(), 0755);
    }
    std::string At(const std::string& name) const { return dir_.path() + "/" + name; }

private:
    filetest::TempFolder dir_;
};

// Runs the probe as the unprivileged user "nobody" (65534) when the tests run as root,
// else as the user running them: permission bits then count.
ShellOpenResult ProbeAsUser(const std::string& path) {
    if (::geteuid() != 0) return ProbeLocalPath(path);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
            ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(100);
        ::_exit(static_cast<int>(ProbeLocalPath(path)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 100) << "could not become uid 65534";
    return static_cast<ShellOpenResult>(WEXITSTATUS(status));
}

}  // namespace

TEST(LocalPathProbe, TellsWhatStandsInTheWayOfAPath) {
    ProbeFolder f;
    const struct {
        std::string path;
        ShellOpenResult expected;
    } cases[] = {
        {f.At("memo.txt"), ShellOpenResult::Opened},
        {f.At("docs"), ShellOpenResult::Opened},
        {f.At("docs/"), ShellOpenResult::Opened},
        {f.At("missing.txt"), ShellOpenResult::FileNotFound},
        {f.At("docs/missing"), ShellOpenResult::FileNotFound},
        {f.At("missing/"), ShellOpenResult::FileNotFound},
        // a selection that runs on to the line break names no file
        {f.At("docs") + "\r\n", ShellOpenResult::FileNotFound},
        {f.At("nofolder/memo.txt"), ShellOpenResult::PathNotFound},
        {f.At("nofolder/deeper/memo.txt"), ShellOpenResult::PathNotFound},
        {f.At("memo.txt/inside"), ShellOpenResult::PathNotFound},  // a file is no folder
        {"/" + std::string(5000, 'a') + "/x", ShellOpenResult::PathNotFound},
        {"", ShellOpenResult::FileNotFound},
    };
    for (const auto& c : cases) EXPECT_EQ(ProbeLocalPath(c.path), c.expected) << c.path;
}

TEST(LocalPathProbe, BareNamesAreLookedUpInTheWorkingFolder) {
    ProbeFolder f;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(f.At("docs"));
    EXPECT_EQ(ProbeLocalPath("no such memo"), ShellOpenResult::FileNotFound);
    EXPECT_EQ(ProbeLocalPath("../memo.txt"), ShellOpenResult::Opened);
    EXPECT_EQ(ProbeLocalPath("nofolder/x"), ShellOpenResult::PathNotFound);
    std::filesystem::current_path(before);
}

TEST(LocalPathProbe, PathsThisUserMayNotReadAreRefused) {
    ProbeFolder f;
    EXPECT_EQ(ProbeAsUser(f.At("memo.txt")), ShellOpenResult::Opened);
    EXPECT_EQ(ProbeAsUser(f.At("secret.txt")), ShellOpenResult::AccessDenied);
    EXPECT_EQ(ProbeAsUser(f.At("locked")), ShellOpenResult::AccessDenied);
    EXPECT_EQ(ProbeAsUser(f.At("listonly")), ShellOpenResult::AccessDenied);
    // Behind a folder that may not be entered nothing can be told apart.
    EXPECT_EQ(ProbeAsUser(f.At("locked/anything")), ShellOpenResult::AccessDenied);
}

TEST(LocalPathProbe, TheSuperuserOpensWhatItsRightsAllow) {
    if (::geteuid() != 0) GTEST_SKIP() << "runs as root only";
    ProbeFolder f;
    EXPECT_EQ(ProbeLocalPath(f.At("secret.txt")), ShellOpenResult::Opened);
    EXPECT_EQ(ProbeLocalPath(f.At("locked")), ShellOpenResult::Opened);
}
