// The mail windows' own texts, byte for byte as the program shows them.
#pragma once

#include <QString>

namespace MailText {

inline const QString kCaptionError = QStringLiteral("エラー");
inline const QString kCaptionWarning = QStringLiteral("警告");
inline const QString kCaptionConfirm = QStringLiteral("確認");
inline const QString kCaptionDone = QStringLiteral("完了");

// address book
inline const QString kAddrBookTitle = QStringLiteral("アドレス帳");
inline const QString kAddTitle = QStringLiteral("アドレス追加");
inline const QString kEditTitle = QStringLiteral("アドレス編集");
inline const QString kSelectAddress = QStringLiteral("アドレスを選択して下さい");
inline const QString kDeleteQuestion = QStringLiteral("を削除します。\nよろしいですか？");
inline const QString kCannotOpenFile = QStringLiteral("ファイル %1 は開けません");
inline const QString kCannotCreateFile = QStringLiteral("ファイル %1 を作成できません");
inline const QString kListIndex = QStringLiteral("リストのインデックスが範囲を超えています (%1)");

// sending
inline const QString kSendTitle = QStringLiteral("簡易メール送信");
inline const QString kNoMailAddr = QStringLiteral("メールアドレスが設定されていません");
inline const QString kNoHost = QStringLiteral("SMTPサーバが設定されていません");
inline const QString kNoRecipient =
    QStringLiteral("送信先アドレスが登録されていません。\nアドレス帳で編集して下さい。");
inline const QString kPopFailed =
    QStringLiteral("POP before SMTPに失敗しました。\n設定を確認して下さい。\n処理を中断します。");
inline const QString kSendFailed = QStringLiteral("メール送信に失敗しました。\n処理を中断します。");
inline const QString kSent = QStringLiteral("メールを送信しました");

// the progress of a send
inline const QString kPopConnecting = QStringLiteral("POP3サーバ %1 に接続しています");
inline const QString kPopGreeting = QStringLiteral("POP3サーバの応答を待っています");
inline const QString kPopLogin = QStringLiteral("POP3サーバにログインしています");
inline const QString kSmtpConnecting = QStringLiteral("SMTPサーバ %1 に接続しています");
inline const QString kSmtpGreeting = QStringLiteral("SMTPサーバの応答を待っています");
inline const QString kSmtpHello = QStringLiteral("SMTPサーバと送信の準備をしています");
inline const QString kSmtpFrom = QStringLiteral("送信者を伝えています");
inline const QString kSmtpTo = QStringLiteral("送信先を伝えています");
inline const QString kSmtpData = QStringLiteral("本文の送信を始めています");
inline const QString kSmtpText = QStringLiteral("本文を送信しています");
inline const QString kClosing = QStringLiteral("接続を閉じています");
inline const QString kCancel = QStringLiteral("キャンセル");

}  // namespace MailText
