// The program's desktop entries on the desktop and in the applications menu.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/tests/logic/FileTestSupport.h"
#include "settings_dialog/logic/Shortcuts.h"

namespace {

using filetest::Slurp;
using filetest::TempFolder;

// Absolute UTF-8 paths, so an entry can be made for this target.
const ShortcutTarget kTarget{"/opt/Quillora/Quillora", "/opt/Quillora/Quillora.svg"};

// A fresh home in a temporary folder: only the desktop folder is made, so the applications folder
// and its parents are missing, as on a new account.
struct Home {
    TempFolder root;
    ShortcutFolders folders;
    Home() {
        folders = {root / "Desktop", root / ".local/share/applications"};
        ::mkdir(folders.desktop.c_str(), 0755);
    }
    // The paths the header lays out, written out here independently of ShortcutFilePath.
    std::string Desktop() const { return folders.desktop + "/Quillora.desktop"; }
    std::string MenuFolder() const { return folders.applications + "/Quillora"; }
    std::string Menu() const { return MenuFolder() + "/Quillora.desktop"; }
};

// lstat reports a symbolic link itself, so a link whose target is gone still counts as there.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// desktop-file-validate's verdict: its exit code and what it printed.
std::pair<int, std::string> Validate(const std::string& path) {
    TempFolder out;
    // The paths go in as the positional parameters of sh -c, so spaces, quotes and dollar signs in
    // them reach the command unchanged; the report is written inside its own temporary folder.
    int rc = filetest::RunCommand({"sh", "-c", "desktop-file-validate \"$1\" >\"$2\" 2>&1", "sh",
                                   path, out / "report"});
    return {rc, Slurp(out / "report")};
}

// Starts with neither entry present and ends with both, the menu one creating the missing
// applications folder on the way.
TEST(Shortcuts, CreateBothWritesValidEntries) {
    Home home;
    EXPECT_FALSE(ShortcutExists(home.folders, ShortcutPlace::Desktop));
    EXPECT_FALSE(ShortcutExists(home.folders, ShortcutPlace::StartMenu));
    // A new account may have no applications folder yet.
    ASSERT_FALSE(Exists(home.folders.applications));

    EXPECT_EQ(CreateShortcut(home.folders, ShortcutPlace::Desktop, kTarget), ShortcutOutcome::Done);
    EXPECT_EQ(CreateShortcut(home.folders, ShortcutPlace::StartMenu, kTarget), ShortcutOutcome::Done);
    EXPECT_TRUE(ShortcutExists(home.folders, ShortcutPlace::Desktop));
    EXPECT_TRUE(ShortcutExists(home.folders, ShortcutPlace::StartMenu));

    // The exact bytes expected: Exec holds the quoted program path, Icon the plain one.
    const std::string expected =
        "[Desktop Entry]\nType=Application\nName=Quillora\n"
        "Exec=\"/opt/Quillora/Quillora\"\nIcon=/opt/Quillora/Quillora.svg\n";
    EXPECT_EQ(Slurp(home.Desktop()), expected);
    EXPECT_EQ(Slurp(home.Menu()), expected);
    // The desktop trusts a launcher on it only when it is executable.
    EXPECT_EQ(filetest::ModeOf(home.Desktop()) & 0100, 0100u);
    // The menu entry gets no execute bit for anyone.
    EXPECT_EQ(filetest::ModeOf(home.Menu()) & 0111, 0u);
    for (const std::string& file : {home.Desktop(), home.Menu()}) {
        auto [rc, report] = Validate(file);
        EXPECT_EQ(rc, 0) << report;
        // An empty report means no warnings either, not just a zero exit code.
        EXPECT_EQ(report, "") << file;
    }
}

// A second Create overwrites a changed desktop entry and remakes a menu entry whose folder still
// exists.
TEST(Shortcuts, CreatingAgainRewritesBothEntries) {
    Home home;
    ASSERT_EQ(CreateShortcut(home.folders, ShortcutPlace::Desktop, kTarget), ShortcutOutcome::Done);
    ASSERT_EQ(CreateShortcut(home.folders, ShortcutPlace::StartMenu, kTarget), ShortcutOutcome::Done);
    filetest::Spit(home.Desktop(), "stale");
    // The entry inside the menu folder was deleted by hand: asking for it again makes it
    // again, in the folder that is there.
    ASSERT_EQ(::unlink(home.Menu().c_str()), 0);
    const ShortcutTarget moved{"/usr/local/bin/Quillora", "/usr/local/bin/Quillora.svg"};
    EXPECT_EQ(CreateShortcut(home.folders, ShortcutPlace::Desktop, moved), ShortcutOutcome::Done);
    EXPECT_EQ(CreateShortcut(home.folders, ShortcutPlace::StartMenu, moved), ShortcutOutcome::Done);
    // Compared against DesktopEntryText rather than a literal, so the check follows the moved
    // target.
    EXPECT_EQ(Slurp(home.Desktop()), DesktopEntryText(moved));
    EXPECT_EQ(Slurp(home.Menu()), DesktopEntryText(moved));
}

// Only what Create made goes: the desktop and applications folders themselves stay.
TEST(Shortcuts, DeleteRemovesTheEntriesAndTheMenuFolder) {
    Home home;
    ASSERT_EQ(CreateShortcut(home.folders, ShortcutPlace::Desktop, kTarget), ShortcutOutcome::Done);
    ASSERT_EQ(CreateShortcut(home.folders, ShortcutPlace::StartMenu, kTarget), ShortcutOutcome::Done);
    EXPECT_EQ(DeleteShortcut(home.folders, ShortcutPlace::Desktop), ShortcutOutcome::Done);
    EXPECT_EQ(DeleteShortcut(home.folders, ShortcutPlace::StartMenu), ShortcutOutcome::Done);
    EXPECT_FALSE(Exists(home.Desktop()));
    EXPECT_FALSE(Exists(home.MenuFolder()));
    EXPECT_TRUE(Exists(home.folders.desktop));
    EXPECT_TRUE(Exists(home.folders.applications));
}

// Deleting a missing desktop entry is Done and leaves the desktop's other files alone.
TEST(Shortcuts, DeletingWhatIsNotThere) {
    Home home;
    filetest::Spit(home.folders.desktop + "/other.desktop", "x");
    EXPECT_EQ(DeleteShortcut(home.folders, ShortcutPlace::Desktop), ShortcutOutcome::Done);
    EXPECT_EQ(filetest::Listing(home.folders.desktop), std::set<std::string>{"other.desktop"});
    // No folder to remove: what an untouched page asks for when there is no shortcut.
    EXPECT_EQ(DeleteShortcut(home.folders, ShortcutPlace::StartMenu), ShortcutOutcome::FolderNotRemoved);
}

// The entry is removed but a folder holding anything else is kept, and that is reported as
// FolderNotRemoved, not Done.
TEST(Shortcuts, AMenuFolderWithOtherFilesStays) {
    Home home;
    ASSERT_EQ(CreateShortcut(home.folders, ShortcutPlace::StartMenu, kTarget), ShortcutOutcome::Done);
    filetest::Spit(home.MenuFolder() + "/readme.txt", "mine");
    EXPECT_EQ(DeleteShortcut(home.folders, ShortcutPlace::StartMenu), ShortcutOutcome::FolderNotRemoved);
    EXPECT_FALSE(Exists(home.Menu()));
    EXPECT_EQ(Slurp(home.MenuFolder() + "/readme.txt"), "mine");
}

TEST(Shortcuts, AFileThatCannotBeDeleted) {
    TempFolder root;
    std::string why;
    // A desktop folder that cannot be changed.
    const std::string entry = DesktopEntryText(kTarget);
    // Make builds a folder holding these files that cannot be changed, or returns nothing with the
    // reason in why.
    auto locked = filetest::ReadOnlyFolder::Make({{"Quillora.desktop", entry}}, &why);
    ASSERT_TRUE(locked) << why;
    ShortcutFolders folders{locked->path(), root.path()};
    // The entry stays byte for byte; the applications folder, a plain temporary one, plays no part
    // in a desktop delete.
    EXPECT_EQ(DeleteShortcut(folders, ShortcutPlace::Desktop), ShortcutOutcome::LinkNotDeleted);
    EXPECT_EQ(Slurp(*locked / "Quillora.desktop"), entry);
}

TEST(Shortcuts, PlacesThatCannotBeWritten) {
    TempFolder root;
    // No desktop folder: nothing is made up in its place, and the failure is told.
    ShortcutFolders folders{root / "NoDesktop", root / "applications"};
    EXPECT_EQ(CreateShortcut(folders, ShortcutPlace::Desktop, kTarget), ShortcutOutcome::LinkNotSaved);
    // The desktop folder is not created for the entry.
    EXPECT_FALSE(Exists(root / "NoDesktop"));

    std::string why;
    auto locked = filetest::ReadOnlyFolder::Make({}, &why);
    ASSERT_TRUE(locked) << why;
    ShortcutFolders readOnly{locked->path(), *locked / "applications"};
    // In an unwritable folder the missing applications folder cannot be made, which the menu
    // reports before any entry is written.
    EXPECT_EQ(CreateShortcut(readOnly, ShortcutPlace::StartMenu, kTarget),
              ShortcutOutcome::FolderNotCreated);
    EXPECT_EQ(CreateShortcut(readOnly, ShortcutPlace::Desktop, kTarget), ShortcutOutcome::LinkNotSaved);
    // Neither call left anything behind.
    EXPECT_TRUE(filetest::Listing(locked->path()).empty());
}

TEST(Shortcuts, AProgramNoEntryCanName) {
    Home home;
    const ShortcutTarget relative{"Quillora", "Quillora.svg"};
    // 0xE9 followed by a plain letter is not valid UTF-8, the case the header rules out besides a
    // relative path.
    const ShortcutTarget latin1{"/opt/Qu\xe9llora/Quillora", "/opt/Qu\xe9llora/Quillora.svg"};
    for (const ShortcutTarget& target : {relative, latin1}) {
        EXPECT_EQ(DesktopEntryText(target), "");
        EXPECT_EQ(CreateShortcut(home.folders, ShortcutPlace::Desktop, target),
                  ShortcutOutcome::NoLinkObject);
        EXPECT_EQ(CreateShortcut(home.folders, ShortcutPlace::StartMenu, target),
                  ShortcutOutcome::NoLinkObject);
    }
    EXPECT_FALSE(Exists(home.Desktop()));
    // Neither place got a file, and the menu folder was not made ahead of the failure.
    EXPECT_FALSE(Exists(home.MenuFolder()));
}

TEST(Shortcuts, ExecQuotesThePath) {
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/Quillora/Quillora", R"("/opt/Quillora/Quillora")"},
        {"/home/taro/my apps/Quillora", R"("/home/taro/my apps/Quillora")"},
        // Quoting escapes " ` $ \ with a backslash, and the entry's string escapes double
        // every backslash again; % is doubled so it starts no field code.
        {"/a\"b/Q", R"("/a\\"b/Q")"},
        {"/a`b$c/Q", R"("/a\\`b\\$c/Q")"},
        {"/a\\b/Q", R"("/a\\\\b/Q")"},
        {"/100%/Q", R"("/100%%/Q")"},
        {"/メモ/Quillora", R"("/メモ/Quillora")"},
    };
    for (const auto& [path, exec] : cases) EXPECT_EQ(ExecValue(path), exec) << path;
}

// Each path goes through ShortcutTargetFor and DesktopEntryText into the same file, overwritten
// each round; only the exit code is checked, so warnings are allowed here.
TEST(Shortcuts, AwkwardPathsStillGiveValidEntries) {
    TempFolder root;
    for (const char* program : {"/home/taro/my apps/Quillora", "/a\"b`c$d\\e/100%/Quillora",
                                "/ホーム/メモ帳 (新)/Quillora"}) {
        const std::string file = root / "Quillora.desktop";
        filetest::Spit(file, DesktopEntryText(ShortcutTargetFor(program)));
        auto [rc, report] = Validate(file);
        EXPECT_EQ(rc, 0) << program << "\n" << report;
    }
}

TEST(Shortcuts, TheIconLiesNextToTheProgram) {
    // Keeps the program path as given and puts the icon in that same folder.
    ShortcutTarget t = ShortcutTargetFor("/opt/Quillora/bin/Quillora");
    EXPECT_EQ(t.program, "/opt/Quillora/bin/Quillora");
    EXPECT_EQ(t.icon, "/opt/Quillora/bin/Quillora.svg");
    // The build puts the program's icon there under this name.
    EXPECT_TRUE(std::filesystem::exists(std::string(QUILLORA_SOURCE_DIR) + "/shell/windows/icons/" +
                                        std::string(kShortcutIconFileName)));
}

}  // namespace
