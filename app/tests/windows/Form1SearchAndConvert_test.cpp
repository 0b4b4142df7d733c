// The Find, Replace and Convert commands as the main window offers them.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <optional>

#include "app/tests/windows/FormTestSupport.h"
#include "editing/windows/FindDialog.h"
#include "editing/windows/FindReplace.h"
#include "editing/windows/ReplaceDialog.h"

using namespace formtest;

namespace {

// Positions and lengths in the editor count Shift_JIS bytes, so the Convert commands are checked
// first on a selection measured in bytes and then on the whole text.
TEST(Form1SearchAndConvert, ConvertCommandsFollowTheSelection) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->SynEdit1->SetText(Sjis("漢字abc ｶﾞ"));
    RunIdle();  // an idle moment runs the update rule
    // Nothing is selected yet, so the idle update leaves the case command off.
    EXPECT_FALSE(form->ToUpper->isEnabled());
    form->SynEdit1->SetSelStart(0);
    // Seven bytes: 漢字 takes four in Shift_JIS and abc three, so the selection ends just before the
    // space and only abc changes case.
    form->SynEdit1->SetSelLength(7);
    RunIdle();
    ASSERT_TRUE(form->ToUpper->isEnabled());
    form->ToUpper->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), Sjis("漢字ABC ｶﾞ"));
    EXPECT_EQ(form->windowTitle().right(4), QStringLiteral("（更新）"));
    form->SynEdit1->SelectAllText();
    // On the whole text the half-width letters, space and kana become full width; ｶﾞ, two
    // half-width characters, becomes the single ガ.
    form->ToZenkaku->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), Sjis("漢字ＡＢＣ　ガ"));
    // One undo takes back only the width change and keeps the upper case from the earlier command.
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
    // Offsets are Shift_JIS bytes: メモ is two characters of two bytes each, so the first match
    // starts at 0 and is 4 long, and the second starts after メモの中の, ten bytes in.
    EXPECT_EQ(form->SynEdit1->SelStart(), 0);
    EXPECT_EQ(form->SynEdit1->SelLength(), 4);
    dialog->FindNextButton->click();
    EXPECT_EQ(form->SynEdit1->SelStart(), 10);
    // A third search finds no further match and reports it in one information box.
    dialog->FindNextButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("メモは見つかりません"));
    EXPECT_EQ(dialogs.messages[0].caption, "Information");
}

// Replace all through the window: its change handler (title, undo command, memo copy,
// recovery copy) runs once, the document changes as often for one occurrence as for
// ten thousand, and the undo command takes every replacement back at once. It used to
// change the document, with an undo record, once per occurrence.
TEST(Form1SearchAndConvert, ReplaceAllIsOneChangeAndOneUndoHoweverManyOccurrences) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->Replace->trigger();
    auto* dialog = form->findChild<TReplaceDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->FindEdit->setText(QStringLiteral("東京"));
    dialog->ReplaceEdit->setText(QStringLiteral("大阪"));
    // The count for a single occurrence becomes the yardstick that the ten-thousand run must
    // match.
    std::optional<uint64_t> modificationsOfOne;
    for (const int occurrences : {1, 10000}) {
        SCOPED_TRACE(occurrences);
        std::string memo, expected;
        for (int i = 0; i < occurrences; ++i) {
            // Every tenth occurrence ends a line, so ten thousand of them span a thousand lines.
            memo += Sjis(i % 10 == 9 ? "東京駅\r\n" : "東京駅");
            expected += Sjis(i % 10 == 9 ? "大阪駅\r\n" : "大阪駅");
        }
        form->SynEdit1->SetText(memo);
        RunIdle();
        // The spy and the counter start after SetText and the idle run, so only the replacement
        // itself is counted.
        QSignalSpy changes(form->SynEdit1, &SynEdit::Changed);
        const uint64_t before = form->SynEdit1->ChangeCounter();
        dialog->ReplaceAllButton->click();
        const uint64_t modifications = form->SynEdit1->ChangeCounter() - before;
        if (!modificationsOfOne) modificationsOfOne = modifications;
        EXPECT_EQ(modifications, *modificationsOfOne);
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(form->SynEdit1->Text(), expected);
        EXPECT_EQ(form->windowTitle().right(4), QStringLiteral("（更新）"));
        ASSERT_TRUE(form->UnDo->isEnabled());
        form->UnDo->trigger();
        EXPECT_EQ(form->SynEdit1->Text(), memo);
        // Undo is off again after one step, so the replacement was the only step on the undo list.
        EXPECT_FALSE(form->UnDo->isEnabled());
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
