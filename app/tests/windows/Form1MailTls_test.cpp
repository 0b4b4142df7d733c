// The memo mailed with F5 the way a mail provider of today wants it: aiosmtpd with
// STARTTLS and with TLS from the start, both asking for a login; dovecot with STLS and
// TLS from the start; certificates of the test's own authority, which the sender trusts
// only because the test adds it to the sender's TLS configuration.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimeZone>

#include "app/tests/windows/FormTestSupport.h"
#include "mail/tests/windows/MailTestSupport.h"
#include "mail/tests/windows/RealMailServers.h"
#include "mail/tests/windows/TestCertificates.h"
#include "mail/windows/MailSender.h"
#include "mail/windows/Unit5.h"

using namespace formtest;
using mailtest::WhenShown;

namespace {

// The texts the form is expected to show; a refused certificate adds its reason after a newline to
// kSendFailed or kPopFailed.
const QString kSendFailed = QStringLiteral("メール送信に失敗しました。\n処理を中断します。");
const QString kPopFailed =
    QStringLiteral("POP before SMTPに失敗しました。\n設定を確認して下さい。\n処理を中断します。");
const QString kSent = QStringLiteral("メールを送信しました");
const QString kExpired = QStringLiteral("サーバの証明書の有効期限が切れています。");
const QString kWrongHost = QStringLiteral("サーバの証明書が接続先のサーバ名のものではありません。");
const QString kUnknownIssuer = QStringLiteral("サーバの証明書の発行元が信頼されていません。");

// The servers, started once for all the tests here and stopped after the last.
struct TlsServers {
    mailtest::TestCertificates certificates;
    mailtest::SmtpSink smtp;
    mailtest::DovecotPop3 pop;
    QString skip;     // why every test is skipped (a package is not installed)
    QString failure;  // why the servers did not start although they are installed
    QString popSkip;  // why the POP3 tests are skipped
    // SMTP listeners: STARTTLS offering PLAIN and LOGIN, TLS from the start offering
    // LOGIN only, and the three certificates that must be refused.
    int startTls = 0, tls = 0, otherHost = 0, expired = 0, unknownIssuer = 0;

    // Stops at the first problem with the certificates or the SMTP sink. A missing package sets
    // skip and any other failure sets failure. A missing dovecot sets only popSkip, so the SMTP
    // tests still run.
    void Start() {
        bool missing = false;
        QString why = certificates.Create(&missing);
        if (!why.isEmpty()) {
            (missing ? skip : failure) = why;
            return;
        }
        using Pair = mailtest::TestCertificates::Pair;
        const struct {
            int* port;
            const char* mode;
            Pair pair;
            const char* mechanisms;
        } listeners[] = {
            {&startTls, "starttls", certificates.Good(), "PLAIN+LOGIN"},
            {&tls, "tls", certificates.Good(), "LOGIN"},
            {&otherHost, "tls", certificates.OtherHost(), "PLAIN+LOGIN"},
            {&expired, "starttls", certificates.Expired(), "PLAIN+LOGIN"},
            {&unknownIssuer, "tls", certificates.UnknownIssuer(), "PLAIN+LOGIN"},
        };
        // The sink takes its folder, the one user and password, then one
        // "port:mode:certificate:key:mechanisms" argument for each listener. All five run in the
        // one process.
        QStringList arguments{smtp.Folder(), QStringLiteral("alice"), QStringLiteral("s3cret")};
        for (const auto& l : listeners) {
            *l.port = mailtest::FreeLoopbackPort();
            arguments << QStringLiteral("%1:%2:%3:%4:%5")
                             .arg(*l.port)
                             .arg(QString::fromLatin1(l.mode), l.pair.certificate, l.pair.key,
                                  QString::fromLatin1(l.mechanisms));
        }
        why = smtp.Run("smtp_tls_sink.py", arguments, &missing);
        if (!why.isEmpty()) {
            (missing ? skip : failure) = why;
            return;
        }
        // dovecot serves the good certificate on both its STLS port and its TLS port.
        const mailtest::DovecotPop3::Tls popTls{certificates.Good().certificate, certificates.Good().key};
        why = pop.Start({{"alice", "s3cret"}}, &missing, &popTls);
        if (!why.isEmpty()) (missing ? popSkip : failure) = why;
    }

    // Counts the messages the sink holds; the tests compare this count before and after a send.
    int Delivered() { return static_cast<int>(smtp.Messages(0, 0).size()); }
    // Reads the sink's auth.log, one line per login attempt as "port mechanism user result". Gives
    // an empty list if the file is not there yet.
    QStringList AuthLog() const {
        QFile f(smtp.Folder() + "/auth.log");
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

// Shared by every test of a suite. gtest runs SetUpTestSuite and TearDownTestSuite once for each
// suite, so Form1PopTlsTest starts its own servers too.
TlsServers* servers = nullptr;

class Form1MailTlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        servers = new TlsServers;
        servers->Start();
    }
    static void TearDownTestSuite() {
        delete servers;
        servers = nullptr;
    }

    // A missing package skips the test; servers that are installed but failed to start fail it.
    // Every test then gets a fresh form with SMTP authentication on, alice's password and one
    // address-book entry, hanako, who becomes the recipient.
    void SetUp() override {
        if (!servers->skip.isEmpty()) GTEST_SKIP() << servers->skip.toStdString();
        ASSERT_TRUE(servers->failure.isEmpty()) << servers->failure.toStdString();
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        form = Start(folder);
        // A fixed clock, so every run sends at the same time.
        form->Now = [] { return QDateTime(QDate(2026, 4, 1), QTime(9, 0, 0), QTimeZone(9 * 3600)); };
        form->MailSending->Timeouts = mail::MailTimeouts::AllOf(10000);
        form->MailSending->HostName = [] { return std::string("pc1"); };
        // Without the test's authority the good certificates would be refused, which is what the
        // untrusted cases bring about by replacing this configuration.
        form->MailSending->TlsConfiguration.addCaCertificates(servers->certificates.Authority());
        form->Settings.MailAddr = "taro@example.jp";
        form->Settings.Host = "127.0.0.1";
        form->Settings.SMTPAuth = true;
        form->Settings.SMTPUsername = "alice";
        form->Settings.SMTPPassword = "s3cret";
        filetest::Spit(folder / "Addr.dat", "\"Hanako\",\"hanako@example.com\",\"\",\r\n");
        form->SynEdit1->SetText(Sjis("暗号化して送るメモ"));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // As these tests use it, security 0 is a plain connection, 1 is STARTTLS and 2 is TLS from the
    // start.
    void UseSmtp(int port, int security) {
        form->Settings.SMTPPort = port;
        form->Settings.SMTPSecurity = security;
    }
    // F5, then "送信" in the send dialog; the texts of the boxes shown.
    std::vector<QString> SendMemo() {
        dialogs.messages.clear();
        // Armed before the trigger, since the send dialog is shown during it and must be answered
        // there.
        WhenShown(form->SendMailDlg, [this] { form->SendMailDlg->Button1->click(); });
        form->SendMail->trigger();
        std::vector<QString> texts;
        for (const auto& m : dialogs.messages) texts.push_back(m.text);
        return texts;
    }

    ProgramFolder folder;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

TEST_F(Form1MailTlsTest, StartTlsThenAuthPlainDeliversTheMemo) {
    UseSmtp(servers->startTls, 1);
    const int before = servers->Delivered();
    ASSERT_EQ(SendMemo(), std::vector<QString>{kSent});
    // Asks the sink for one more message than before and checks that exactly that many arrived;
    // the newest is this send.
    const QStringList messages = servers->smtp.Messages(before + 1);
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(servers->smtp.Envelope(messages.back()), "taro@example.jp\nhanako@example.com\n");
    const mailtest::ReadBack mail = servers->smtp.Read(messages.back());
    ASSERT_TRUE(mail.ok) << mail.error.toStdString();
    EXPECT_EQ(mail.body, QStringLiteral("暗号化して送るメモ\n"));
    // PLAIN, the first choice, since the server offers it (after STARTTLS).
    EXPECT_EQ(servers->AuthLog().last(), QStringLiteral("%1 PLAIN alice ok").arg(servers->startTls));
}

TEST_F(Form1MailTlsTest, TlsFromTheStartThenAuthLoginWhereThatIsAllOnOffer) {
    UseSmtp(servers->tls, 2);
    const int before = servers->Delivered();
    ASSERT_EQ(SendMemo(), std::vector<QString>{kSent});
    EXPECT_EQ(servers->smtp.Messages(before + 1).size(), before + 1);
    // LOGIN, because this listener offers nothing else.
    EXPECT_EQ(servers->AuthLog().last(), QStringLiteral("%1 LOGIN alice ok").arg(servers->tls));
}

// A refused certificate ends the send with its reason, before any password or mail goes out.
TEST_F(Form1MailTlsTest, RefusedCertificatesNameTheirReasonAndNothingIsSent) {
    // Only the last case drops the test's authority, so the earlier ones each fail for their own
    // certificate's reason alone.
    const struct {
        const char* what;
        int port;
        int security;
        bool trustTheTestAuthority;
        QString reason;
    } cases[] = {
        {"another host's certificate", servers->otherHost, 2, true, kWrongHost},
        {"an expired certificate, after STARTTLS", servers->expired, 1, true, kExpired},
        {"an authority nobody trusts", servers->unknownIssuer, 2, true, kUnknownIssuer},
        // The system's authorities alone do not know the test's: no setting makes it pass.
        {"the test's authority untrusted", servers->startTls, 1, false, kUnknownIssuer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseSmtp(c.port, c.security);
        if (!c.trustTheTestAuthority)
            form->MailSending->TlsConfiguration = QSslConfiguration::defaultConfiguration();
        const int delivered = servers->Delivered();
        const qsizetype logins = servers->AuthLog().size();
        EXPECT_EQ(SendMemo(), std::vector<QString>{kSendFailed + "\n" + c.reason});
        // The count stays as it was: no mail got through the refused connection.
        EXPECT_EQ(servers->smtp.Messages(delivered + 1, 300).size(), delivered);
        // No new auth.log line, so the password never reached the server.
        EXPECT_EQ(servers->AuthLog().size(), logins);
    }
}

TEST_F(Form1MailTlsTest, AWrongPasswordFailsAndSendsNothing) {
    UseSmtp(servers->startTls, 1);
    form->Settings.SMTPPassword = "wrong";
    const int delivered = servers->Delivered();
    EXPECT_EQ(SendMemo(), std::vector<QString>{
                              kSendFailed + QStringLiteral("\nSMTP認証に失敗しました。ユーザIDとパスワードを確認して下さい。")});
    EXPECT_EQ(servers->AuthLog().last(), QStringLiteral("%1 PLAIN alice refused").arg(servers->startTls));
    EXPECT_EQ(servers->smtp.Messages(delivered + 1, 300).size(), delivered);
}

TEST_F(Form1MailTlsTest, NoPasswordOverAPlainConnection) {
    mailtest::ScriptedServer plain;
    // SMTP authentication is on, but security 0 asks for a plain connection.
    UseSmtp(plain.Port(), 0);
    bool dialogShown = false;
    WhenShown(form->SendMailDlg, [&] {
        dialogShown = true;
        form->SendMailDlg->reject();
    }, 300);
    dialogs.messages.clear();
    form->SendMail->trigger();
    // Waits a little longer than WhenShown's 300, so a send dialog would have had time to appear.
    QTest::qWait(350);
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("SMTP認証のパスワードは暗号化しない接続では送信できません。\n"
                             "設定の「メール送信」ページでSMTPの暗号化にSTARTTLSかSSL/TLSを選んで下さい。"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("エラー"));
    // The refusal comes before any connection is made.
    EXPECT_EQ(plain.connections, 0);
}

class Form1PopTlsTest : public Form1MailTlsTest {
protected:
    void SetUp() override {
        Form1MailTlsTest::SetUp();
        // A skipped or failed base SetUp may have left no form to configure.
        if (IsSkipped() || HasFatalFailure()) return;
        if (!servers->popSkip.isEmpty()) GTEST_SKIP() << servers->popSkip.toStdString();
        UseSmtp(servers->startTls, 1);
        form->Settings.POPbeforeSMTP = true;
        form->Settings.POPHost = "127.0.0.1";
        form->Settings.POPUsername = "alice";
        form->Settings.POPPassword = "s3cret";
    }
    // The lines dovecot logged for logins since the test began.
    QStringList Logins(qsizetype from) const {
        // Only lines from index from on count, so logins from earlier cases are not read again.
        QStringList lines = servers->pop.Log().split('\n');
        QStringList logins;
        for (qsizetype i = from; i < lines.size(); ++i)
            if (lines[i].contains("Login: user=<alice>")) logins << lines[i];
        return logins;
    }
    // Counting newlines leaves out a half-written last line, so Logins starts at the first line
    // not yet complete when this was called.
    qsizetype LogLines() const { return servers->pop.Log().count('\n'); }  // whole lines only
};

TEST_F(Form1PopTlsTest, StlsAndTlsFromTheStartThenTheMemoGoesOut) {
    const struct {
        const char* what;
        int security;
        bool apop;
    } cases[] = {{"STLS, then APOP", 1, true}, {"TLS from the start, then USER and PASS", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->Settings.POPSecurity = c.security;
        // TLS from the start uses dovecot's POP3S port; STLS uses its plain port and upgrades.
        form->Settings.POPPort = c.security == 2 ? servers->pop.Pop3sPort() : servers->pop.Port();
        form->Settings.APOP = c.apop;
        const qsizetype from = LogLines();
        const int delivered = servers->Delivered();
        ASSERT_EQ(SendMemo(), std::vector<QString>{kSent}) << servers->pop.Log().toStdString();
        EXPECT_EQ(servers->smtp.Messages(delivered + 1).size(), delivered + 1);
        // dovecot may write its login line after the send returns, so the log is polled for up to
        // 5000 ms.
        ASSERT_TRUE(mailtest::WaitFor([&] { return !Logins(from).isEmpty(); }, 5000))
            << servers->pop.Log().toStdString();
        const QString login = Logins(from).first();
        EXPECT_TRUE(login.contains(c.apop ? "method=APOP" : "method=PLAIN")) << login.toStdString();
        // ", TLS," in dovecot's login line shows the login went over the encrypted connection.
        EXPECT_TRUE(login.contains(", TLS,")) << login.toStdString();
    }
}

TEST_F(Form1PopTlsTest, AnUntrustedCertificateStopsBeforeTheLoginAndTheSend) {
    // Qt's default configuration lacks the test's authority, so dovecot's good certificate is
    // untrusted.
    form->MailSending->TlsConfiguration = QSslConfiguration::defaultConfiguration();
    form->Settings.POPSecurity = 2;
    form->Settings.POPPort = servers->pop.Pop3sPort();
    const qsizetype from = LogLines();
    const int delivered = servers->Delivered();
    EXPECT_EQ(SendMemo(), std::vector<QString>{kPopFailed + "\n" + kUnknownIssuer});
    EXPECT_EQ(servers->smtp.Messages(delivered + 1, 300).size(), delivered);
    EXPECT_TRUE(Logins(from).isEmpty());
}

// POP3 over TLS with a certificate for another host, an expired one and one from
// an authority nobody trusts: each stops before the login, says why, and no password, user
// name or mail goes out.
TEST_F(Form1PopTlsTest, RefusedCertificatesStopBeforeAnyPassword) {
    using Pair = mailtest::TestCertificates::Pair;
    const struct {
        const char* what;
        Pair pair;
        int security;  // 1 STLS, 2 TLS from the start
        QString reason;
    } cases[] = {
        {"another host's certificate, TLS from the start", servers->certificates.OtherHost(), 2, kWrongHost},
        {"an expired certificate, after STLS", servers->certificates.Expired(), 1, kExpired},
        {"an unknown authority, TLS from the start", servers->certificates.UnknownIssuer(), 2, kUnknownIssuer},
        {"an unknown authority, after STLS", servers->certificates.UnknownIssuer(), 1, kUnknownIssuer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts its own dovecot serving the certificate to be refused; the shared one
        // keeps the good certificate.
        mailtest::DovecotPop3 pop;
        bool missing = false;
        const mailtest::DovecotPop3::Tls tls{c.pair.certificate, c.pair.key};
        const QString why = pop.Start({{"alice", "s3cret"}}, &missing, &tls);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        form->Settings.POPSecurity = c.security;
        form->Settings.POPPort = c.security == 2 ? pop.Pop3sPort() : pop.Port();
        // Both login ways are tried, so neither APOP nor USER and PASS is sent before the
        // certificate check.
        for (bool apop : {false, true}) {
            form->Settings.APOP = apop;
            const int delivered = servers->Delivered();
            EXPECT_EQ(SendMemo(), std::vector<QString>{kPopFailed + "\n" + c.reason});
            EXPECT_EQ(servers->smtp.Messages(delivered + 1, 300).size(), delivered);
        }
        // dovecot saw no attempt to log in: neither USER and PASS nor APOP.
        QTest::qWait(200);
        const QString log = pop.Log();
        EXPECT_FALSE(log.contains("alice")) << log.toStdString();
        EXPECT_FALSE(log.contains("auth failed")) << log.toStdString();
        EXPECT_FALSE(log.contains("Login:")) << log.toStdString();
    }
}

}  // namespace
