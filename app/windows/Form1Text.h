// The main window's own texts, byte for byte as the program shows them.
#pragma once

#include <QString>

namespace Form1Text {

// Also the application name set in SetUpQtForTheProgram and the title of the error boxes for
// escaped exceptions.
inline const QString kAppTitle = QStringLiteral("Quillora");
inline const QString kTitlePrefix = QStringLiteral("Quillora - ");
inline const QString kModifiedMark = QStringLiteral("（更新）");
// Paired with kRunningTwice when another instance holds the lock.
inline const QString kCaptionError = QStringLiteral("エラー");
inline const QString kCaptionWarning = QStringLiteral("警告");
inline const QString kCaptionConfirm = QStringLiteral("確認");
inline const QString kCaptionDone = QStringLiteral("完了");
// It has no placeholder and ends in a line break, unlike kCannotCreateFile, which takes the path
// as %1.
inline const QString kCannotOpen = QStringLiteral(
    "以下のファイルをオープンできません。\n別のアプリケーションで使用されていないか確認して下さい。\n");
inline const QString kCannotWrite = QStringLiteral(
    "以下のファイルに出力できません。\n別のアプリケーションで使用されていないか確認して下さい。\n");
// CannotCreate fills %1 with the settings file's path.
inline const QString kCannotCreateFile = QStringLiteral("ファイル %1 を作成できません");
inline const QString kCannotOpenDropped = QStringLiteral("ファイル %1 は開けません");
inline const QString kFileMissing = QStringLiteral("ファイルが存在しません。");
inline const QString kExistsOpen = QStringLiteral("は存在します。\n開きますか？");
inline const QString kChangeMemoTitle = QStringLiteral("メモを替える");
// Description and pattern alternate, separated by "|".
inline const QString kOpenFilter =
    QStringLiteral("テキストファイル (*.txt)|*.txt|全てのファイル (*.*)|*.*");
// %1 is the size limit in megabytes.
inline const QString kTooLarge = QStringLiteral(
    "以下のファイルは大きすぎるため開けません。\n開けるのは %1 MB までです。\n");
// %1 is the refused text's size in bytes and %2 the memo's limit in megabytes.
inline const QString kTextRefused = QStringLiteral(
    "%1 バイトの文字列を取り込むとメモが %2 MB を超えるため、取り込みませんでした。\n"
    "メモは変更されていません。");
inline const QString kRunningTwice = QStringLiteral("二重起動は許可されていません");
inline const QString kRecoveryQuestion =
    QStringLiteral("前回終了時に保存されなかった内容があります。\n復元しますか？");

inline const QString kRecoveryAside = QStringLiteral(
    "読み込めない復元用のコピーがあったため、以下の場所に移しました。\n");
// Its single placeholder is shown in parentheses when NoteOutcome reports that copies stopped
// being written.
inline const QString kRecoveryFailing = QStringLiteral("復元用のコピーを保存できません（%1）");
inline const QString kRecoveryWorksAgain =
    QStringLiteral("復元用のコピーを再び保存できるようになりました");

// %1 names the file. "Yes" keeps the edits and saves the other program's version to another file;
// "No" loads that version, and undo brings the edits back.
inline const QString kOutsideChanged = QStringLiteral(
    "以下のファイルが他のプログラムによって変更されました。\n%1\n\n"
    "こちらで編集した内容を残しますか？\n"
    "「はい」: 編集した内容を残します。他のプログラムによる内容は別のファイルに保存します。\n"
    "「いいえ」: 他のプログラムによる内容を読み込みます。編集した内容は「元に戻す」で戻せます。");
inline const QString kOutsideKept =
    QStringLiteral("他のプログラムによる内容を以下のファイルに保存しました。\n%1");
// %1 fills the line after the explanation that the memo was not written.
inline const QString kOutsideKeepFailed = QStringLiteral(
    "他のプログラムによる内容を別のファイルに保存できないため、メモを書き込みませんでした。\n%1");
inline const QString kOutsideReloaded = QStringLiteral("他のプログラムによる変更を読み込みました");
inline const QString kOutsideReloadFailed =
    QStringLiteral("他のプログラムによる変更を読み込めません");

}  // namespace Form1Text
