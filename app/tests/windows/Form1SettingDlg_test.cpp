// The settings dialog from the main window: F4 and Ctrl+F7, applying on OK, and a settings
// file that comes through a dialog closed with OK unchanged.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <cmath>

#include "app/tests/windows/FormTestSupport.h"
#include "settings_dialog/windows/Unit2.h"

using namespace formtest;

namespace {

// Triggers the command; act runs while the dialog shows, then OK or cancel closes it.
void WithDialog(TForm1& form, QAction* command, const std::function<void(TSettingDlg&)>& act,
                bool ok) {
    // The dialog already exists before the command runs. The timers are queued first so that they
    // fire while the dialog shows; ran being true after the trigger returns shows the first timer
    // fired before the command came back.
    TSettingDlg& dialog = *form.SettingDlg;
    bool ran = false;
    QTimer::singleShot(0, &dialog, [&] {
        ran = true;
        if (act) act(dialog);
        (ok ? dialog.OKBtn : dialog.CancelBtn)->click();
    });
    // If the dialog is still up after five seconds it is rejected, which the form treats like
    // Cancel.
    QTimer::singleShot(5000, &dialog, [&] {
        if (dialog.isVisible()) dialog.reject();  // never hang
    });
    command->trigger();
    EXPECT_TRUE(ran);
}

int Opacity(const TForm1& form) { return static_cast<int>(std::lround(form.windowOpacity() * 255)); }

TEST(Form1SettingDlg, TheCommandsOpenTheirPages) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    ASSERT_NE(form->SettingDlg, nullptr);
    EXPECT_TRUE(form->Setting->isEnabled());
    EXPECT_TRUE(form->WebSearchSet->isEnabled());
    EXPECT_EQ(form->Setting->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(form->WebSearchSet->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
    // The dialog is a child of the main window.
    EXPECT_EQ(form->SettingDlg->parentWidget(), form.get());

    int page = -1;
    auto seePage = [&](TSettingDlg& d) { page = d.PageControl1->currentIndex(); };
    // Cancel is enough here, because the page is read while the dialog still shows.
    WithDialog(*form, form->WebSearchSet, seePage, false);
    EXPECT_EQ(page, TSettingDlg::TabSheet6);
    WithDialog(*form, form->Setting, seePage, false);
    EXPECT_EQ(page, TSettingDlg::TabSheet1);
    // OK copies the chosen list entry into the form's settings at once, without a restart.
    WithDialog(*form, form->WebSearchSet, [&](TSettingDlg& d) { d.ComboBox2->setCurrentIndex(8); }, true);
    EXPECT_EQ(form->Settings.SelSearchList, 8);
}

TEST(Form1SettingDlg, OkAppliesAtOnceCancelDoesNot) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    // The right edge is read from the Scintilla control itself, so the checks see what is drawn
    // and not only the stored setting.
    auto edgeMode = [&] { return form->SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETEDGEMODE); };
    ASSERT_EQ(edgeMode(), QsciScintillaBase::EDGE_LINE);
    auto noEdge = [](TSettingDlg& d) { d.CheckBox4->setChecked(false); };
    // Cancel leaves both the control and Settings.ShowRightEdge as they were.
    WithDialog(*form, form->Setting, noEdge, false);
    EXPECT_EQ(edgeMode(), QsciScintillaBase::EDGE_LINE);
    EXPECT_TRUE(form->Settings.ShowRightEdge);
    WithDialog(*form, form->Setting, noEdge, true);
    EXPECT_EQ(edgeMode(), QsciScintillaBase::EDGE_NONE);
    EXPECT_FALSE(form->Settings.ShowRightEdge);
}

TEST(Form1SettingDlg, OpacityFollowsTheSliderAndCancelRestoresIt) {
    ProgramFolder folder;
    filetest::Spit(folder.Ini(), "[Quillora]\r\nAlphaBlend=200\r\n");
    FakeDialogs dialogs;
    auto form = Start(folder);
    ASSERT_EQ(Opacity(*form), 200);
    WithDialog(*form, form->Setting, [&](TSettingDlg& d) {
        // The slider takes effect while the dialog is still open, before OK or Cancel.
        d.ScrollBar1->setValue(30);
        EXPECT_EQ(Opacity(*form), 30);
    }, false);
    // Cancel puts back the opacity from before the dialog opened, 200 from the file.
    EXPECT_EQ(Opacity(*form), 200);
    WithDialog(*form, form->Setting, [&](TSettingDlg& d) {
        d.ScrollBar1->setValue(255);
        EXPECT_EQ(Opacity(*form), 255);  // fully opaque while the dialog shows
    }, true);
    // OK both keeps the live value and stores it in AlphaBlend.
    EXPECT_EQ(form->Settings.AlphaBlend, 255);
    EXPECT_EQ(Opacity(*form), 255);
}

// Every key the program writes, off its default and as the program writes it; colours and
// list indexes that no entry of the dialog shows, and a protected password this user
// cannot open.
const std::pair<const char*, const char*> kOffDefaultFile[] = {
    {"WindowHeight", "500"},
    {"WindowWidth", "700"},
    {"BackColor", "-2147483623"},  // system colour 25, which no list names
    {"StartCursor", "0"},
    {"Font_Charset", "1"},
    {"Font_Height", "-17"},
    {"Font_Name", "IPAGothic"},
    {"Font_Pitch", "2"},
    {"Font_Size", "13"},
    {"Font_Color", "1193046"},  // 0x123456
    {"LineFontColor", "536870911"},  // "none", which the text chooser does not offer
    {"LineBackColor", "11259375"},
    {"URIFontColor", "0"},
    {"URIBackColor", "16777215"},
    {"URIVisitedFontColor", "-2147483618"},
    {"URIVisitedBackColor", "66051"},
    {"RightEdgeColor", "16702650"},
    {"LineFontBold", "1"},
    {"LineFontItalic", "0"},
    {"LineFontUnderLine", "1"},
    {"URIFontBold", "1"},
    {"URIFontItalic", "1"},
    {"URIFontUnderLine", "0"},
    {"URIVisitedFontBold", "1"},
    {"URIVisitedFontItalic", "1"},
    {"URIVisitedFontUnderline", "0"},
    {"Version", "1.17"},
    {"AutoBackUp", "1"},
    {"Interval", "5000"},  // beyond what the field shows
    {"Extension", "1"},
    {"BackupType", "1"},
    {"BackupGeneration", "99"},
    {"GutterVisible", "0"},
    {"GutterWidth", "512"},
    {"ShowLineNumbers", "1"},
    {"ShowRightEdge", "0"},
    {"RightEdge", "4096"},
    {"AutoIndent", "0"},
    {"ColumnSelect", "1"},
    {"TabWidth", "1024"},
    {"UndoBuffer", "40000"},
    {"ThisSideView", "1"},
    {"CursorLineColor", "12639424"},
    {"AlphaBlend", "128"},
    {"ExtraLineSpacing", "255"},
    {"MailName", "\x8e\x52\x93\x63 \x91\xbe\x98\x59"},  // Shift_JIS
    {"MailAddr", "taro@example.jp"},
    {"Host", "smtp.example.jp"},
    {"SMTPPort", "42511"},  // a port above 32767
    {"CountMultiByte", "0"},
    {"KanaConvType", "-1"},
    {"POPPort", "0"},  // no port at all: kept, not made 1
    {"POPbeforeSMTP", "1"},
    {"POPHost", "pop.example.jp"},
    {"POPUsername", "taro"},
    {"POPPassword", "qprot1:c2VhbGVkIGJ5IGFub3RoZXIga2V5IG9yIGFub3RoZXIgdXNlcg=="},
    {"APOP", "1"},
    {"FileHistory1", nullptr},  // the memo itself, which start-up puts first
    {"FileHistory2", "/home/taro/b.txt"},
    {"FileHistory3", ""},
    {"FileHistory4", ""},
    {"FileHistory5", ""},
    {"WordWrap", "0"},
    {"SelSearchList", "-1"},
    {"SMTPSecurity", "2"},
    {"SMTPAuth", "1"},
    {"SMTPUsername", "\x8e\x52\x93\x63@example.jp"},
    {"SMTPPassword", "qprot1:c2VhbGVkIGJ5IGFub3RoZXIga2V5IG9yIGFub3RoZXIgdXNlcg=="},
    {"POPSecurity", "-1"},  // no entry of its list
};

TEST(Form1SettingDlg, OkWithoutAChangeLeavesTheFileAsItWas) {
    ProgramFolder folder;
    // The expected file begins with the two keys that name the memo, then each off-default key in
    // the program's order, with FileHistory1 filled with the memo's own path.
    std::string file = "[Quillora]\r\nOutFileName=output.txt\r\nOutFilePath=" + folder.Dir() + "\r\n";
    for (const auto& [key, value] : kOffDefaultFile)
        file += std::string(key) + "=" + (value ? value : folder.Memo()) + "\r\n";
    // The closing blank line is part of the compared bytes as well.
    file += "\r\n";
    filetest::Spit(folder.Ini(), file);
    {
        FakeDialogs dialogs;
        auto form = Start(folder);
        // Both commands run, and all six pages are shown before OK, so a value altered merely by
        // showing a page would show up in the comparison.
        for (QAction* command : {form->Setting, form->WebSearchSet})
            WithDialog(*form, command, [](TSettingDlg& d) {
                for (int page = 0; page < 6; ++page) d.PageControl1->setCurrentIndex(page);
            }, true);
        ASSERT_TRUE(CloseForm(*form));
        EXPECT_TRUE(dialogs.messages.empty());
    }
    EXPECT_EQ(filetest::Slurp(folder.Ini()), file);
}

TEST(Form1SettingDlg, AReadablePasswordComesBackTheSame) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    {
        auto form = Start(folder);
        // LabeledEdit8 and LabeledEdit11 carry the values that are read back below as POPPassword
        // and SMTPPassword.
        WithDialog(*form, form->Setting, [](TSettingDlg& d) {
            d.LabeledEdit8->setText(QStringLiteral("秘密 pass"));
            d.LabeledEdit11->setText(QStringLiteral("内緒 smtp"));
        }, true);
        ASSERT_TRUE(CloseForm(*form));
    }
    // The Shift_JIS form of each kanji part must be absent from the file, so neither password is
    // stored as typed.
    const std::string stored = filetest::Slurp(folder.Ini());
    EXPECT_EQ(stored.find(Sjis("秘密")), std::string::npos);  // never in clear
    EXPECT_EQ(stored.find(Sjis("内緒")), std::string::npos);
    // A second start reads both values back in Shift_JIS, the same as typed.
    auto form = Start(folder);
    EXPECT_EQ(form->Settings.POPPassword, Sjis("秘密 pass"));
    EXPECT_EQ(form->Settings.SMTPPassword, Sjis("内緒 smtp"));
    // WithDialog skips an empty action, so this is OK pressed on the dialog as it opened, which
    // must leave both passwords unchanged.
    WithDialog(*form, form->Setting, {}, true);
    EXPECT_EQ(form->Settings.POPPassword, Sjis("秘密 pass"));
    EXPECT_EQ(form->Settings.SMTPPassword, Sjis("内緒 smtp"));
}

}  // namespace
