// The settings dialog's own texts, byte for byte as the program shows them.
#pragma once

#include <QString>

namespace SettingDlgText {

// Each text is built by QStringLiteral, and inline const gives one shared object to every file
// that includes this header.
inline const QString kCaption = QStringLiteral("設定");
inline const QString kOk = QStringLiteral("OK");
inline const QString kCancel = QStringLiteral("キャンセル");

// Six titles, one for each of the six values of TSettingDlg::Page.
inline const QString kPages[6] = {QStringLiteral("一般"),         QStringLiteral("表示"),
                                  QStringLiteral("フォント/カラー"), QStringLiteral("メール送信"),
                                  QStringLiteral("起動設定"),     QStringLiteral("Web検索")};

// Page 1
inline const QString kAutoIndent = QStringLiteral("オートインデント(&I)");
// An ampersand before a letter makes that letter the control's keyboard accelerator in Qt, shown
// underlined; the ampersand itself is not displayed.
inline const QString kUndoDepth = QStringLiteral("取り消しバッファの深さ(&L)");
inline const QString kColumnSelect = QStringLiteral("矩形選択モード(&C)");
inline const QString kCountMultiByte =
    QStringLiteral("範囲選択した時、全角文字を2文字（2byte)として数える(&B)");
inline const QString kBackupGroup = QStringLiteral("自動バックアップ");
inline const QString kAutoBackUp = QStringLiteral("自動バックアップを有効にする(&B)");
// These four backup-type texts go with the backup type radio buttons and the keep-extension box on
// page 1.
inline const QString kTypeDateTime = QStringLiteral("ファイル名を日付時刻に変更する(世代制限無し)");
inline const QString kTypeBak = QStringLiteral("拡張子を.bakに変更する(1世代)");
inline const QString kKeepExtension = QStringLiteral("元の拡張子を保存");
inline const QString kTypeNumbered = QStringLiteral("拡張子を連番(b00～b98)に変更する");
// The count the UpDown9 field edits; this text states the range 1 to 99.
inline const QString kGenerations = QStringLiteral("保存する世代数(1～99)");
inline const QString kInterval = QStringLiteral("バックアップの間隔(&M)");
inline const QString kMinutes = QStringLiteral("分");
inline const QString kExampleLabel = QStringLiteral("ファイル名（参考） : ");
// ExampleText in Unit2.cpp picks one of these four texts for Label4 after the backup type changes.
inline const QString kExampleDateTime = QStringLiteral("[日付時刻].txt");
inline const QString kExampleKeptExtension = QStringLiteral("[ファイル名].txt.bak");
inline const QString kExampleBak = QStringLiteral("[ファイル名].bak");
inline const QString kExampleNumbered = QStringLiteral("[ファイル名].b00(～b98)");

// Page 2
inline const QString kTabWidth = QStringLiteral("タブ幅(&T)");
inline const QString kLineSpacing = QStringLiteral("行間(&S)");
inline const QString kGutterGroup = QStringLiteral("左余白");
inline const QString kGutterVisible = QStringLiteral("左余白の表示(&L)");
inline const QString kGutterWidth = QStringLiteral("左余白の幅（ピクセル）");
inline const QString kLineNumbers = QStringLiteral("行番号の表示(&N)");
inline const QString kRightEdgeGroup = QStringLiteral("右マージン");
inline const QString kShowRightEdge = QStringLiteral("右マージンの表示(&R)");
inline const QString kRightEdge = QStringLiteral("右マージンの位置(&X)");
inline const QString kOnTop = QStringLiteral("常に手前に表示(&T)");
// The opacity slider's caption; its two ends are labelled by the next two texts.
inline const QString kOpacity = QStringLiteral("不透明度（Windows2000/XPのみ）  (&A)");
inline const QString kOpacityMin = QStringLiteral("← MIN");
inline const QString kOpacityMax = QStringLiteral("MAX →");

// Page 3
inline const QString kFont = QStringLiteral("フォント(&F)");
inline const QString kColorGroup = QStringLiteral("カラー");
inline const QString kTextColor = QStringLiteral("文字色(&C)");
inline const QString kBackColor = QStringLiteral("背景色(&K)");
inline const QString kBold = QStringLiteral("太字");
inline const QString kItalic = QStringLiteral("斜体");
inline const QString kUnderline = QStringLiteral("下線");
// ShowValues adds these six to ListBox1 in this order, so list row i is element i.
inline const QString kElements[6] = {QStringLiteral("テキスト"),    QStringLiteral("行番号"),
                                     QStringLiteral("URI"),         QStringLiteral("URI(訪問後)"),
                                     QStringLiteral("右マージン"), QStringLiteral("カーソル行")};

// Page 4
inline const QString kPersonalGroup = QStringLiteral("個人情報");
inline const QString kMailName = QStringLiteral("名前(&N)");
inline const QString kMailAddr = QStringLiteral("メールアドレス(&M)");
inline const QString kServerGroup = QStringLiteral("サーバ情報");
inline const QString kSmtpHost = QStringLiteral("SMTPサーバ(&H)");
inline const QString kSmtpPort = QStringLiteral("SMTPポート(&S)");
inline const QString kKana = QStringLiteral("半角カナの扱い(&T)");
// ShowValues fills ComboBox1 with these three in order, so the index it stores runs from 0 to 2.
inline const QString kKanaEntries[3] = {QStringLiteral("無し"),
                                        QStringLiteral("濁点を含む全角文字に変換する"),
                                        QStringLiteral("濁点を含まず別々に全角文字に変換する")};
// This text has no accelerator, unlike most of its neighbours.
inline const QString kPopBeforeSmtp = QStringLiteral("POP before SMTPを有効にする");
inline const QString kPopHost = QStringLiteral("POPサーバ(&P)");
inline const QString kPopPort = QStringLiteral("POPポート(&S)");
inline const QString kUserId = QStringLiteral("ユーザID(&I)");
inline const QString kPassword = QStringLiteral("パスワード(&W)");
// The heading for the two radio buttons that follow. UpdatePopControls leaves this heading enabled
// while it switches the buttons.
inline const QString kAuthMethod = QStringLiteral("認証方式(&C)");
inline const QString kAuthStandard = QStringLiteral("標準");
inline const QString kAuthApop = QStringLiteral("APOP");
// Mail over TLS and the SMTP login
inline const QString kSmtpSecurity = QStringLiteral("暗号化(&E)");
// Three encryption choices for the SMTP connection.
inline const QString kSmtpSecurityEntries[3] = {QStringLiteral("無し"), QStringLiteral("STARTTLS"),
                                                QStringLiteral("SSL/TLS")};
inline const QString kSmtpAuth = QStringLiteral("SMTP認証(&A)");
inline const QString kSmtpUser = QStringLiteral("SMTPユーザID(&U)");
inline const QString kSmtpPassword = QStringLiteral("SMTPパスワード(&D)");
inline const QString kPopSecurity = QStringLiteral("暗号化(&R)");
// Three encryption choices for the POP connection.
inline const QString kPopSecurityEntries[3] = {QStringLiteral("無し"), QStringLiteral("STLS"),
                                               QStringLiteral("SSL/TLS")};

// Page 5
inline const QString kDesktopGroup = QStringLiteral("デスクトップ");
inline const QString kStartMenuGroup = QStringLiteral("スタートメニュー->プログラム");
inline const QString kCreateShortcut = QStringLiteral("ショートカットを作成する");
inline const QString kDeleteShortcut = QStringLiteral("ショートカットを削除する");
inline const QString kExecute = QStringLiteral("実行（&E)");
// The caption for the error boxes that carry the two failure texts below.
inline const QString kCaptionError = QStringLiteral("エラー");
inline const QString kCreateFailed = QStringLiteral("ショートカットの作成に失敗しました");
inline const QString kDeleteFailed = QStringLiteral("ショートカットの削除に失敗しました");

// Page 6
inline const QString kSearchEngine = QStringLiteral("検索エンジン");

}  // namespace SettingDlgText
