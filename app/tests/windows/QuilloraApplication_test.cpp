// An error escaping a handler is shown and the program goes on.
#include <gtest/gtest.h>

#include "app/tests/windows/FormTestSupport.h"
#include "app/windows/QuilloraApplication.h"

using namespace formtest;

namespace {

TEST(QuilloraApplication, EscapedErrorsAreShownNotFatal) {
    FakeDialogs dialogs;
    EXPECT_TRUE(RunGuarded([] { return true; }));
    EXPECT_FALSE(RunGuarded([]() -> bool { throw std::runtime_error("壊れた操作"); }));
    EXPECT_FALSE(RunGuarded([]() -> bool { throw 42; }));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("壊れた操作"));
    EXPECT_EQ(dialogs.messages[0].caption, "Quillora");
    EXPECT_EQ(dialogs.messages[1].text, QString());
}

}  // namespace
