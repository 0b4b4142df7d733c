#include "platform/logic/InstanceLock.h"

#include <gtest/gtest.h>

#include "FileTestSupport.h"

namespace {

using Result = InstanceLock::Result;

TEST(InstanceLockTest, SecondLockInTheSameFolderIsRefusedUntilTheFirstGoes) {
    filetest::TempFolder dir;
    std::string error;
    auto first = std::make_unique<InstanceLock>(dir.path());
    ASSERT_EQ(first->Acquire(&error), Result::Acquired) << error;
    EXPECT_EQ(first->LockPath(), dir / "Quillora.lock");
    EXPECT_TRUE(first->Held());

    InstanceLock second(dir.path());
    EXPECT_EQ(second.Acquire(&error), Result::AlreadyRunning);
    EXPECT_FALSE(second.Held());
    EXPECT_FALSE(filetest::OtherProcessCanLock(dir / "Quillora.lock"));

    first.reset();  // ending the first instance frees the lock
    EXPECT_EQ(second.Acquire(&error), Result::Acquired) << error;
    filetest::TempFolder other;
    InstanceLock elsewhere(other.path());  // another user's folder is another lock
    EXPECT_EQ(elsewhere.Acquire(&error), Result::Acquired) << error;
}

TEST(InstanceLockTest, AnotherProcessKeepsUsOutAndAKilledOneDoesNot) {
    filetest::TempFolder dir;
    filetest::HolderProcess running([&] {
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

TEST(InstanceLockFolder, RuntimeFolderWhenItIsOursElseAPrivateFallback) {
    filetest::TempFolder runtime, root;
    const std::string fallback = root / ("Quillora-" + std::to_string(::geteuid()));
    struct Case {
        std::string runtimeDir;
        std::string expected;
    } cases[] = {{runtime.path(), runtime.path()},
                 {"", fallback},
                 {"relative/dir", fallback},
                 {runtime / "missing", fallback}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(InstanceLock::ChooseFolder(c.runtimeDir, root.path(), &error), c.expected)
            << "runtime '" << c.runtimeDir << "': " << error;
    }
    EXPECT_EQ(filetest::ModeOf(fallback), 0700u);
}

TEST(InstanceLockFolder, FallbackThatIsNotOursIsRefusedOrClosed) {
    filetest::TempFolder root;
    const std::string fallback = root / ("Quillora-" + std::to_string(::geteuid()));
    std::string error;

    ::mkdir((root / "decoy").c_str(), 0700);
    ::symlink((root / "decoy").c_str(), fallback.c_str());
    EXPECT_EQ(InstanceLock::ChooseFolder("", root.path(), &error), "") << "a symbolic link";
    EXPECT_NE(error, "");
    ::unlink(fallback.c_str());

    filetest::Spit(fallback, "");
    EXPECT_EQ(InstanceLock::ChooseFolder("", root.path(), &error), "") << "a plain file";
    ::unlink(fallback.c_str());

    ::mkdir(fallback.c_str(), 0777);
    ::chmod(fallback.c_str(), 0777);
    EXPECT_EQ(InstanceLock::ChooseFolder("", root.path(), &error), fallback) << error;
    EXPECT_EQ(filetest::ModeOf(fallback), 0700u) << "left open to others";

    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(fallback.c_str(), 4321, 4321), 0);
        EXPECT_EQ(InstanceLock::ChooseFolder("", root.path(), &error), "") << "another user's";
    }
}

}  // namespace
