/*
 * Checks the launch-error lookup from both ends. Each listed shell code must give a row that
 * carries that code and its exact message, and any other code, including negative and large ones,
 * must give nullptr. Each ShellOpenResult must convert to the code whose message the user sees,
 * and Opened must convert to a code that shows nothing.
 */
#include "shell/logic/ShellLaunchErrors.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShellLaunchErrorsTest, EveryListedCodeHasItsMessage) {
    const struct {
        int code;
        const char* message;
    } rows[] = {
        {0, "メモリまたはリソースが不足しています。"},
        {2, "ファイルが見つかりませんでした。"},
        {3, "指定したパスが見つかりませんでした。"},
        {5, "OSに指定したファイルへのアクセスを拒否されました。"},
        {8, "操作を完了するのに十分なメモリがありません。"},
        {11, "Win32用のexeでないか、\nexeイメージでエラーが発生しました。"},
        {26, "共有違反が発生しました。"},
        {27, "ファイルに関連付けられた物が不完全または無効です。"},
        {28, "要求がタイムアウトしたので、\nDDEトランザクションを完了できませんでした。"},
        {29, "DDEトランザクションが失敗しました。"},
        {30, "他のDDEトランザクションが処理中なため、\nDDEトランザクションを完了できませんでした。"},
        {31, "指定されたファイル拡張子に関連付けられた\nアプリケーションがありません。"},
        {32, "指定されたダイナミックリンクライブラリ(DLL)が見つかりませんでした。"},
    };
    for (const auto& row : rows) {
        const ShellLaunchError* error = ShellLaunchErrorFor(row.code);
        // ASSERT rather than EXPECT, because the next lines dereference error and would crash on
        // nullptr.
        ASSERT_NE(error, nullptr) << row.code;
        EXPECT_EQ(error->code, row.code);
        EXPECT_EQ(error->message, row.message) << row.code;
    }
}

TEST(ShellLaunchErrorsTest, SuccessAndUnlistedCodesShowNothing) {
    for (int code : {1, 4, 6, 7, 9, 10, 12, 13, 20, 25, 33, 42, 1000, -1})
        EXPECT_EQ(ShellLaunchErrorFor(code), nullptr) << code;
}

TEST(ShellLaunchErrorsTest, OpenerOutcomesStandForTheShellsCodes) {
    const struct {
        ShellOpenResult result;
        int code;
    } rows[] = {
        {ShellOpenResult::Opened, 33},       {ShellOpenResult::FileNotFound, 2},
        {ShellOpenResult::PathNotFound, 3},  {ShellOpenResult::AccessDenied, 5},
        {ShellOpenResult::NoHandler, 31},
    };
    for (const auto& row : rows) EXPECT_EQ(ShellLaunchCode(row.result), row.code);
    // Ties both lookups together: a successful open must convert to a code without a message, so
    // success never raises an error box.
    EXPECT_EQ(ShellLaunchErrorFor(ShellLaunchCode(ShellOpenResult::Opened)), nullptr);
}
