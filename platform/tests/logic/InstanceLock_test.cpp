/*
 * Checks InstanceLock and how its folder is chosen, using the filetest helpers. Acquire makes a
 * lock file with a fixed name in the given folder and returns Acquired, AlreadyRunning or Failed.
 * The lock is given up when the holding object is destroyed or when its process is killed.
 * ChooseFolder takes a Place holding a runtime root, a user id and a home folder. It picks the
 * user's runtime folder when that is a real 0700 folder the user owns, and otherwise a private
 * folder under the home. DefaultPlace must read neither HOME nor XDG_RUNTIME_DIR.
 */
#include "platform/logic/InstanceLock.h"

#include <gtest/gtest.h>

#include "FileTestSupport.h"

#include <pwd.h>

namespace {

using Result = InstanceLock::Result;

TEST(InstanceLockTest, SecondLockInTheSameFolderIsRefusedUntilTheFirstGoes) {
    filetest::TempFolder dir;
    std::string error;
    auto first = std::make_unique<InstanceLock>(dir.path());
    ASSERT_EQ(first->Acquire(&error), Result::Acquired) << error;
    // The lock file sits directly in the folder passed to the constructor.
    EXPECT_EQ(first->LockPath(), dir / "Quillora.lock");
    EXPECT_TRUE(first->Held());

    InstanceLock second(dir.path());
    // The refusal holds inside one process as well, not only between processes, and a refused
    // object does not count itself as holding the lock.
    EXPECT_EQ(second.Acquire(&error), Result::AlreadyRunning);
    EXPECT_FALSE(second.Held());
    EXPECT_FALSE(filetest::OtherProcessCanLock(dir / "Quillora.lock"));

    first.reset();  // ending the first instance frees the lock
    // The same object that was refused earlier succeeds now, so a refused Acquire leaves the
    // object usable.
    EXPECT_EQ(second.Acquire(&error), Result::Acquired) << error;
    filetest::TempFolder other;
    InstanceLock elsewhere(other.path());  // another user's folder is another lock
    EXPECT_EQ(elsewhere.Acquire(&error), Result::Acquired) << error;
}

TEST(InstanceLockTest, AnotherProcessKeepsUsOutAndAKilledOneDoesNot) {
    filetest::TempFolder dir;
    filetest::HolderProcess running([&] {
        // Being static, the lock outlives the lambda, so it stays held in the holder process until
        // Kill.
        static InstanceLock lock(dir.path());
        return lock.Acquire(nullptr) == Result::Acquired;
    });
    ASSERT_TRUE(running.SetupOk());
    InstanceLock us(dir.path());
    std::string error;
    EXPECT_EQ(us.Acquire(&error), Result::AlreadyRunning);
    running.Kill();
    EXPECT_TRUE(std::filesystem::exists(dir / "Quillora.lock"));  // the stale file stays...
    EXPECT_EQ(us.Acquire(&error), Result::Acquired) << error;     // ...and does not matter
}

TEST(InstanceLockTest, FailsWhereNoLockCanBeMade) {
    filetest::TempFolder dir;
    ::symlink((dir / "elsewhere").c_str(), (dir / "Quillora.lock").c_str());
    struct Case {
        std::string folder;
        const char* why;
    } cases[] = {{dir / "missing", "missing folder"},
                 {dir.path(), "lock file is a planted symbolic link"}};
    for (const Case& c : cases) {
        InstanceLock lock(c.folder);
        std::string error;
        EXPECT_EQ(lock.Acquire(&error), Result::Failed) << c.why;
        EXPECT_NE(error, "") << c.why;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

// A runtime root and a home folder in a scratch folder, for the current user.
class InstanceLockFolder : public ::testing::Test {
protected:
    // The runtime root is opened up like one the system makes. The per-user runtime folder is left
    // absent, so the first Choose has to fall back to the home folder.
    void SetUp() override {
        ::mkdir(runtimeRoot().c_str(), 0755);
        ::mkdir(home().c_str(), 0700);
    }
    std::string runtimeRoot() const { return scratch / "run-user"; }
    // The per-user runtime folder is the root followed by the numeric effective uid.
    std::string runtime() const { return runtimeRoot() + "/" + std::to_string(::geteuid()); }
    std::string home() const { return scratch / "home"; }
    std::string homeFolder() const { return home() + "/.local/state/Quillora"; }
    InstanceLock::Place place() const { return {runtimeRoot(), ::geteuid(), home()}; }
    // Clearing the error first keeps a message left from an earlier call from satisfying the error
    // checks.
    std::string Choose() {
        error.clear();
        return InstanceLock::ChooseFolder(place(), &error);
    }

    filetest::TempFolder scratch;
    std::string error;
};

TEST_F(InstanceLockFolder, RuntimeFolderOnlyWhenTheSystemMadeItForUs) {
    EXPECT_EQ(Choose(), homeFolder()) << "no runtime folder: " << error;
    EXPECT_EQ(filetest::ModeOf(homeFolder()), 0700u);
    EXPECT_EQ(filetest::ModeOf(home() + "/.local/state"), 0700u);

    ASSERT_EQ(::mkdir(runtime().c_str(), 0700), 0);
    ::chmod(runtime().c_str(), 0700);
    EXPECT_EQ(Choose(), runtime()) << error;

    ::chmod(runtime().c_str(), 0755);  // not what the system makes: somebody else's doing
    EXPECT_EQ(Choose(), homeFolder()) << "open runtime folder";
    ::rmdir(runtime().c_str());

    ::mkdir((scratch / "decoy").c_str(), 0700);
    ::symlink((scratch / "decoy").c_str(), runtime().c_str());
    // A symbolic link is refused even when its target is a private folder.
    EXPECT_EQ(Choose(), homeFolder()) << "runtime folder is a symbolic link";
    ::unlink(runtime().c_str());

    // Changing the owner needs root, so this case only runs as root.
    if (::geteuid() == 0) {
        ::mkdir(runtime().c_str(), 0700);
        ASSERT_EQ(::chown(runtime().c_str(), 4321, 4321), 0);
        EXPECT_EQ(Choose(), homeFolder()) << "another user's runtime folder";
    }
}

TEST_F(InstanceLockFolder, HomeFolderThatIsNotOursIsRefusedOrClosed) {
    ::mkdir((home() + "/.local").c_str(), 0700);
    ::mkdir((home() + "/.local/state").c_str(), 0700);

    ::mkdir((scratch / "decoy").c_str(), 0700);
    ::symlink((scratch / "decoy").c_str(), homeFolder().c_str());
    // Unlike a bad runtime folder, a bad home folder is not skipped: the result is empty and an
    // error is given.
    EXPECT_EQ(Choose(), "") << "a symbolic link";
    EXPECT_NE(error, "");
    ::unlink(homeFolder().c_str());

    filetest::Spit(homeFolder(), "");
    EXPECT_EQ(Choose(), "") << "a plain file";
    ::unlink(homeFolder().c_str());

    ::mkdir(homeFolder().c_str(), 0777);
    ::chmod(homeFolder().c_str(), 0777);
    // An existing folder that we own but that is open to others is accepted and then tightened to
    // 0700.
    EXPECT_EQ(Choose(), homeFolder()) << error;
    EXPECT_EQ(filetest::ModeOf(homeFolder()), 0700u) << "left open to others";

    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(homeFolder().c_str(), 4321, 4321), 0);
        EXPECT_EQ(Choose(), "") << "another user's";
    }
    InstanceLock::Place homeless = place();
    homeless.home = "";
    EXPECT_EQ(InstanceLock::ChooseFolder(homeless, &error), "");
    EXPECT_NE(error, "");
}

// Two starts from different environments meet at one lock: nothing in the environment
// moves it, and the home folder is the password database's.
TEST(InstanceLockPlace, IgnoresTheEnvironment) {
    const InstanceLock::Place before = InstanceLock::DefaultPlace();
    const char* savedHome = std::getenv("HOME");
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    // The values are copied into strings because setenv may invalidate the pointers that getenv
    // returned.
    const std::string home = savedHome ? savedHome : "", runtime = savedRuntime ? savedRuntime : "";
    ::setenv("HOME", "/tmp/elsewhere", 1);
    ::setenv("XDG_RUNTIME_DIR", "/tmp", 1);
    const InstanceLock::Place after = InstanceLock::DefaultPlace();
    // The environment is restored before any check runs, so a failing ASSERT cannot leave the
    // changed values for later tests.
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
    savedRuntime ? ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");

    EXPECT_EQ(after.runtimeRoot, "/run/user");
    EXPECT_EQ(after.uid, ::geteuid());
    EXPECT_EQ(after.home, before.home);
    const passwd* pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    // The home folder comes from the password entry for the effective uid, not from HOME.
    EXPECT_EQ(after.home, pw->pw_dir);
}

}  // namespace
