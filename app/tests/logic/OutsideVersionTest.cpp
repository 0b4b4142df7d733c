/*
 * Checks OutsideVersionPath. The memo's folder and base name are kept, and ".outside-" plus the
 * stamp's digits go in before the extension, with "-N" added for attempts after the first. A dot
 * in a folder name or a leading dot in the file name is not taken as an extension.
 */
#include "app/logic/OutsideVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(OutsideVersion, StandsBesideTheMemoWithItsExtensionLast) {
    const recovery::Stamp stamp{2026, 12, 4, 9, 5, 7};
    struct Case {
        const char* memo;
        int attempt;
        const char* expected;
    } cases[] = {
        {"/home/u/output.txt", 1, "/home/u/output.outside-20261204-090507.txt"},
        {"/home/u/output.txt", 3, "/home/u/output.outside-20261204-090507-3.txt"},
        {"/home/u/notes", 1, "/home/u/notes.outside-20261204-090507"},
        {"/v1.2/.memo.txt", 1, "/v1.2/.memo.outside-20261204-090507.txt"},
        {"memo.txt", 2, "memo.outside-20261204-090507-2.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutsideVersionPath(c.memo, stamp, c.attempt), c.expected) << c.memo;
}

}  // namespace
