/*
 * Maps each result code to the message shown for it, and turns the desktop opener's results into
 * those codes. A result from either source finds its message by a linear search of the
 * thirteen-row table.
 */
#include "shell/logic/ShellLaunchErrors.h"

const std::array<ShellLaunchError, 13> ShellLaunchErrors = {{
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
}};

// Returns nullptr for 33, which ShellLaunchCode gives for success, and for any other code not in
// the table.
const ShellLaunchError* ShellLaunchErrorFor(int code) {
    for (const ShellLaunchError& row : ShellLaunchErrors)
        if (row.code == code) return &row;
    return nullptr;
}

int ShellLaunchCode(ShellOpenResult result) {
    switch (result) {
        case ShellOpenResult::Opened: return 33;
        case ShellOpenResult::FileNotFound: return 2;
        case ShellOpenResult::PathNotFound: return 3;
        case ShellOpenResult::AccessDenied: return 5;
        case ShellOpenResult::NoHandler: return 31;
    }
    return 33;
}
