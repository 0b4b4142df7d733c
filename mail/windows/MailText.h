// The mail windows' own texts, byte for byte as the program shows them.
#pragma once

#include <QString>

#include "mail/logic/MailExchange.h"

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
inline const QString kAuthNeedsTls = QStringLiteral(
    "SMTP認証のパスワードは暗号化しない接続では送信できません。\n"
    "設定の「メール送信」ページでSMTPの暗号化にSTARTTLSかSSL/TLSを選んで下さい。");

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
inline const QString kPopTls = QStringLiteral("POP3サーバとの通信を暗号化しています");
inline const QString kSmtpTls = QStringLiteral("SMTPサーバとの通信を暗号化しています");
inline const QString kSmtpAuth = QStringLiteral("SMTPサーバで認証しています");
inline const QString kClosing = QStringLiteral("接続を閉じています");
inline const QString kCancel = QStringLiteral("キャンセル");

// Why a send or a POP3 login failed, the line after the failure message; empty when
// the message says all there is.
inline QString FailureReason(mail::MailFailure why, bool pop) {
    using mail::MailFailure;
    switch (why) {
        case MailFailure::CertificateExpired: return QStringLiteral("サーバの証明書の有効期限が切れています。");
        case MailFailure::CertificateWrongHost:
            return QStringLiteral("サーバの証明書が接続先のサーバ名のものではありません。");
        case MailFailure::CertificateUnknownIssuer:
            return QStringLiteral("サーバの証明書の発行元が信頼されていません。");
        case MailFailure::TlsFailed: return QStringLiteral("暗号化した通信を始められませんでした。");
        case MailFailure::NoStartTls:
            return pop ? QStringLiteral("サーバがSTLSに対応していません。")
                       : QStringLiteral("サーバがSTARTTLSに対応していません。");
        case MailFailure::NoAuthMechanism:
            return QStringLiteral("サーバが使える認証方式（PLAIN、LOGIN）に対応していません。");
        case MailFailure::AuthRefused:
            return QStringLiteral("SMTP認証に失敗しました。ユーザIDとパスワードを確認して下さい。");
        case MailFailure::NotEncrypted:
            return QStringLiteral("暗号化しない接続ではパスワードを送信できません。");
        case MailFailure::None: break;
    }
    return {};
}

}  // namespace MailText
