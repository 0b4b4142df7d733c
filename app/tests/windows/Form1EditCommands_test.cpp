// Edit commands and the status bar of the main window.
#include <QClipboard>
#include <QInputMethodEvent>
#include <functional>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "app/tests/windows/FormTestSupport.h"
#include "editing/logic/SelectionCount.h"

using namespace formtest;

namespace {

QDateTime At(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// The Japanese locale is set before the form starts, so dates and weekday names come out Japanese.
// TearDown restores the C locale so later tests are unaffected. The clock is fixed at 2004-05-12
// 14:03:09.
class Form1EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        form = Start(folder);
        form->Now = [] { return At(2004, 5, 12, 14, 3, 9); };
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Converts UTF-8 to Shift_JIS bytes, the form in which the editor's SetText and Text exchange
    // text.
    void Load(const char* utf8) { form->SynEdit1->SetText(Sjis(utf8)); }
    void Select(long long start, long long length) {
        form->SynEdit1->SetSelStart(start);
        form->SynEdit1->SetSelLength(length);
    }
    // Refreshes the status bar before reading, so the result does not depend on when idle
    // refreshes run.
    QString Panel(int i) {
        form->UpDateStatusBarUpdate();
        return form->StatusPanels[i]->text();
    }

    ProgramFolder folder;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

TEST_F(Form1EditTest, SelectionCountInBothModes) {
    struct Case {
        std::string text;
        long long multiByte;  // CountMultiByte on
        long long chars;      // off
    };
    // Line breaks never count: "ab\r\ncd" is 4 in both modes. With CountMultiByte off, a
    // half-width kana plus its voiced mark counts as one, a tab is not counted, and each
    // double-byte character counts as one. So "漢字ab" is 6 bytes but 4 characters.
    const Case cases[] = {
        {"ab\r\ncd", 4, 4},
        {"\xB6\xDE", 2, 1},    // half-width ka + voiced mark
        {"a\tb", 3, 2},
        {Sjis("あ"), 2, 1},
        {Sjis("漢字ab"), 6, 4},
    };
    for (const Case& c : cases) {
        form->SynEdit1->SetText(c.text);
        Select(0, static_cast<long long>(c.text.size()));
        form->Settings.CountMultiByte = true;
        // The two modes also differ in the label: a full-width colon when bytes are counted, an
        // ASCII colon otherwise.
        EXPECT_EQ(Panel(4), QStringLiteral("選択文字数 ： %1").arg(c.multiByte)) << c.text;
        form->Settings.CountMultiByte = false;
        EXPECT_EQ(Panel(4), QStringLiteral("選択文字数 : %1").arg(c.chars)) << c.text;
    }
    // A collapsed selection empties the panel rather than showing zero.
    form->SynEdit1->SetSelStart(0);
    EXPECT_EQ(Panel(4), QString());
}

// What comes in with a character the memo cannot hold: the editor holds the '?' the
// memo file will hold, and the status bar names the character.
TEST_F(Form1EditTest, CharactersWithoutShiftJisFormAreNamedInTheStatusBar) {
    // U+1F600 has no Shift_JIS form, while the em dash does, so only the former should be named in
    // the notice.
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString dash = QString::fromUtf8("\xE2\x80\x94");  // EM DASH
    const QString notice = QStringLiteral("Shift_JIS で保存できない文字「") + grin +
                           QStringLiteral("」(U+1F600) を「?」にしました");
    // Three ways text arrives: typed keys, an input method commit, and a paste from the system
    // clipboard through the Paste action.
    const std::function<void()> paths[] = {
        [&] { Type(*form, QStringLiteral("x") + grin + dash); },
        [&] {
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("x") + grin + dash);
            QApplication::sendEvent(form->SynEdit1, &commit);
        },
        [&] {
            QApplication::clipboard()->setText(QStringLiteral("x") + grin + dash);
            form->Paste->trigger();
        },
    };
    // Each path starts from empty text and a cleared notice, so a notice left by an earlier path
    // cannot satisfy the check.
    for (const auto& send : paths) {
        Load("");
        form->ShowNotice({});
        send();
        RunIdle();
        // The face became "?" and the dash its two Shift_JIS bytes.
        EXPECT_EQ(form->SynEdit1->Text(), "x?\x81\x5C");
        EXPECT_EQ(form->NoticePanel->text(), notice);
        EXPECT_FALSE(form->NoticePanel->isHidden());
    }
    // Text the memo can hold brings no notice.
    form->ShowNotice({});
    Type(*form, dash + QStringLiteral("y"));
    RunIdle();
    EXPECT_TRUE(form->NoticePanel->text().isEmpty());
    // Closing writes the memo: the last path's text, the second dash, "y" and the line end added
    // on save.
    form->menu_CloseClick();
    EXPECT_EQ(filetest::Slurp(folder.Memo()), "x?\x81\x5C\x81\x5Cy\r\n");
}

TEST_F(Form1EditTest, PanelsForCaretModesAndClock) {
    Load("一行目\r\n二行目\r\n漢字のあとに");
    form->SynEdit1->SetSelStart(Sjis("一行目\r\n二行目\r\n漢字").size());
    EXPECT_EQ(Panel(1), QStringLiteral("3行　5桁"));
    EXPECT_EQ(Panel(3), QStringLiteral("挿入"));
    EXPECT_EQ(Panel(2), QStringLiteral("通常選択"));
    EXPECT_EQ(Panel(0), QStringLiteral("2004/05/12(水) 14:03:09"));
    form->Settings.ColumnSelect = true;
    // ApplySettings runs first, which switches on column selection; the key then moves the editor
    // from insert to overwrite.
    QTest::keyClick(form->SynEdit1, Qt::Key_Insert);  // runs ApplySettings, then toggles
    EXPECT_EQ(Panel(3), QStringLiteral("上書き"));
    EXPECT_EQ(Panel(2), QStringLiteral("矩形選択"));
    EXPECT_TRUE(form->SynEdit1->ColumnSelect());
}

// The clock is read once: a second reading after midnight would put Wednesday's name
// beside Tuesday's time.
TEST_F(Form1EditTest, ClockPanelReadsTheClockOnce) {
    int readings = 0;
    // The first reading is Tuesday 23:59:59 and every later reading is midnight on Wednesday. The
    // expected text matches the first reading alone.
    form->Now = [&readings] {
        return readings++ == 0 ? At(2004, 5, 11, 23, 59, 59) : At(2004, 5, 12, 0, 0, 0);
    };
    EXPECT_EQ(Panel(0), QStringLiteral("2004/05/11(火) 23:59:59"));
}

TEST_F(Form1EditTest, StatusBarHasFivePanelsOfTheGivenWidths) {
    const int widths[] = {140, 90, 60, 45};
    // Each of the first four panels keeps a minimum width and, after a refresh, its text fits
    // without being cut.
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(form->StatusPanels[i]->width(), widths[i]);
        form->UpDateStatusBarUpdate();
        QFontMetrics metrics(form->StatusPanels[i]->font());
        EXPECT_LE(metrics.horizontalAdvance(form->StatusPanels[i]->text()),
                  form->StatusPanels[i]->width()) << "panel " << i << " cut off";
    }
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_GT(form->StatusPanels[4]->width(), 50);  // takes the rest of the bar
}

TEST_F(Form1EditTest, CopyOfABackwardsSelection) {
    Load("abcdef");
    // Three Shift+Left presses from offset 5 select "cde" with the anchor at 5. After the copy,
    // the selection is dropped and the caret is at that anchor, not at 2 where the keys left it.
    form->SynEdit1->SetSelStart(5);
    QTest::keyClick(form->SynEdit1, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(form->SynEdit1, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(form->SynEdit1, Qt::Key_Left, Qt::ShiftModifier);
    form->Copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "cde");
    EXPECT_FALSE(form->SynEdit1->SelAvail());
    EXPECT_EQ(form->SynEdit1->SelStart(), 5);
}

// A one-column rectangle over both "d": the caret goes after the second "d", not inside
// the line break that the copied text's added line end would point into.
TEST_F(Form1EditTest, CopyOfAColumnSelection) {
    form->SynEdit1->SetText("abcdef\r\nabcdef\r\n");
    form->SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONANCHOR, 3L);
    form->SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONCARET, 12L);
    // The length runs from offset 3 to 12 across the line break, 9 bytes, though the rectangle
    // holds only two characters.
    EXPECT_EQ(form->SynEdit1->SelLength(), 9);
    form->Copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "d\r\nd");
    EXPECT_EQ(form->SynEdit1->SelStart(), 12);
    Type(*form, "X");
    EXPECT_EQ(form->SynEdit1->Text(), "abcdef\r\nabcdXef\r\n");
}

// Cut, copy and paste inside the program keep every byte, NUL included.
TEST_F(Form1EditTest, CutCopyAndPasteKeepEveryByte) {
    // The explicit length of 10 keeps the embedded NUL from ending the string.
    const std::string odd("a\0b\x80\xED\x40\x82\r\nc", 10);
    form->SynEdit1->SetText(odd);
    form->SelectAll->trigger();
    form->Cut->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), "");
    form->Paste->trigger();
    form->SelectAll->trigger();
    form->Copy->trigger();
    form->Paste->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), odd + odd);
    // The memo copy adds a closing CRLF to the editor text.
    EXPECT_EQ(form->CurrentMemoCopy(), odd + odd + "\r\n");
}

// Shift+arrow keys grow and shrink a selection one character (or line) at a time, from
// either end and across its anchor; after each key the count is that of the selected text.
// (Right stops at a line's end and goes on into the space beyond it.)
TEST_F(Form1EditTest, SelectionCountFollowsEveryShiftArrowKey) {
    // The explicit length of 12 keeps the NUL inside the first memo.
    const std::string memos[] = {
        "ab\xB6\xDE\xB6" + Sjis("漢\tcあい") + std::string("\0z\xB6\r\n\xDE\r\n\r\nxy", 12),
        std::string("x\x82\r\n\x82") + Sjis("字") + "\xDFy",  // lone lead bytes
    };
    SynEdit& e = *form->SynEdit1;
    for (const std::string& memo : memos) {
        // Each memo is walked from its start, its middle and its end, once per counting mode.
        for (const auto& [multiByte, start] : {std::pair{true, 0ull}, {false, 0ull},
                                               {true, memo.size() / 2}, {false, memo.size() / 2},
                                               {true, memo.size()}, {false, memo.size()}}) {
            form->Settings.CountMultiByte = multiByte;
            e.SetText(memo);
            e.SetSelStart(static_cast<long long>(start));
            Panel(4);
            // The left run is longer than the right run, so the selection shrinks back through its
            // anchor and grows on the other side. Up goes one line further than down for the same
            // reason.
            const std::pair<Qt::Key, int> walk[] = {{Qt::Key_Right, 30}, {Qt::Key_Left, 40},
                                                    {Qt::Key_Right, 30}, {Qt::Key_Down, 3},
                                                    {Qt::Key_Up, 4}};
            for (const auto& [key, presses] : walk) {
                for (int i = 0; i < presses; ++i) {
                    QTest::keyClick(&e, key, Qt::ShiftModifier);
                    const std::string selected = e.SelText();
                    // The expected text comes from the same counting functions as the panel. So
                    // this checks that the panel follows the selection after every key, not the
                    // counting rules, and an empty selection expects an empty panel.
                    const QString want =
                        selected.empty() ? QString()
                                         : QString::fromStdString(editing::SelectionCountText(
                                               editing::CountSelection(selected, multiByte), multiByte));
                    ASSERT_EQ(Panel(4), want) << "memo " << (&memo - memos) << " key " << key << " press " << i;
                }
            }
        }
    }
}

// The count follows a column selection that grows into virtual space: its ends keep
// their positions, only their virtual space changes.
TEST_F(Form1EditTest, SelectionCountFollowsAColumnSelectionIntoVirtualSpace) {
    form->SynEdit1->SetText("ab\r\nabcdef");
    form->Settings.CountMultiByte = true;
    SynEdit& e = *form->SynEdit1;
    // The anchor is at the end of "ab" plus 2 of virtual space, which is column 4. The caret at
    // offset 6 is column 2 of the second line, so the rectangle takes "cd". Widening the virtual
    // space to 4 makes it column 6 and takes "cdef".
    e.SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONANCHOR, 2L);
    e.SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, 2L);
    e.SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONCARET, 6L);
    EXPECT_EQ(Panel(4), QStringLiteral("選択文字数 ： 2"));  // "cd"
    e.SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, 4L);
    EXPECT_EQ(Panel(4), QStringLiteral("選択文字数 ： 4"));  // "cdef"
}

TEST_F(Form1EditTest, CopyWithNothingSelectedLeavesTheClipboard) {
    QApplication::clipboard()->setText("untouched");
    Load("abc");
    form->SynEdit1->SetSelStart(1);
    // Copy with no selection neither clears the clipboard nor moves the caret.
    form->Copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "untouched");
    EXPECT_EQ(form->SynEdit1->SelStart(), 1);
}

TEST_F(Form1EditTest, CutPasteDeleteSelectAll) {
    Load("hello world");
    // "hello " is cut and pasted at the end of "world", at offset 5.
    Select(0, 6);
    form->Cut->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), "world");
    form->SynEdit1->SetSelStart(5);
    form->Paste->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), "worldhello ");
    form->SelectAll->trigger();
    EXPECT_EQ(form->SynEdit1->SelLength(), 11);
    form->Delete->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), "");
    EXPECT_EQ(form->CurrentMemoCopy(), "");
    form->Delete->trigger();  // nothing selected: nothing happens
    EXPECT_EQ(form->SynEdit1->Text(), "");
}

TEST_F(Form1EditTest, UndoToEmptyAndTheEnabledStates) {
    Type(*form, "ab");
    EXPECT_TRUE(form->UnDo->isEnabled());
    EXPECT_FALSE(form->ReDo->isEnabled());
    while (form->UnDo->isEnabled()) form->UnDo->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), "");
    EXPECT_FALSE(form->UnDo->isEnabled());
    EXPECT_TRUE(form->ReDo->isEnabled());
    form->ReDo->trigger();
    EXPECT_TRUE(form->UnDo->isEnabled());
    Type(*form, "c");  // a new change drops the redo history
    EXPECT_FALSE(form->ReDo->isEnabled());
}

TEST_F(Form1EditTest, CtrlYWithRedoDisabledDeletesNothing) {
    Load("line one\r\nline two");
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->SynEdit1->setFocus();
    ASSERT_FALSE(form->ReDo->isEnabled());
    // Ctrl+Y is pressed on the focused editor while ReDo is disabled, and the text must come
    // through unchanged.
    QTest::keyClick(form->SynEdit1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form->SynEdit1->Text(), "line one\r\nline two");
}

// A composition shown when a command's key is pressed or a menu opens is committed
// first: the command acts on, and the memo holds, what the user sees.
TEST_F(Form1EditTest, ACompositionIsCommittedBeforeACommandActs) {
    struct Case {
        const char* name;
        std::function<void()> command;
        const char* after;
    };
    // The preedit is committed as a step of its own. So Ctrl+Z undoes just the composition and
    // leaves "a", while opening a menu keeps it as text.
    const Case cases[] = {
        {"Ctrl+Z", [&] { QTest::keyClick(form->SynEdit1, Qt::Key_Z, Qt::ControlModifier); }, "a"},
        {"the edit menu", [&] {
             // Action 1 of the menu bar is the edit menu; its popup is opened and closed at once.
             QMenu* edit = form->menuBar()->actions().at(1)->menu();
             edit->popup(form->mapToGlobal(QPoint(10, 10)));
             edit->close();
         }, "aかんじ"},
        {"the context menu", [&] {
             form->PopupMenu1->popup(form->mapToGlobal(QPoint(10, 10)));
             form->PopupMenu1->close();
         }, "aかんじ"},
    };
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("");
        form->SynEdit1->setFocus();
        Type(*form, "a");
        // A preedit with no attributes shows "かんじ" as a composition without committing it.
        QInputMethodEvent preedit(QStringLiteral("かんじ"), {});
        QApplication::sendEvent(form->SynEdit1, &preedit);
        c.command();
        EXPECT_EQ(form->SynEdit1->text(), QString::fromUtf8(c.after));
        EXPECT_EQ(form->CurrentMemoCopy(), Sjis(c.after) + "\r\n");
    }
}

TEST_F(Form1EditTest, ShortcutReachesTheCommandNotTheEditor) {
    Load("abc");
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->SynEdit1->setFocus();
    form->SynEdit1->SetSelStart(3);
    QTest::keyClick(form->SynEdit1, Qt::Key_Semicolon, Qt::AltModifier);  // insert date
    // The date lands at the caret instead of a ";" being typed, so the window's command took the
    // shortcut.
    EXPECT_EQ(form->SynEdit1->Text(), "abc2004/05/12");
}

TEST_F(Form1EditTest, DateAndTimeInTheJapaneseLocale) {
    Load("[]");
    form->Now = [] { return At(2004, 5, 12, 9, 5, 7); };
    Select(1, 0);
    form->Date->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), "[2004/05/12]");
    form->Time->trigger();
    // The Japanese time has no leading zero on the hour. The caret ends after it at 1 + 10 + 7 =
    // 18, and one undo removes only the time.
    EXPECT_EQ(form->SynEdit1->Text(), "[2004/05/129:05:07]");
    EXPECT_EQ(form->SynEdit1->SelStart(), 18);
    form->UnDo->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), "[2004/05/12]");
    Select(1, 10);  // replaces a selection
    form->Time->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), "[9:05:07]");
}

TEST_F(Form1EditTest, TimeInATwelveHourLocale) {
    // The locale is changed after the form started; the time follows the locale at the moment of
    // the command, so 21:05:07 becomes "9:05:07 PM".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    form->Now = [] { return At(2004, 5, 12, 21, 5, 7); };
    form->Time->trigger();
    EXPECT_EQ(form->SynEdit1->Text(), "9:05:07 PM");
}

}  // namespace

namespace {

TEST_F(Form1EditTest, StatusBarRefreshesAtIdleMoments) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    Load("ab\r\ncd");
    form->SynEdit1->SetSelStart(5);
    RunIdle();
    EXPECT_EQ(form->StatusPanels[1]->text(), QStringLiteral("2行　2桁"));
    EXPECT_EQ(form->StatusPanels[0]->text(), QStringLiteral("2004/05/12(水) 14:03:09"));
}

}  // namespace
