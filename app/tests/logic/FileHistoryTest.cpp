/*
 * Checks AddToFileHistory on five-entry FileHistoryList values, and checks the menu caption
 * format. A new path goes to the front and every other entry moves down one place, so the last
 * entry drops off. A path already listed leaves the list unchanged. Paths are compared case by
 * case, byte for byte, and an empty entry never counts as a match.
 */
#include "app/logic/FileHistory.h"

#include <gtest/gtest.h>

namespace {

TEST(FileHistory, SixNewMemosKeepTheNewestFiveAndReopeningDoesNotReorder) {
    FileHistoryList history;
    for (const char* p : {"/m/A", "/m/B", "/m/C", "/m/D", "/m/E", "/m/F"})
        AddToFileHistory(history, p);
    const FileHistoryList expected{"/m/F", "/m/E", "/m/D", "/m/C", "/m/B"};
    EXPECT_EQ(history, expected);

    // "/m/C" is already fourth in the list, so it stays there rather than moving to the front.
    AddToFileHistory(history, "/m/C");
    EXPECT_EQ(history, expected);
}

TEST(FileHistory, PathsDifferingInCaseAreTwoEntries) {
    FileHistoryList history{"/m/memo.txt", "", "", "", ""};
    AddToFileHistory(history, "/m/Memo.txt");
    EXPECT_EQ(history, (FileHistoryList{"/m/Memo.txt", "/m/memo.txt", "", "", ""}));
}

TEST(FileHistory, FreeEntriesNeverMatchAndFillFromTheTop) {
    FileHistoryList history{"/a", "", "/c", "", ""};
    AddToFileHistory(history, "/n");
    // Each entry moves down one place and the last one (here empty) drops off; the empty slot
    // between "/a" and "/c" is not filled.
    EXPECT_EQ(history, (FileHistoryList{"/n", "/a", "", "/c", ""}));
    // Even an empty path finds no free entry to match, so it is added like any other.
    AddToFileHistory(history, "");
    EXPECT_EQ(history, (FileHistoryList{"", "/n", "/a", "", "/c"}));
}

TEST(FileHistory, CaptionIsDigitSpaceAndFullPath) {
    EXPECT_EQ(FileHistoryCaption(1, "/home/u/output.txt"), "1 /home/u/output.txt");
    EXPECT_EQ(FileHistoryCaption(5, "/x"), "5 /x");
}

}  // namespace
