// The main menu and the context menu: captions, shortcuts, order, hidden items.
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "app/tests/windows/FormTestSupport.h"

using namespace formtest;

namespace {

// One line per item: caption, shortcut after a tab, "-" for a separator, "(hidden)"
// after invisible items; a submenu's items follow it indented.
void Describe(const QMenu* menu, const QString& indent, QStringList& out) {
    // Separators print as "-", and the hidden mark is added after any shortcut.
    for (QAction* a : menu->actions()) {
        QString line = indent + (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (!a->shortcut().isEmpty()) line += "\t" + a->shortcut().toString();
        if (!a->isVisible()) line += " (hidden)";
        // A submenu entry shows only its title, replacing any shortcut or hidden mark built above.
        if (a->menu()) line = indent + a->menu()->title();
        out << line;
        // The recent-files submenu is listed but not expanded, so the listing does not depend on
        // history entries.
        if (a->menu() && !a->text().startsWith(QStringLiteral("最近"))) Describe(a->menu(), indent + "  ", out);
    }
}

// The whole menu bar is compared, order and separators included, so adding, moving or renaming any
// item fails this test.
TEST(Form1Menus, MainMenuAsListed) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    QStringList got;
    // Top-level captions are unindented and their items sit two spaces in.
    for (QAction* top : form->menuBar()->actions()) {
        got << top->text();
        Describe(top->menu(), "  ", got);
    }
    // Hidden items keep their place in the list, marked as hidden.
    const QStringList expected = {
        "ファイル(&F)", "  メモを替える(&M)\tCtrl+M", "  最近使用したファイル(&F)",
        "  バックアップから復元(&B)...", "  -",
        "  印刷(&P)\tCtrl+P", "  印刷プレビュー(&V)\tCtrl+Shift+P", "  プリンタ設定(&T)", "  -",
        "  終了(&X)",
        "編集(&E)", "  元に戻す(&U)\tCtrl+Z", "  やり直す(&R)\tCtrl+Y", "  -", "  検索(&F)\tCtrl+F",
        "  置換(&R)\tCtrl+R", "  -", "  切り取り(&T)\tCtrl+X", "  コピー(&C)\tCtrl+C",
        "  貼り付け(&P)\tCtrl+V", "  削除(&D)\tCtrl+Del", "  全て選択(&A)\tCtrl+A", "  -",
        "  日付を挿入(&D)\tAlt+;", "  時刻を挿入(&T)\tAlt+:", "  - (hidden)", "  再変換 (hidden)",
        "変換(&C)", "  小文字→大文字(&U)", "  大文字→小文字(&L)", "  半角→全角(&Z)",
        "  全角→半角(&N)", "  カタカナ→ひらがな(&H)", "  ひらがな→カタカナ(&K)",
        "ツール(&T)", "  簡易メール送信(&S)\tF5", "  アドレス帳(&A)\tF6", "  -",
        "  Web検索(&W)\tF7", "  Web検索設定(&F)\tCtrl+F7", "  -", "  選択範囲をパスとして開く(&O)",
        "設定(&O)", "  背景色(&B) (hidden)", "  フォント(&F) (hidden)", "  - (hidden)",
        "  現在のウィンドウ幅で折り返す(&W)", "  -", "  設定(&S)\tF4",
        "ヘルプ(&H)", "  ヘルプ(&H)\tF1", "  -", "  バージョン情報(&A)"};
    EXPECT_EQ(got, expected);
}

// The context menu starts with no indent; only its conversion submenu's items are indented.
TEST(Form1Menus, ContextMenuAsListed) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    QStringList got;
    Describe(form->PopupMenu1, "", got);
    const QStringList expected = {
        "元に戻す(&U)\tCtrl+Z", "やり直す(&R)\tCtrl+Y", "-", "検索(&F)\tCtrl+F", "置換(&R)\tCtrl+R",
        "-", "切り取り(&T)\tCtrl+X", "コピー(&C)\tCtrl+C", "貼り付け(&P)\tCtrl+V", "削除(&D)\tCtrl+Del",
        "全て選択(&A)\tCtrl+A", "-", "日付を挿入(&D)\tAlt+;", "時刻を挿入(&T)\tAlt+:", "-",
        "変換(&C)", "  小文字→大文字(&U)", "  大文字→小文字(&L)", "  半角→全角(&Z)",
        "  全角→半角(&N)", "  カタカナ→ひらがな(&H)", "  ひらがな→カタカナ(&K)", "-",
        "簡易メール送信(&S)\tF5", "アドレス帳(&A)\tF6", "Web検索(&W)\tF7", "Web検索設定(&F)\tCtrl+F7",
        "選択範囲をパスとして開く(&O)", "-", "メモを替える(&M)\tCtrl+M", "最近使用したファイル(&H)",
        "バックアップから復元(&B)..."};
    EXPECT_EQ(got, expected);
}

// After one switch the history holds the new file, then the previous memo; the slots past those
// two stay hidden in both the main menu and the context menu.
TEST(Form1Menus, HistoryItemsShowOnlyUsedEntries) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = Start(folder);
    dialogs.ChooseFile(folder / "second.txt", 0);
    form->ChangeMemo->trigger();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(form->menu_FileHistory[i]->isVisible(), i < 2) << i;
        EXPECT_EQ(form->popup_FileHistory[i]->isVisible(), i < 2) << i;
    }
    EXPECT_EQ(form->menu_FileHistory[0]->text(), "1 " + QString::fromStdString(folder / "second.txt"));
    EXPECT_EQ(form->menu_FileHistory[1]->text(), "2 " + QString::fromStdString(folder.Memo()));
}

}  // namespace
