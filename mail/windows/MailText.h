// The mail windows' own texts, byte for byte as the program shows them.
#pragma once

#include <QString>

#include "mail/logic/MailAddress.h"
#include "mail/logic/MailExchange.h"

namespace MailText {

// Captions for the message boxes; each text below is shown under whichever of these the caller
// picks.
inline const QString kCaptionError = QStringLiteral("エラー");
inline const QString kCaptionWarning = QStringLiteral("警告");
inline const QString kCaptionConfirm = QStringLiteral("確認");
inline const QString kCaptionDone = QStringLiteral("完了");

// address book
inline const QString kAddrBookTitle = QStringLiteral("アドレス帳");
inline const QString kAddTitle = QStringLiteral("アドレス追加");
inline const QString kEditTitle = QStringLiteral("アドレス編集");
inline const QString kSelectAddress = QStringLiteral("アドレスを選択して下さい");
// Has no subject of its own: the address book puts the entry's name in double quotes in front of
// it, so the box reads as that name followed by this question.
inline const QString kDeleteQuestion = QStringLiteral("を削除します。\nよろしいですか？");
// In this text and the next, %1 is the file in question.
inline const QString kCannotOpenFile = QStringLiteral("ファイル %1 は開けません");
inline const QString kCannotCreateFile = QStringLiteral("ファイル %1 を作成できません");
// %1 is the index that fell outside the list.
inline const QString kListIndex = QStringLiteral("リストのインデックスが範囲を超えています (%1)");
// Lines of the address file that do not read as an entry: the list of "%1行目: text"
// lines in place of %2, the file's path in place of %1.
inline const QString kBadLines = QStringLiteral(
    "アドレス帳のファイル %1 に読めない行があります。\n%2\n"
    "読めた行だけを表示します。読めない行は、アドレス帳をOKで閉じるとファイルから除かれます。");
inline const QString kBadLine = QStringLiteral("%1行目: %2");
// %1 counts the unreadable lines that are not listed one by one.
inline const QString kMoreBadLines = QStringLiteral("ほか %1 行");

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
// Points the user at the two settings that encrypt, STARTTLS and TLS from the start, which
// MailSettings::SMTPSecurity holds as 1 and 2.
inline const QString kAuthNeedsTls = QStringLiteral(
    "SMTP認証のパスワードは暗号化しない接続では送信できません。\n"
    "設定の「メール送信」ページでSMTPの暗号化にSTARTTLSかSSL/TLSを選んで下さい。");

// addresses checked before anything connects
inline const QString kBadSender = QStringLiteral(
    "送信者のメールアドレス「%1」は使えません。\n%2\n設定の「メール送信」ページで直して下さい。");
// %1 is the entry's name, %2 its address and %3 the line giving the reason; kBadSender takes the
// same address and reason as its %1 and %2.
inline const QString kBadRecipient = QStringLiteral(
    "送信先「%1」のメールアドレス「%2」は使えません。\n%3\nアドレス帳で直して下さい。");

// Turns the result of an address check into one line for the messages above. Only LocalSpecial and
// DomainChar quote the offending character, so a check with fault DomainChar and character '_'
// gives a line naming 「_」. None gives an empty string, and so does any fault value the switch does
// not list, because every listed fault except None returns from inside the switch.
inline QString AddressFaultText(const mail::AddressCheck& check) {
    using mail::AddressFault;
    // Built for every fault but read only by the two that quote a character; the byte is taken as
    // Latin-1, so it always shows as exactly one character.
    const QString c = QString(QLatin1Char(check.character));
    switch (check.fault) {
        case AddressFault::Empty: return QStringLiteral("メールアドレスが空です。");
        case AddressFault::NotAscii:
            return QStringLiteral("半角の英数字と記号のほかの文字（全角文字など）が含まれています。");
        case AddressFault::Control: return QStringLiteral("制御文字が含まれています。");
        case AddressFault::Blank: return QStringLiteral("空白が含まれています。");
        case AddressFault::AngleBracket: return QStringLiteral("「<」と「>」は使えません。");
        case AddressFault::TooLong: return QStringLiteral("長すぎます（254文字まで）。");
        case AddressFault::NoAt: return QStringLiteral("「@」がありません。");
        case AddressFault::TwoAts:
            return QStringLiteral("「@」が二つ以上あります。メールアドレスは一つだけ書いて下さい。");
        case AddressFault::NoLocalPart: return QStringLiteral("「@」の前がありません。");
        case AddressFault::NoDomain: return QStringLiteral("「@」の後ろ（ドメイン名）がありません。");
        case AddressFault::LocalSpecial: return QStringLiteral("「@」の前に使えない記号「%1」があります。").arg(c);
        case AddressFault::DomainChar: return QStringLiteral("ドメイン名に使えない文字「%1」があります。").arg(c);
        case AddressFault::DomainDots: return QStringLiteral("ドメイン名の「.」の位置が正しくありません。");
        case AddressFault::None: break;
    }
    return {};
}

// the progress of a send
inline const QString kPopConnecting = QStringLiteral("POP3サーバ %1 に接続しています");
// kPopConnecting above and kSmtpConnecting below take the server's name as %1; the other progress
// texts are shown as they are.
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
// %1 is the text the server answered with.
inline const QString kServerReply = QStringLiteral("サーバの応答: %1");

// Why a send or a POP3 login failed, the line after the failure message; empty when
// the message says all there is.
inline QString FailureReason(mail::MailFailure why, bool pop) {
    using mail::MailFailure;
    // pop changes only the NoStartTls line, which names STLS, POP3's command for starting TLS,
    // instead of SMTP's STARTTLS; the AuthRefused line speaks of SMTP either way. None, and any
    // value not listed, give the empty string that leaves the failure message standing alone.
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
        case MailFailure::TryLater:
            return QStringLiteral("サーバが今は受け付けられないと答えました。しばらくしてから送り直して下さい。");
        case MailFailure::RecipientRefused:
            return QStringLiteral("送信先のメールアドレスをサーバが受け付けませんでした。");
        case MailFailure::Refused: return QStringLiteral("サーバが受け付けませんでした。");
        case MailFailure::None: break;
    }
    return {};
}

}  // namespace MailText
