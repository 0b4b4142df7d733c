// The simple mail sender's command: checks the settings, offers the send dialog, logs in
// to POP3 when asked, and sends the memo or its selection over SMTP, each exchange behind
// the progress window.
#pragma once

#include <QDateTime>
#include <QSslConfiguration>
#include <QString>
#include <functional>
#include <string>

#include "codeconv/logic/PzConv.h"
#include "mail/logic/AddrFile.h"
#include "mail/logic/LineChannel.h"
#include "mail/logic/MailExchange.h"
#include "mail/logic/MailMessage.h"

class QWidget;
class TMailProgressDlg;
class TSendMailDlg;

// The settings the sender reads (Shift_JIS texts).
struct MailSettings {
    std::string MailName;
    std::string MailAddr;
    std::string Host;
    int SMTPPort = 25;
    bool POPbeforeSMTP = false;
    std::string POPHost;
    int POPPort = 110;
    std::string POPUsername;
    std::string POPPassword;
    bool APOP = false;
    std::string AddrFile;
    int32_t SMTPSecurity = 0;  // 0 none, 1 STARTTLS, 2 TLS from the start
    bool SMTPAuth = false;
    std::string SMTPUsername;
    std::string SMTPPassword;
    int32_t POPSecurity = 0;  // 0 none, 1 STLS, 2 TLS from the start
};

// What the editor offers, read only when it is needed.
struct MailSource {
    bool hasSelection = false;
    std::function<std::string()> wholeText;
    std::function<std::string()> selectedText;
};

class MailSender {
public:
    MailSender(QWidget* owner, TSendMailDlg& dialog, TMailProgressDlg& progress);

    void Execute(const MailSettings& settings, const TPzConv& conv, const MailSource& source,
                 const QString& defaultSubject, const std::function<QDateTime()>& now);

    bool Busy() const { return busy_; }
    // Ends a running send without a message: the window is closing.
    void CancelForClose();

    mail::MailTimeouts Timeouts;
    std::function<std::string()> HostName;  // the name given in EHLO and HELO
    // The authorities TLS trusts: the system's. Tests add their own; nothing here can
    // turn the check of the server's certificate off.
    QSslConfiguration TlsConfiguration = QSslConfiguration::defaultConfiguration();

private:
    bool PopLogin(const MailSettings& settings, mail::MailFailure& why);
    bool Send(const MailSettings& settings, const std::string& recipientAddress, const std::string& data,
              mail::MailFailure& why, std::string& reply);
    // Whether the entry's address can go onto the wire; if not, the user is told why.
    bool RecipientUsable(const mail::AddrEntry& entry);
    void Report(const QString& text, const QString& caption);
    void ReportFailure(const QString& text, mail::MailFailure why, bool pop, const std::string& reply = {});

    QWidget* owner_;
    TSendMailDlg& dialog_;
    TMailProgressDlg& progress_;
    bool busy_ = false;
    bool quiet_ = false;
};

mail::LocalTime LocalTimeOf(const QDateTime& t);

// MD5 as 32 lower-case hex digits, for the APOP login.
std::string Md5Hex(std::string_view text);
