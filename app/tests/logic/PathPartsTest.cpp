/*
 * Checks the path splitting functions on a table. The folder is everything through the last '/'
 * and the name is the rest. The extension starts at the name's last dot unless that dot is its
 * first character. A Shift_JIS 0x5C byte stays inside the name. CompleteNewMemoPath is tested as
 * well.
 */
#include "app/logic/PathParts.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    const char* folder;
    const char* name;
    const char* base;
    const char* ext;
};

class PathPartsCases : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathPartsCases, SplitsFolderNameBaseAndExtension) {
    const PathCase& c = GetParam();
    EXPECT_EQ(FolderOf(c.path), c.folder);
    EXPECT_EQ(FileNameOf(c.path), c.name);
    EXPECT_EQ(BaseNameOf(c.path), c.base);
    EXPECT_EQ(ExtensionOf(c.path), c.ext);
    // HasExtension is true exactly when the extension is non-empty, so "memo." counts as having
    // one (".").
    EXPECT_EQ(HasExtension(c.path), *c.ext != '\0');
    // Folder and name join back by plain concatenation.
    EXPECT_EQ(FolderOf(c.path) + FileNameOf(c.path), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Memo, PathPartsCases,
    ::testing::Values(
        PathCase{"/memo/output.txt", "/memo/", "output.txt", "output", ".txt"},
        PathCase{"/memo/archive.tar.gz", "/memo/", "archive.tar.gz", "archive.tar", ".gz"},
        PathCase{"/memo/memo", "/memo/", "memo", "memo", ""},
        PathCase{"/v1.2/memo", "/v1.2/", "memo", "memo", ""},
        PathCase{"/memo/.notes", "/memo/", ".notes", ".notes", ""},
        PathCase{"/memo/.notes.txt", "/memo/", ".notes.txt", ".notes", ".txt"},
        PathCase{"/memo/memo.", "/memo/", "memo.", "memo", "."},
        PathCase{"output.txt", "", "output.txt", "output", ".txt"},
        PathCase{"/", "/", "", "", ""},
        // Shift_JIS "ソ" ends in 0x5C: the backslash is part of the name, not a separator.
        PathCase{"/m/\x83\x5C.txt", "/m/", "\x83\x5C.txt", "\x83\x5C", ".txt"}));

// ".txt" is added only when the flag is true and the file name has no extension; the dot in the
// folder "/m.d/" does not count.
TEST(CompleteNewMemoPath, AddsTxtOnlyWithTheTextFilterAndNoExtension) {
    EXPECT_EQ(CompleteNewMemoPath("/m/memo", true), "/m/memo.txt");
    EXPECT_EQ(CompleteNewMemoPath("/m/memo", false), "/m/memo");
    EXPECT_EQ(CompleteNewMemoPath("/m/memo.md", true), "/m/memo.md");
    EXPECT_EQ(CompleteNewMemoPath("/m.d/memo", true), "/m.d/memo.txt");
}

}  // namespace
