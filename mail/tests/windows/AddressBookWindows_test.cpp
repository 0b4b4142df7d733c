// The address book window, its entry dialog and the send dialog, driven as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "mail/tests/windows/MailTestSupport.h"
#include "mail/windows/Unit3.h"
#include "mail/windows/Unit4.h"
#include "mail/windows/Unit5.h"
#include "platform/logic/Cp932.h"

using mail::AddrEntry;
using mailtest::RecordingDialogs;
using mailtest::WhenShown;

namespace {

// Opens the address book, its entry dialog and the send dialog, works them through clicks, actions
// and typed text, and checks what they show and return. Entries are kept as CP932 bytes while the
// widgets show Unicode, so Sjis turns the UTF-8 literals here into those bytes for comparison. The
// fixture builds the book around its own entry dialog, answers that dialog through WhenShown when
// it opens, and reads message boxes from dialogs.messages while presetting replies in
// dialogs.answers.
std::string Sjis(const char* utf8) { return cp932::encode(utf8); }

class AddressBookTest : public ::testing::Test {
protected:
    // Types the three texts into the entry dialog once it shows, then presses the button.
    void AnswerEntry(const QString& name, const QString& address, const QString& remark, bool ok) {
        // The title and texts are recorded before being overwritten, so a test can tell an emptied
        // dialog from one filled with the selected row.
        WhenShown(&entry, [=, this] {
            shownTitle = entry.windowTitle();
            shownTexts = {entry.LabeledEdit1->text(), entry.LabeledEdit2->text(), entry.LabeledEdit3->text()};
            entry.LabeledEdit1->setText(name);
            entry.LabeledEdit2->setText(address);
            entry.LabeledEdit3->setText(remark);
            (ok ? entry.OKBtn : entry.CancelBtn)->click();
        });
    }
    void Select(int row) {
        book.ListView1->setCurrentItem(book.ListView1->topLevelItem(row));
    }

    RecordingDialogs dialogs;
    TAddrCustomDlg entry;
    // Declared after entry, so entry is built first and outlives the book; the book gets this
    // dialog, which is why AnswerEntry can answer what Add and Edit open.
    TForm3 book{&entry};
    QString shownTitle;
    QStringList shownTexts;
};

TEST_F(AddressBookTest, ListLooksAsGiven) {
    EXPECT_EQ(book.windowTitle(), QStringLiteral("アドレス帳"));
    QTreeWidget* list = book.ListView1;
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("名前"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("メールアドレス"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("備考"));
    EXPECT_EQ(list->columnWidth(0), 90);
    EXPECT_EQ(list->columnWidth(1), 140);
    EXPECT_EQ(list->columnWidth(2), 140);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(list->isSortingEnabled());
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(book.AddBtn->text(), QStringLiteral("追加"));
    EXPECT_EQ(book.EditBtn->text(), QStringLiteral("編集"));
    EXPECT_EQ(book.DelBtn->text(), QStringLiteral("削除"));
    EXPECT_TRUE(book.OKBtn->isDefault());
    EXPECT_EQ(book.CancelBtn->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(book.size(), QSize(480, 348));
    EXPECT_EQ(entry.size(), QSize(360, 163));
    EXPECT_TRUE(book.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(book.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(AddressBookTest, RowsKeepTheBytesAndTheOrder) {
    const std::vector<AddrEntry> entries = {
        {Sjis("山田 太郎"), "taro@example.jp", Sjis("仕事")},
        {"same", "1@x", ""},
        {"same", "2@x", ""},
        {std::string("\x81\x5c\xfd", 3), "raw", ""},  // a dash and a byte of no character
    };
    // Entries come back byte for byte and in order, duplicate names and a string that is not valid
    // CP932 included, and filling the list selects no row.
    book.SetEntries(entries);
    EXPECT_EQ(book.ListView1->topLevelItemCount(), 4);
    EXPECT_EQ(book.ListView1->topLevelItem(0)->text(0), QStringLiteral("山田 太郎"));
    EXPECT_EQ(book.ListView1->topLevelItem(0)->text(2), QStringLiteral("仕事"));
    EXPECT_TRUE(book.ListView1->selectedItems().isEmpty());
    EXPECT_EQ(book.Entries(), entries);
}

TEST_F(AddressBookTest, AddAppendsOnOkOnly) {
    book.SetEntries({{"a", "a@x", ""}});
    Select(0);
    AnswerEntry(QStringLiteral("花子"), QStringLiteral("hanako@example.jp"), QStringLiteral("友人"), true);
    // The Add action and the Add button open the same dialog; it opens empty even with a row
    // selected, and only OK appends, at the end.
    book.Add->trigger();
    EXPECT_EQ(shownTitle, QStringLiteral("アドレス追加"));
    EXPECT_EQ(shownTexts, (QStringList{"", "", ""}));  // emptied, not the selected row
    AnswerEntry(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), false);
    book.AddBtn->click();
    EXPECT_EQ(book.Entries(), (std::vector<AddrEntry>{
                                  {"a", "a@x", ""}, {Sjis("花子"), "hanako@example.jp", Sjis("友人")}}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(AddressBookTest, EditChangesTheSelectedRowOnOkOnly) {
    book.SetEntries({{"a", "a@x", "r"}, {"b", "b@x", ""}});
    // With no row selected, Edit only warns, with a single OK button.
    book.Edit->trigger();  // nothing selected
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("アドレスを選択して下さい"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("警告"));
    EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::Ok);

    Select(0);
    AnswerEntry("A", "A@x", "", false);
    book.EditBtn->click();
    EXPECT_EQ(shownTitle, QStringLiteral("アドレス編集"));
    EXPECT_EQ(shownTexts, (QStringList{"a", "a@x", "r"}));
    EXPECT_EQ(book.Entries()[0], (AddrEntry{"a", "a@x", "r"}));
    // Cancel left the row as it was; OK replaces only the selected row, quotes kept, and the other
    // row stays.
    AnswerEntry(QStringLiteral("say \"hi\""), "A@x", "", true);
    book.Edit->trigger();
    EXPECT_EQ(book.Entries(), (std::vector<AddrEntry>{{"say \"hi\"", "A@x", ""}, {"b", "b@x", ""}}));
}

TEST_F(AddressBookTest, DeleteAsksFirst) {
    book.SetEntries({{Sjis("山田"), "y@x", ""}, {"b", "b@x", ""}});
    // With nothing selected, Delete warns instead of asking.
    book.Del->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("警告"));

    Select(0);
    dialogs.answers = {Dialogs::Answer::No};
    // The question quotes the decoded name and offers Yes/No; after No both rows remain and the
    // row stays selected for the next try.
    book.DelBtn->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("\"山田\"を削除します。\nよろしいですか？"));
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("確認"));
    EXPECT_EQ(dialogs.messages[1].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(book.Entries().size(), 2u);

    dialogs.answers = {Dialogs::Answer::Yes};
    book.Del->trigger();
    EXPECT_EQ(book.Entries(), (std::vector<AddrEntry>{{"b", "b@x", ""}}));
}

TEST_F(AddressBookTest, EntryDialogTurnsTypedTextIntoShiftJis) {
    entry.SetEntry({Sjis("名前"), "a@b", ""});
    EXPECT_EQ(entry.LabeledEdit1->text(), QStringLiteral("名前"));
    // Typed text is encoded on the way out: the emoji has no CP932 form and becomes '?', while ～
    // keeps its CP932 bytes.
    entry.LabeledEdit3->setText(QStringLiteral("emoji 😀 and ～"));
    EXPECT_EQ(entry.Entry(), (AddrEntry{Sjis("名前"), "a@b", "emoji ? and " + Sjis("～")}));
}

TEST(SendMailDialog, PrepareResetsEveryUse) {
    TSendMailDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("簡易メール送信"));
    EXPECT_EQ(dialog.GroupBox1->title(), QStringLiteral("送信内容"));
    EXPECT_EQ(dialog.RadioButton1->text(), QStringLiteral("全文を送信する(&A)"));
    EXPECT_EQ(dialog.RadioButton2->text(), QStringLiteral("選択範囲を送信する(&P)"));
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("送信先(&O)"));
    EXPECT_EQ(dialog.SubjectLabel->text(), QStringLiteral("件名(&S)"));
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("送信"));
    EXPECT_TRUE(dialog.Button1->isDefault());
    EXPECT_EQ(dialog.Button2->text(), QStringLiteral("キャンセル"));
    EXPECT_FALSE(dialog.ComboBox1->isEditable());
    EXPECT_TRUE(dialog.RadioButton1->isChecked());

    // Passing true enables the selection choice and checks it; each name becomes one combo item,
    // duplicates kept, with the first chosen, and Subject() returns the typed text as CP932 bytes.
    dialog.Prepare(true, {Sjis("花子"), "same", "same"}, QStringLiteral("Quillora (2024/03/05 9:03:07)"));
    EXPECT_TRUE(dialog.RadioButton2->isEnabled());
    EXPECT_TRUE(dialog.SendSelection());
    EXPECT_EQ(dialog.ComboBox1->count(), 3);
    EXPECT_EQ(dialog.ComboBox1->itemText(0), QStringLiteral("花子"));
    EXPECT_EQ(dialog.Recipient(), 0);
    dialog.ComboBox1->setCurrentIndex(2);
    dialog.LabeledEdit1->setText(QStringLiteral("件名"));
    EXPECT_EQ(dialog.Recipient(), 2);
    EXPECT_EQ(dialog.Subject(), Sjis("件名"));

    // A second Prepare resets everything: the selection choice is disabled and unchecked, the list
    // holds only the new names, the choice returns to index 0 and the subject to the given text.
    dialog.Prepare(false, {"only"}, QStringLiteral("s"));
    EXPECT_FALSE(dialog.RadioButton2->isEnabled());
    EXPECT_FALSE(dialog.SendSelection());
    EXPECT_EQ(dialog.ComboBox1->count(), 1);
    EXPECT_EQ(dialog.Recipient(), 0);
    EXPECT_EQ(dialog.Subject(), "s");
}

// The keyboard starts in the first field, and Tab goes through the dialog as it reads:
// what to send, to whom, the subject, then the buttons.
TEST(SendMailDialog, OpensInTheFirstFieldAndTabsAsItReads) {
    for (bool selection : {false, true}) {
        SCOPED_TRACE(selection);
        TSendMailDlg dialog;
        dialog.Prepare(selection, {"a", "b"}, QStringLiteral("s"));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(QApplication::focusWidget(), selection ? dialog.RadioButton2 : dialog.RadioButton1);
        QList<QWidget*> visited;
        // Focus starts on the radio button Prepare checked; seven Tab presses pass the radio
        // buttons, left out of visited, and must reach the combo box, subject, send and cancel in
        // that order.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (!qobject_cast<QRadioButton*>(QApplication::focusWidget())) visited << QApplication::focusWidget();
        }
        const QList<QWidget*> fields = {dialog.ComboBox1, dialog.LabeledEdit1, dialog.Button1, dialog.Button2};
        EXPECT_EQ(visited.mid(0, 4), fields);
    }
}

}  // namespace
