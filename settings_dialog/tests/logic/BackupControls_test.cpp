// The automatic-backup group's enable rule and its file name example.
#include <gtest/gtest.h>

#include "settings_dialog/logic/BackupControls.h"

namespace {

// One row: the check box, the type index and the keep-extension flag, with the whole
// BackupControls the rule must give for them.
struct Case {
    bool autoBackUp;
    int type;
    bool keepExtension;
    BackupControls expected;
};

// Read across the rows: with the box on, the first and fourth flags are set, the second only for
// type 1 and the third only for type 2, and an unknown type such as -1 acts like type 0.
TEST(BackupControls, FollowTheCheckBoxAndTheType) {
    using E = BackupExample;
    const Case cases[] = {
        // Off: everything disabled and the example hidden, whatever the type.
        {false, 0, false, {false, false, false, false, E::DateTime}},
        {false, 1, true, {false, false, false, false, E::DateTime}},
        {false, 2, false, {false, false, false, false, E::DateTime}},
        {true, 0, true, {true, false, false, true, E::DateTime}},
        {true, 1, true, {true, true, false, true, E::KeptExtensionBak}},
        {true, 1, false, {true, true, false, true, E::Bak}},
        {true, 2, true, {true, false, true, true, E::Numbered}},
        {true, -1, false, {true, false, false, true, E::DateTime}},
    };
    // The three inputs go into the failure message, so a failing row can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(BackupControlsFor(c.autoBackUp, c.type, c.keepExtension), c.expected)
            << c.autoBackUp << " " << c.type << " " << c.keepExtension;
}

}  // namespace
