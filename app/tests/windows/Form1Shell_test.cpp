// The main window's web search, opening paths, help and about box, driven as a user would.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "app/tests/windows/FormTestSupport.h"
#include "platform/tests/logic/FileTestSupport.h"
#include "shell/tests/windows/RecordingOpener.h"
#include "shell/windows/VersionInfoWindow.h"

using namespace formtest;

namespace {

// Shows the window, selects the first length bytes of the memo and presses key in the
// editor, as the user would.
void SelectAndPress(TForm1& form, long long length, int key) {
    // Shortcuts such as F7 and F1 are matched in the active window, so the window is shown and its
    // exposure waited for before focus is set and the key is sent.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.SynEdit1->setFocus();
    // The selection is counted in bytes from the start of the document, not in characters.
    form.SynEdit1->SetSelStart(0);
    form.SynEdit1->SetSelLength(length);
    QTest::keyClick(form.SynEdit1, static_cast<Qt::Key>(key));
}

}  // namespace

// At start, the four shell commands are already enabled and carry their keys, with no file opened
// first.
TEST(Form1Shell, CommandsAreReadyWithTheirKeys) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    // On a failure, the action's caption is printed, so the message names which of the four
    // commands was disabled.
    for (QAction* a : {form->WebSearch, form->OpenFolder, form->Help, form->Version})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(form->WebSearchSet->isEnabled());  // the settings dialog on its web-search page
    EXPECT_EQ(form->WebSearch->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(form->Help->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_FALSE(form->windowIcon().isNull());
}

TEST(Form1Shell, F7SearchesWithTheServiceFromTheSettings) {
    ProgramFolder folder;
    // The settings file is written before Start, so it is read at start. The service is chosen
    // only by the index in SelSearchList, and the memo keys name the usual output.txt in this
    // folder.
    filetest::Spit(folder.Ini(), "[Quillora]\r\nSelSearchList=8\r\nOutFileName=output.txt\r\nOutFilePath=" +
                                     folder.Dir() + "\r\n");
    // The memo is stored in Shift_JIS: 京都 takes 4 bytes, " & " takes 3 and 奈良 takes 4, which makes
    // the 11 bytes selected below.
    filetest::Spit(folder.Memo(), Sjis("京都 & 奈良\r\n"));
    FakeDialogs dialogs;
    // The RecordingOpener keeps each address it is given instead of launching it, so the URL can
    // be compared.
    RecordingOpener opener;
    auto form = Start(folder);
    ASSERT_EQ(form->Settings.SelSearchList, 8);
    // Eleven bytes cover the whole first line and leave its line break out of the search text.
    SelectAndPress(*form, 11, Qt::Key_F7);
    // Exactly one address is opened. The selected bytes appear percent-encoded, with spaces as
    // %20, and the service's fixed parameters follow.
    EXPECT_EQ(opener.opened,
              QStringList{QStringLiteral("https://www.excite.co.jp/search.gw?search=%8B%9E%93s%20&%20%93%DE%97%C7"
                                         "&target=combined&c=web&lk=excite_jp&lang=jp")});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(Form1Shell, F7WithoutSelectionWarns) {
    ProgramFolder folder;
    filetest::Spit(folder.Memo(), "abc\r\n");
    FakeDialogs dialogs;
    RecordingOpener opener;
    auto form = Start(folder);
    // A selection of length 0 is the case with nothing selected.
    SelectAndPress(*form, 0, Qt::Key_F7);
    // The warning appears just once, with its text and caption, and the opener is never called.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("文字が選択されていません"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("警告"));
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST(Form1Shell, OpenFolderReportsAMissingFolder) {
    ProgramFolder folder;
    // The memo's only line is a path under a folder that was never created.
    filetest::Spit(folder.Memo(), folder / "nowhere/notes" + "\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);  // the desktop's own opener: a missing path opens nothing
    form->SynEdit1->SetSelStart(0);
    // The selection spans exactly the path string, so its line break is left out.
    form->SynEdit1->SetSelLength(static_cast<long long>((folder / "nowhere/notes").size()));
    // The action is triggered directly, so neither a shown window nor a key is needed.
    form->OpenFolder->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("指定したパスが見つかりませんでした。"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("エラー"));
}

TEST(Form1Shell, F1OpensTheManualBesideTheProgram) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    RecordingOpener opener;
    auto form = Start(folder);
    SelectAndPress(*form, 0, Qt::Key_F1);
    // With nothing selected, F1 opens the manual file in the program folder itself.
    EXPECT_EQ(opener.opened, QStringList{QString::fromStdString(folder / "Quillora.html")});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(Form1Shell, VersionShowsTheOneAboutBoxModally) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    // The about box exists once the form is built and is a child of the form, so no command
    // creates it later.
    ASSERT_NE(form->AboutBox, nullptr);
    EXPECT_EQ(form->AboutBox->parentWidget(), form.get());
    TAboutBox* first = form->AboutBox;
    // It runs twice to show that a second Version finds the same box again, not a new one.
    for (int run = 0; run < 2; ++run) {
        bool wasModal = false;
        // A zero timer fires inside the modal loop that trigger starts. It records whether the
        // about box is the modal widget and then closes it with OK.
        QTimer::singleShot(0, form.get(), [&] {
            wasModal = QApplication::activeModalWidget() == form->AboutBox;
            form->AboutBox->OKButton->click();
        });
        // If the click never lands, this timer rejects the box after 5 s, so the blocking trigger
        // still returns.
        QTimer::singleShot(5000, form->AboutBox, [&] { form->AboutBox->reject(); });  // never hang
        // The call returns only after the box has been closed, so the checks below see the state
        // after closing.
        form->Version->trigger();
        EXPECT_TRUE(wasModal);
        EXPECT_FALSE(form->AboutBox->isVisible());
    }
    EXPECT_EQ(form->AboutBox, first);
}

// The manual names every command the user can reach, with its key.
TEST(Form1Shell, ManualDescribesEveryCommandWithItsKey) {
    // The manual is read from the source tree, not from the program folder.
    const std::string html = filetest::Slurp(QUILLORA_SOURCE_DIR "/shell/help/Quillora.html");
    ASSERT_FALSE(html.empty());
    const QString manual = QString::fromUtf8(html.data(), static_cast<int>(html.size()));
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    int checked = 0;
    for (QAction* a : form->actions()) {
        // Hidden actions and actions without text are skipped, and so is menu_Reconvert, which
        // start-up keeps hidden.
        if (!a->isVisible() || a->text().isEmpty() || a == form->menu_Reconvert) continue;
        QString caption = a->text();
        // A trailing accelerator and an optional ellipsis are stripped. For example, "Find(&F)..."
        // becomes "Find".
        caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)(\\.\\.\\.)?$")));
        // The manual is HTML, so the caption is escaped before it is searched for.
        EXPECT_TRUE(manual.contains(caption.toHtmlEscaped())) << caption.toStdString();
        if (!a->shortcut().isEmpty()) {
            // PortableText gives names such as "F7", which are then looked for as "<kbd>F7</kbd>".
            const QString key = a->shortcut().toString(QKeySequence::PortableText);
            EXPECT_TRUE(manual.contains(QStringLiteral("<kbd>%1</kbd>").arg(key.toHtmlEscaped())))
                << caption.toStdString() << " " << key.toStdString();
        }
        ++checked;
    }
    // At least 30 actions must be checked, so a form whose actions are all skipped cannot pass.
    EXPECT_GE(checked, 30);
}
