/*
 * Tests the cleanup of leftover per-run folders and the stem a new run's folder takes. Each folder
 * name is the prefix, a process number, a dash and a suffix. The test builds six entries in a
 * scratch folder, calls RemoveStaleRunFolders with the prefix, then checks the count it returns
 * and which entries are gone. One entry carries a dead process number and matches the full form,
 * and only that entry should go.
 */
#include "platform/logic/RunFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileTestSupport.h"

namespace {

// Forks a child that leaves at once and reaps it, so the number belonged to a process that has
// ended; _exit keeps the child from running the test framework's exit handlers.
pid_t DeadPid() {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST(RunFolders, OnlyOurFoldersOfRunsThatEndedGo) {
    filetest::TempFolder tmp;
    const std::string dead = std::to_string(DeadPid()), alive = std::to_string(::getpid());
    struct Entry {
        std::string name;
        bool folder;
        bool removed;
    } entries[] = {
        {"Quillora-Qt-" + dead + "-a1B2c3", true, true},
        {"Quillora-Qt-" + alive + "-a1B2c3", true, false},   // a run still going
        {"Quillora-Qt-" + dead + "-file", false, false},     // not a folder
        {"Quillora-Qt-XXXXXX", true, false},                 // no process number
        {"Quillora-Qt-" + dead, true, false},                // not our form
        {"Other-" + dead + "-a1B2c3", true, false},
    };
    for (const Entry& e : entries) {
        if (e.folder) {
            // Each folder holds a file, so removal has to take folders that are not empty.
            ASSERT_EQ(::mkdir((tmp / e.name).c_str(), 0700), 0);
            filetest::Spit(tmp / e.name + "/QtProject.conf", "[FileDialog]\n");
        } else {
            filetest::Spit(tmp / e.name, "x");
        }
    }
    EXPECT_EQ(RemoveStaleRunFolders(tmp.path(), "Quillora-Qt-"), 1);
    for (const Entry& e : entries) {
        struct stat st;
        // lstat fails exactly when the entry no longer exists, and it does not follow a link to
        // judge that.
        EXPECT_EQ(::lstat((tmp / e.name).c_str(), &st) != 0, e.removed) << e.name;
    }
    // The stem for this run is the prefix, this process's number and a dash.
    EXPECT_EQ(RunFolderStem("Quillora-Qt-"), "Quillora-Qt-" + alive + "-");
}

TEST(RunFolders, AnotherUsersFolderStays) {
    // Handing a folder to another owner needs root, so ordinary users skip.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
    filetest::TempFolder tmp;
    const std::string name = tmp / ("Quillora-Qt-" + std::to_string(DeadPid()) + "-zz");
    ASSERT_EQ(::mkdir(name.c_str(), 0700), 0);
    ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
    // Expects nothing removed: the process has ended and the form matches, but the folder is not
    // ours.
    EXPECT_EQ(RemoveStaleRunFolders(tmp.path(), "Quillora-Qt-"), 0);
    struct stat st;
    EXPECT_EQ(::lstat(name.c_str(), &st), 0);
}

}  // namespace
