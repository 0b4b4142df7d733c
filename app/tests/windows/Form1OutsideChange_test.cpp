// The memo changed on disk by another program while it is open: read again when there is
// nothing of ours to lose, otherwise the user chooses, and what they do not keep in the
// editor is kept beside the memo or in the undo history. Never written over silently.
#include <gtest/gtest.h>
#include <utime.h>

#include <fstream>

#include "app/tests/windows/FormTestSupport.h"
#include "app/windows/Form1Text.h"

using namespace formtest;

namespace {

// What another program does: appends to the file in place, as `>>` in a shell does.
void AppendElsewhere(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

std::vector<std::string> OutsideVersions(const ProgramFolder& folder) {
    std::vector<std::string> found;
    for (const std::string& name : filetest::Listing(folder / ""))
        if (name.starts_with("output.outside-") && name.ends_with(".txt")) found.push_back(folder / name);
    return found;
}

QString QuestionFor(const ProgramFolder& folder) {
    return Form1Text::kOutsideChanged.arg(QString::fromStdString(folder.Memo()));
}

TEST(Form1OutsideChange, WithoutEditsTheMemoIsReadAgainAndTheCaretStaysNear) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), "first\r\nsecond\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);
    form->SynEdit1->SetSelStart(9);
    AppendElsewhere(folder.Memo(), "EXTERNAL-LINE\r\n");
    form->CheckOutsideChange();
    EXPECT_EQ(form->SynEdit1->Text(), "first\r\nsecond\r\nEXTERNAL-LINE\r\n");
    EXPECT_EQ(form->SynEdit1->SelStart(), 9);
    EXPECT_EQ(form->NoticePanel->text(), Form1Text::kOutsideReloaded);
    EXPECT_TRUE(dialogs.messages.empty());
    // The timer finds it by itself too.
    AppendElsewhere(folder.Memo(), "again\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->SynEdit1->Text().ends_with("again\r\n"); }, 5000));
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "first\r\nsecond\r\nEXTERNAL-LINE\r\nagain\r\n");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(OutsideVersions(folder).empty());
}

TEST(Form1OutsideChange, KeepingOurTextAtClosingKeepsTheirsBesideTheMemo) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), "old\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);
    form->OutsideChangeTimer->stop();  // the question comes at closing
    Type(*form, "ours ");
    AppendElsewhere(folder.Memo(), "EXTERNAL-LINE\r\n");
    dialogs.answers = {Dialogs::Answer::Yes};
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "ours old\r\n");
    const std::vector<std::string> kept = OutsideVersions(folder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(filetest::Slurp(kept[0]), "old\r\nEXTERNAL-LINE\r\n");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, QuestionFor(folder));
    EXPECT_EQ(dialogs.messages[0].caption, Form1Text::kCaptionConfirm);
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogs.messages[1].text, Form1Text::kOutsideKept.arg(QString::fromStdString(kept[0])));
}

TEST(Form1OutsideChange, TakingTheirTextKeepsTheWindowOpenAndOursInTheUndo) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), "old\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);
    form->OutsideChangeTimer->stop();
    Type(*form, "ours ");
    filetest::Spit(folder.Memo(), "theirs\r\n");  // a new file, as editors that rename save
    dialogs.answers = {Dialogs::Answer::No};
    EXPECT_FALSE(CloseForm(*form));
    EXPECT_EQ(form->SynEdit1->Text(), "theirs\r\n");
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "theirs\r\n");
    EXPECT_TRUE(OutsideVersions(folder).empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    form->UnDo->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), "ours old\r\n");
    // Taking ours back is an edit like any other: the next close writes it, unasked.
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "ours old\r\n");
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST(Form1OutsideChange, WhileTypingTheQuestionComesOnceForOneChange) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), "old\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);
    Type(*form, "ours ");
    AppendElsewhere(folder.Memo(), "EXTERNAL-LINE\r\n");
    dialogs.answers = {Dialogs::Answer::Yes};
    form->CheckOutsideChange();
    form->CheckOutsideChange();
    ASSERT_EQ(dialogs.messages.size(), 2u);  // the question and where theirs went
    EXPECT_EQ(dialogs.messages[0].text, QuestionFor(folder));
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "ours old\r\n");
    ASSERT_EQ(OutsideVersions(folder).size(), 1u);
}

// A file touched, or saved again with the same bytes, holds nothing to lose.
TEST(Form1OutsideChange, TheSameBytesWrittenAgainAreNoChange) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), "same\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);
    form->OutsideChangeTimer->stop();
    Type(*form, "x");
    const struct utimbuf later{1'900'000'000, 1'900'000'000};
    ASSERT_EQ(::utime(folder.Memo().c_str(), &later), 0);
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "xsame\r\n");
}

}  // namespace
