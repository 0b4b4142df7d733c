// The Find, Replace and Convert commands as the main window offers them.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "app/tests/windows/FormTestSupport.h"
#include "editing/windows/FindDialog.h"
#include "editing/windows/FindReplace.h"

using namespace formtest;

namespace {

TEST(Form1SearchAndConvert, ConvertCommandsFollowTheSelection) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->SynEdit1->SetText(Sjis("漢字abc ｶﾞ"));
    RunIdle();  // an idle moment runs the update rule
    EXPECT_FALSE(form->ToUpper->isEnabled());
    form->SynEdit1->SetSelStart(0);
    form->SynEdit1->SetSelLength(7);
    RunIdle();
    ASSERT_TRUE(form->ToUpper->isEnabled());
    form->ToUpper->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), Sjis("漢字ABC ｶﾞ"));
    EXPECT_EQ(form->windowTitle().right(4), QStringLiteral("（更新）"));
    form->SynEdit1->SelectAllText();
    form->ToZenkaku->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), Sjis("漢字ＡＢＣ　ガ"));
    form->UnDo->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), Sjis("漢字ABC ｶﾞ"));
}

TEST(Form1SearchAndConvert, FindCommandOpensItsDialogAndSelectsTheMatch) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->SynEdit1->SetText(Sjis("メモの中のメモ"));
    form->Find->trigger();
    auto* dialog = form->findChild<TFindDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->FindEdit->setText(QStringLiteral("メモ"));
    dialog->FindNextButton->click();
    EXPECT_EQ(form->SynEdit1->SelStart(), 0);
    EXPECT_EQ(form->SynEdit1->SelLength(), 4);
    dialog->FindNextButton->click();
    EXPECT_EQ(form->SynEdit1->SelStart(), 10);
    dialog->FindNextButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("メモは見つかりません"));
    EXPECT_EQ(dialogs.messages[0].caption, "Information");
}

}  // namespace
