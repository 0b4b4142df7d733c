// The texts of the window that looks back through the memo's backups, as it shows them.
#pragma once

#include <QString>

namespace BackupHistoryText {

// In Qt texts, "&" marks the letter that follows as the access key.
inline const QString kCommand = QStringLiteral("バックアップから復元(&B)...");
inline const QString kTitle = QStringLiteral("バックアップから復元");
inline const QString kMemo = QStringLiteral("メモ: %1");
inline const QString kColumnTime = QStringLiteral("日時");
inline const QString kColumnSize = QStringLiteral("大きさ");
inline const QString kColumnDiff = QStringLiteral("今のメモとの違い");
inline const QString kColumnFile = QStringLiteral("ファイル");
// SizeText fills %1 with the digits grouped.
inline const QString kSize = QStringLiteral("%1 バイト");
inline const QString kCounting = QStringLiteral("比べています…");
inline const QString kSame = QStringLiteral("同じ");
// kRemovedLines and kAddedLines are used alone or joined by kBoth, which puts a full-width space
// between them.
inline const QString kRemovedLines = QStringLiteral("－%1 行");  // lines only the backup has
inline const QString kAddedLines = QStringLiteral("＋%1 行");    // lines only the memo has
inline const QString kBoth = QStringLiteral("%1　%2");
// This is added to a difference cell whose counts are not the smallest difference.
inline const QString kRoughly = QStringLiteral("（概算）");
inline const QString kTooLargeCell = QStringLiteral("大きすぎて開けません");
// Reason fills %1 with why the file could not be read.
inline const QString kUnreadableCell = QStringLiteral("読めません（%1）");
inline const QString kDeclinedFile = QStringLiteral("復元用のコピー（保存しなかった内容）");
inline const QString kShowDifferences = QStringLiteral("違いを表示(&D)");
inline const QString kShowWhole = QStringLiteral("バックアップ全体を表示(&W)");
inline const QString kLegend = QStringLiteral("－ バックアップにだけある行　＋ 今のメモにだけある行");
inline const QString kRestore = QStringLiteral("復元");
inline const QString kClose = QStringLiteral("閉じる");
inline const QString kNoBackups = QStringLiteral(
    "このメモのバックアップはありません。\n"
    "バックアップは [設定] の「自動バックアップを有効にする」をオンにすると作られます。");
inline const QString kNoDifference = QStringLiteral("このバックアップは今のメモと同じ内容です。");
inline const QString kEmptyBackup = QStringLiteral("このバックアップは空です。");
inline const QString kReading = QStringLiteral("読み込んでいます…");
inline const QString kRoughNote = QStringLiteral(
    "違いが多いため、いちばん少ない違いではなく、おおよその違いを表示しています。");
// %1 is the reason and %2 the backup's path, on a line of its own.
inline const QString kCannotRead = QStringLiteral("以下のバックアップを読み込めません（%1）。\n%2");
inline const QString kGone = QStringLiteral("ファイルがありません");
inline const QString kDenied = QStringLiteral("読み取りが許可されていません");
inline const QString kNotAFile = QStringLiteral("通常のファイルではありません");
inline const QString kDamaged = QStringLiteral("壊れています");
inline const QString kErrorNumber = QStringLiteral("エラー番号 %1");
// Each side comes from Lines, for example "3～5 行目", "3 行目" or "なし".
inline const QString kHunkLines = QStringLiteral("バックアップ %1 ／ 今のメモ %2");
inline const QString kLineRange = QStringLiteral("%1～%2 行目");
inline const QString kLineAt = QStringLiteral("%1 行目");
inline const QString kNoLines = QStringLiteral("なし");

}  // namespace BackupHistoryText
