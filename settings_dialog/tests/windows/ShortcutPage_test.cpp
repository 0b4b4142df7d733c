// The start-up page: the shortcuts made and removed in a home folder of the test's own.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <cstdlib>
#include <optional>

#include "platform/tests/logic/FileTestSupport.h"
#include "platform/windows/Dialogs.h"
#include "settings_dialog/tests/windows/SettingDlgTestSupport.h"
#include "settings_dialog/windows/UserShortcutFolders.h"

using namespace settingtest;

namespace {

struct Shown {
    QString text, caption;
};

class RecordingDialogs : public Dialogs {
public:
    RecordingDialogs() { Dialogs::SetCurrent(this); }
    ~RecordingDialogs() override { Dialogs::SetCurrent(nullptr); }
    Answer Message(QWidget*, const QString& text, const QString& caption, Buttons) override {
        shown.push_back({text, caption});
        return Answer::Ok;
    }
    OpenResult OpenFile(QWidget*, const OpenRequest&) override { return {}; }
    std::vector<Shown> shown;
};

// HOME and the XDG folders of a temporary home for the test's lifetime.
class TempHome {
public:
    TempHome() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("HOME", root_.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        ::mkdir((root_ / "config").c_str(), 0700);
        ::mkdir((root_ / "Desktop").c_str(), 0755);
    }
    ~TempHome() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name, value->c_str(), 1);
            else ::unsetenv(name);
        }
    }
    std::string operator/(const std::string& name) const { return root_ / name; }
    std::string Desktop() const { return root_ / "Desktop/Quillora.desktop"; }
    std::string MenuFolder() const { return root_ / "data/applications/Quillora"; }
    std::string Menu() const { return MenuFolder() + "/Quillora.desktop"; }

private:
    static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    filetest::TempFolder root_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

struct Page {
    TempHome home;
    QWidget mainWindow;
    RecordingDialogs dialogs;
    TSettingDlg dialog{&mainWindow};
    ::Settings settings;

    Page() { dialog.ProgramShortcut = ShortcutTargetFor("/opt/Quillora/Quillora"); }
    // The items checked on the page: true for "ショートカットを作成する".
    std::pair<bool, bool> Choices() const {
        return {dialog.RadioGroup1Items[0]->isChecked(), dialog.RadioGroup2Items[0]->isChecked()};
    }
    void Choose(bool desktop, bool menu) {
        dialog.RadioGroup1Items[desktop ? 0 : 1]->setChecked(true);
        dialog.RadioGroup2Items[menu ? 0 : 1]->setChecked(true);
    }
    // Opens the dialog, goes to the page and runs act there.
    bool OnPage(const std::function<void()>& act, Close close = Close::Cancel) {
        return RunDialog(dialog, settings, TSettingDlg::TabSheet1, [&] {
            dialog.PageControl1->setCurrentIndex(TSettingDlg::TabSheet5);
            act();
        }, close);
    }
};

TEST(ShortcutPage, TheUsersFoldersAsTheDesktopNamesThem) {
    TempHome home;
    ShortcutFolders folders = UserShortcutFolders();
    EXPECT_EQ(folders.desktop, home / "Desktop");
    EXPECT_EQ(folders.applications, home / "data/applications");
    // A desktop folder of another name, as xdg-user-dirs records it.
    filetest::Spit(home / "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n");
    EXPECT_EQ(UserShortcutFolders().desktop, home / "デスクトップ");
}

TEST(ShortcutPage, CreateBothThenShowThePageAgain) {
    Page p;
    p.OnPage([&] {
        EXPECT_EQ(p.dialog.RadioGroup1->title(), "デスクトップ");
        EXPECT_EQ(p.dialog.RadioGroup2->title(), "スタートメニュー->プログラム");
        EXPECT_EQ(p.dialog.RadioGroup1Items[0]->text(), "ショートカットを作成する");
        EXPECT_EQ(p.dialog.RadioGroup1Items[1]->text(), "ショートカットを削除する");
        EXPECT_EQ(p.dialog.Button2->text(), "実行（&E)");
        EXPECT_EQ(p.Choices(), std::make_pair(false, false));
        p.Choose(true, true);
        p.dialog.Button2->click();
    });
    EXPECT_TRUE(p.dialogs.shown.empty());
    EXPECT_EQ(filetest::Slurp(p.home.Desktop()), DesktopEntryText(p.dialog.ProgramShortcut));
    EXPECT_EQ(filetest::Slurp(p.home.Menu()), DesktopEntryText(p.dialog.ProgramShortcut));
    EXPECT_EQ(filetest::ModeOf(p.home.Desktop()) & 0100, 0100u);
    // Cancel undid nothing; the page shows what is there.
    p.OnPage([&] { EXPECT_EQ(p.Choices(), std::make_pair(true, true)); });

    // Delete both; OK neither undoes nor repeats it.
    p.OnPage([&] {
        p.Choose(false, false);
        p.dialog.Button2->click();
    }, Close::Ok);
    EXPECT_TRUE(p.dialogs.shown.empty());
    EXPECT_FALSE(Exists(p.home.Desktop()));
    EXPECT_FALSE(Exists(p.home.MenuFolder()));
    p.OnPage([&] { EXPECT_EQ(p.Choices(), std::make_pair(false, false)); });
}

TEST(ShortcutPage, AnUntouchedPageShowsNoError) {
    Page p;
    p.OnPage([&] { p.dialog.Button2->click(); });  // deletes two shortcuts that are not there
    EXPECT_TRUE(p.dialogs.shown.empty());
    EXPECT_FALSE(Exists(p.home.MenuFolder()));
    // Nor when the menu folder keeps a file of someone else's.
    ::mkdir((p.home / "data").c_str(), 0755);
    ::mkdir((p.home / "data/applications").c_str(), 0755);
    ::mkdir(p.home.MenuFolder().c_str(), 0755);
    filetest::Spit(p.home.MenuFolder() + "/other.desktop", "x");
    p.OnPage([&] { p.dialog.Button2->click(); });
    EXPECT_TRUE(p.dialogs.shown.empty());
    EXPECT_TRUE(Exists(p.home.MenuFolder() + "/other.desktop"));
}

TEST(ShortcutPage, TheStateIsReadEachTimeThePageShows) {
    Page p;
    p.OnPage([&] {
        EXPECT_EQ(p.Choices(), std::make_pair(false, false));
        // Made elsewhere while the dialog is open: seen when the page shows again.
        ASSERT_EQ(CreateShortcut(p.dialog.ShortcutFoldersNow(), ShortcutPlace::StartMenu,
                                 p.dialog.ProgramShortcut),
                  ShortcutOutcome::Done);
        p.dialog.PageControl1->setCurrentIndex(TSettingDlg::TabSheet1);
        p.dialog.PageControl1->setCurrentIndex(TSettingDlg::TabSheet5);
        EXPECT_EQ(p.Choices(), std::make_pair(false, true));
    });
}

TEST(ShortcutPage, FailuresAreShown) {
    Page p;
    // The desktop folder the desktop names does not exist: nothing can be put there.
    filetest::Spit(p.home / "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Gone\"\n");
    p.OnPage([&] {
        p.Choose(true, true);
        p.dialog.Button2->click();
    });
    ASSERT_EQ(p.dialogs.shown.size(), 1u);
    EXPECT_EQ(p.dialogs.shown[0].text, "ショートカットの作成に失敗しました");
    EXPECT_EQ(p.dialogs.shown[0].caption, "エラー");
    EXPECT_TRUE(Exists(p.home.Menu()));  // the other step ran all the same

    // A desktop entry in a folder that cannot be changed cannot be deleted.
    std::string why;
    auto locked = filetest::ReadOnlyFolder::Make(
        {{"Quillora.desktop", DesktopEntryText(p.dialog.ProgramShortcut)}}, &why);
    ASSERT_TRUE(locked) << why;
    filetest::Spit(p.home / "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + locked->path() + "\"\n");
    p.dialogs.shown.clear();
    p.OnPage([&] {
        EXPECT_EQ(p.Choices(), std::make_pair(true, true));
        p.Choose(false, false);
        p.dialog.Button2->click();
    });
    ASSERT_EQ(p.dialogs.shown.size(), 1u);
    EXPECT_EQ(p.dialogs.shown[0].text, "ショートカットの削除に失敗しました");
    EXPECT_EQ(p.dialogs.shown[0].caption, "エラー");
    EXPECT_FALSE(Exists(p.home.MenuFolder()));
}

}  // namespace
