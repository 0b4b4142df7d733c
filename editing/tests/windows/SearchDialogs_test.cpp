// The find and replace dialogs on their own: the byte limit of their text fields, which
// buttons they offer, which boxes they show.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "editing/windows/FindDialog.h"
#include "editing/windows/ReplaceDialog.h"
#include "editing/windows/ShiftJisLimitValidator.h"
#include "platform/tests/windows/EditWindowTestSupport.h"

namespace {

using edittest::Sjis;

// A key press that carries only text, as an input method delivers a kana or kanji.
void TypeCharacter(QLineEdit* field, const QString& ch) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ch);
    // sendEvent delivers the event at once, so the field's text can be checked on the very next
    // line.
    QApplication::sendEvent(field, &press);
}

// The literal is read as UTF-8, so kana and kanji pass through unchanged; Repeat("a", 3) gives
// "aaa".
QString Repeat(const char* s, int n) { return QString::fromUtf8(s).repeated(n); }

TEST(SearchTextLimit, TypingStopsAtTheLastByteThatFits) {
    TFindDialog d;
    d.FindEdit->setText(Repeat("a", 254));
    TypeCharacter(d.FindEdit, QStringLiteral("検"));  // two bytes: would make 256
    EXPECT_EQ(d.FindEdit->text(), Repeat("a", 254));
    QTest::keyClick(d.FindEdit, Qt::Key_B);  // one byte still fits
    EXPECT_EQ(d.FindEdit->text(), Repeat("a", 254) + "b");
    // The 254 a's plus b make 255 bytes, the limit, so c is refused and b stays the last byte.
    QTest::keyClick(d.FindEdit, Qt::Key_C);
    EXPECT_EQ(d.FindText().size(), 255u);
    EXPECT_EQ(d.FindText().back(), 'b');
}

TEST(SearchTextLimit, PastedTextIsCutAtACharacter) {
    struct Case {
        const char* name;
        QString before;
        int cursor;
        QString pasted;
        QString expected;
    };
    // Worked sums: 250 a's plus あい is 254 bytes and う would need 256; 253 a's leave two bytes, so
    // xyz loses z; ｶﾞ is two one-byte characters, so 250 + 5 fills the 255 and the last voicing
    // mark is dropped on its own.
    const Case cases[] = {
        {"at the end", Repeat("a", 250), 250, QStringLiteral("あいう"),
         Repeat("a", 250) + QStringLiteral("あい")},
        {"in the middle", Repeat("a", 253), 1, QStringLiteral("xyz"),
         QStringLiteral("axy") + Repeat("a", 252)},
        {"half-width kana are one byte", Repeat("a", 250), 250, QStringLiteral("ｶﾞｶﾞｶﾞ"),
         Repeat("a", 250) + QStringLiteral("ｶﾞｶﾞｶ")},
        {"nothing fits", Repeat("a", 255), 3, QStringLiteral("z"), Repeat("a", 255)},
        // The paste repeats the text after it: only the edit's own place tells them apart.
        {"repeating what follows", "abc" + Repeat("-", 251), 0, QStringLiteral("abc"),
         "aabc" + Repeat("-", 251)},
    };
    for (const Case& c : cases) {
        // Each case builds its own dialog, so no text or cursor position carries over from the one
        // before.
        SCOPED_TRACE(c.name);
        TFindDialog d;
        d.FindEdit->setText(c.before);
        d.FindEdit->setCursorPosition(c.cursor);
        d.FindEdit->insert(c.pasted);
        EXPECT_EQ(d.FindEdit->text(), c.expected);
    }
}

TEST(SearchTextLimit, EveryFieldHasItAndSetTextObeysIt) {
    const std::string tooLong = std::string(254, 'a') + Sjis("検索");  // 258 bytes
    const std::string fits = std::string(254, 'a');  // 検 would straddle byte 255
    TFindDialog find;
    TReplaceDialog replace;
    // SetFindText and SetReplaceText take Shift_JIS bytes; the cut falls after the a's because 検
    // would take bytes 255 and 256.
    find.SetFindText(tooLong);
    replace.SetFindText(tooLong);
    replace.SetReplaceText(tooLong);
    EXPECT_EQ(find.FindText(), fits);
    EXPECT_EQ(replace.FindText(), fits);
    EXPECT_EQ(replace.ReplaceText(), fits);
    // setText obeys the same limit: 300 one-byte characters keep only the first 255.
    replace.ReplaceEdit->setText(Repeat("b", 300));
    EXPECT_EQ(replace.ReplaceText(), std::string(255, 'b'));
}

TEST(SearchTextLimit, TextWithoutShiftJisFormCountsAsTheQuestionMarkItBecomes) {
    TFindDialog d;
    d.FindEdit->setText(QString::fromUtf8("a😀") + Repeat("b", 253));  // 255 bytes
    EXPECT_EQ(d.FindText(), "a?" + std::string(253, 'b'));
    // 😀 counts as its one-byte ?, 漢 as two, ｶ and a as one each: 1 + 2 + 1 + 1 = 5.
    EXPECT_EQ(ShiftJisLimitValidator::ByteLength(QString::fromUtf8("😀漢ｶa")), 5);
}

TEST(SearchButtons, OfferedOnlyWhileTheFindTextIsNotEmpty) {
    TFindDialog find;
    TReplaceDialog replace;
    struct Field {
        QLineEdit* edit;
        std::vector<QPushButton*> buttons;
    };
    const Field fields[] = {
        {find.FindEdit, {find.FindNextButton}},
        {replace.FindEdit,
         {replace.FindNextButton, replace.ReplaceButton, replace.ReplaceAllButton}},
    };
    // Both fields start empty, so every listed button starts disabled; one key enables them, and
    // Backspace, emptying the field again, disables them.
    for (const Field& f : fields) {
        // The button's caption goes into the failure message to tell which button failed.
        for (QPushButton* b : f.buttons) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        QTest::keyClick(f.edit, Qt::Key_A);
        for (QPushButton* b : f.buttons) EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
        QTest::keyClick(f.edit, Qt::Key_Backspace);
        for (QPushButton* b : f.buttons) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    }
    // The replacement may be empty: it does not decide anything.
    replace.SetFindText("x");
    replace.SetReplaceText("");
    EXPECT_TRUE(replace.ReplaceAllButton->isEnabled());
    // Cancel does not depend on the find text in either dialog.
    EXPECT_TRUE(find.CancelButton->isEnabled());
    EXPECT_TRUE(replace.CancelButton->isEnabled());
}

TEST(SearchDialogs, ShowTheBoxesAJapaneseDesktopsDialogsShow) {
    TFindDialog find;
    TReplaceDialog replace;
    // isVisible stays false until the window is shown, so both dialogs are shown before their
    // boxes are checked.
    find.show();
    replace.show();
    EXPECT_TRUE(find.WholeWordBox->isVisible());
    EXPECT_TRUE(find.MatchCaseBox->isVisible());
    EXPECT_TRUE(find.UpButton->isVisible());
    // The replace dialog shows no whole-word box, only the match-case one.
    EXPECT_FALSE(replace.WholeWordBox->isVisible());
    EXPECT_TRUE(replace.MatchCaseBox->isVisible());
    EXPECT_EQ(find.Direction(), editing::SearchDirection::Down);
    EXPECT_TRUE(find.DownButton->isChecked());
    // Up and Down share a group box, so clicking Up unchecks Down and Direction() follows it.
    find.UpButton->click();
    EXPECT_EQ(find.Direction(), editing::SearchDirection::Up);
}

}  // namespace
