// TLS on the socket channel: the handshake's time-out and cancel behind the progress
// window, why a certificate was refused, and a server in the test's own event loop that
// speaks STARTTLS with the test's certificate.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include "mail/tests/windows/ExchangeRun.h"
#include "mail/tests/windows/MailTestSupport.h"
#include "mail/tests/windows/TestCertificates.h"
#include "mail/windows/MailProgressDlg.h"
#include "mail/windows/SocketLineChannel.h"

using mail::ConnectionSecurity;
using mail::MailFailure;
using mail::MailStep;
using mailtest::Outcome;
using mailtest::RunAndCancel;
using mailtest::RunExchange;
using mailtest::ScriptedServer;

namespace {

// There is no leading-dot line here, so the server's data is simply the text without the final
// ".\r\n".
const char kText[] = "Subject: s\r\n\r\nbody\r\n.\r\n";

// The login starts empty and becomes alice with s3cret when asked for; StartTlsServer answers 235
// only to the AUTH PLAIN line these credentials produce.
mail::SmtpJob Job(int port, ConnectionSecurity security, bool login) {
    mail::SmtpJob job{"127.0.0.1", port, "pc1", "me@x.jp", "you@y.jp", kText, security, std::nullopt};
    if (login) job.login = mail::SmtpLogin{"alice", "s3cret"};
    return job;
}

// The cases fix the precedence: any unknown-issuer error wins, then expiry beats a host mismatch.
// Revoked, not-yet-valid and an empty list all fall to Other.
TEST(TlsFailureOf, NamesWhatTheUserCanActOn) {
    using E = QSslError;
    using mail::TlsFailure;
    const struct {
        QList<QSslError> errors;
        TlsFailure expected;
    } cases[] = {
        {{E(E::CertificateExpired)}, TlsFailure::Expired},
        {{E(E::HostNameMismatch)}, TlsFailure::WrongHost},
        {{E(E::UnableToGetLocalIssuerCertificate)}, TlsFailure::UnknownIssuer},
        {{E(E::SelfSignedCertificate)}, TlsFailure::UnknownIssuer},
        {{E(E::SelfSignedCertificateInChain)}, TlsFailure::UnknownIssuer},
        {{E(E::UnableToVerifyFirstCertificate)}, TlsFailure::UnknownIssuer},
        // Nobody vouches for a certificate whose issuer is unknown, whatever else it says.
        {{E(E::HostNameMismatch), E(E::CertificateExpired), E(E::SelfSignedCertificate)},
         TlsFailure::UnknownIssuer},
        {{E(E::HostNameMismatch), E(E::CertificateExpired)}, TlsFailure::Expired},
        {{E(E::CertificateRevoked)}, TlsFailure::Other},
        {{E(E::CertificateNotYetValid)}, TlsFailure::Other},
        {{}, TlsFailure::Other},  // a handshake broken off without a word on the certificate
    };
    // The table has no names, so the error count is printed to help identify a failing case.
    for (const auto& c : cases) EXPECT_EQ(TlsFailureOf(c.errors), c.expected) << c.errors.size();
}

// With Tls security the handshake starts on connecting, and the silent server never answers it.
// Only tlsHandshake is short, so an end between 250 and 5000 ms shows the handshake time-out ended
// the run.
TEST(TlsOverSocket, ASilentHandshakeTimesOutBehindTheProgressWindow) {
    ScriptedServer server;
    server.greeting = {""};  // takes the connection and says nothing, TLS or otherwise
    mail::MailTimeouts t = mail::MailTimeouts::AllOf(60'000);
    t.tlsHandshake = 300;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    SocketLineChannel channel;
    mail::SmtpExchange smtp(channel, Job(server.Port(), ConnectionSecurity::Tls, true), t);
    Outcome o = RunExchange(smtp, channel);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.failedAt, MailStep::SmtpTls);
    EXPECT_GE(o.ms, 250);
    EXPECT_LT(o.ms, 5000);
    EXPECT_GE(ticks, 5);  // the window kept working meanwhile
    // On failure, every text the window showed is printed, joined by "|".
    EXPECT_TRUE(o.shown.contains(QStringLiteral("SMTPサーバとの通信を暗号化しています"))) << o.shown.join('|').toStdString();
    EXPECT_TRUE(server.commands.empty());  // not even a QUIT in the clear
}

// The digest function returns an empty string because APOP is off and it is not used. The default
// time-outs leave Cancel as the only way to end the run in under 3000 ms.
TEST(TlsOverSocket, CancelEndsAHandshakeAtOnce) {
    ScriptedServer server(ScriptedServer::Kind::Pop3);
    server.greeting = {""};
    SocketLineChannel channel;
    mail::Pop3Exchange pop(channel, {"127.0.0.1", server.Port(), "u", "p", false, ConnectionSecurity::Tls},
                           mail::MailTimeouts(), [](std::string_view) { return std::string(); });
    QString shownStep;
    Outcome o = RunAndCancel(pop, channel, &shownStep);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.failedAt, MailStep::PopTls);
    EXPECT_LT(o.ms, 3000);
    EXPECT_EQ(shownStep, QStringLiteral("POP3サーバとの通信を暗号化しています"));
}

// The server accepts STARTTLS and then hangs up. An end under 4000 ms with 5000 ms time-outs shows
// the hang-up, not a time-out, failed the handshake.
TEST(TlsOverSocket, AServerThatHangsUpInsteadOfTlsFailsTheHandshake) {
    ScriptedServer server;
    server.replies = {{"EHLO", {"250-mx\r\n250 STARTTLS\r\n"}}, {"STARTTLS", {"220 go ahead\r\n", true}}};
    SocketLineChannel channel;
    mail::SmtpExchange smtp(channel, Job(server.Port(), ConnectionSecurity::StartTls, true),
                            mail::MailTimeouts::AllOf(5000));
    Outcome o = RunExchange(smtp, channel);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.failedAt, MailStep::SmtpTls);
    EXPECT_EQ(o.why, MailFailure::TlsFailed);
    EXPECT_LT(o.ms, 4000);
    // Nothing follows STARTTLS, so the login never goes out in the clear.
    EXPECT_EQ(server.commands, (std::vector<QByteArray>{"EHLO pc1", "STARTTLS"}));
}

// An SMTP server in the test's own event loop that offers STARTTLS with the test's
// certificate, then AUTH PLAIN; it records each command line and whether TLS carried it.
class StartTlsServer : public QTcpServer {
public:
    explicit StartTlsServer(const QSslConfiguration& configuration) : configuration_(configuration) {
        listen(QHostAddress::LocalHost, 0);
    }
    int Port() const { return serverPort(); }

    // These bytes are written together with the 220 before startServerEncryption, so they reach
    // the client unencrypted.
    QByteArray afterStartTls;  // sent in the clear right after the "220" to STARTTLS
    QStringList commands;       // "tls: EHLO pc1" for a line that came encrypted
    QByteArray data;

protected:
    // Each connection starts in the clear and is encrypted only after STARTTLS. The socket is
    // parented to the server, so it goes when the server does.
    void incomingConnection(qintptr descriptor) override {
        auto* s = new QSslSocket(this);
        s->setSocketDescriptor(descriptor);
        s->setSslConfiguration(configuration_);
        auto inData = std::make_shared<bool>(false);
        connect(s, &QSslSocket::readyRead, s, [this, s, inData] {
            while (s->canReadLine()) {
                QByteArray line = s->readLine();
                // Lines are assumed to end in CRLF; chop(2) removes both characters.
                line.chop(2);
                if (*inData && line != ".") {
                    data += line + "\r\n";
                    continue;
                }
                // The "." ending the text is answered with 250 and is not recorded as a command.
                if (*inData) {
                    *inData = false;
                    s->write("250 queued\r\n");
                    continue;
                }
                // isEncrypted is checked as each line is read, so "tls: " marks exactly the lines
                // that came after the handshake.
                commands << (s->isEncrypted() ? "tls: " : "") + QString::fromLatin1(line);
                const QByteArray verb = line.split(' ').first().toUpper();
                // STARTTLS is offered only in the clear and AUTH PLAIN only under TLS, so a client
                // that logs in must have finished the handshake first.
                if (verb == "EHLO")
                    s->write(s->isEncrypted() ? "250-mx\r\n250 AUTH PLAIN\r\n" : "250-mx\r\n250 STARTTLS\r\n");
                else if (verb == "STARTTLS") {
                    s->write("220 go ahead\r\n" + afterStartTls);
                    s->startServerEncryption();
                } else if (verb == "AUTH")
                    s->write(line == "AUTH PLAIN AGFsaWNlAHMzY3JldA==" ? "235 ok\r\n" : "535 no\r\n");
                else if (verb == "DATA") {
                    *inData = true;
                    s->write("354 go\r\n");
                } else if (verb == "QUIT")
                    s->write("221 bye\r\n");
                else
                    s->write("250 ok\r\n");
            }
        });
        s->write("220 ready\r\n");
    }

private:
    QSslConfiguration configuration_;
};

class StartTlsOverSocket : public ::testing::Test {
protected:
    // Create returns an empty reason on success; a missing tool skips the test, while any other
    // reason fails it. The server presents the good certificate with its EC key and asks nothing
    // of the client. The client trusts the test's authority on top of the defaults.
    void SetUp() override {
        bool missing = false;
        const QString why = certificates.Create(&missing);
        if (missing) GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        const auto pair = certificates.Good();
        QFile key(pair.key);
        ASSERT_TRUE(key.open(QIODevice::ReadOnly));
        server = QSslConfiguration::defaultConfiguration();
        server.setLocalCertificate(QSslCertificate::fromPath(pair.certificate).value(0));
        server.setPrivateKey(QSslKey(&key, QSsl::Ec));
        server.setPeerVerifyMode(QSslSocket::VerifyNone);
        client = QSslConfiguration::defaultConfiguration();
        ASSERT_TRUE(client.addCaCertificates(certificates.Authority()));
    }

    mailtest::TestCertificates certificates;
    QSslConfiguration server, client;
};

// Only EHLO and STARTTLS may appear without "tls: ". After the handshake SmtpHello appears a
// second time, followed by SmtpAuth.
TEST_F(StartTlsOverSocket, TheLoginGoesOnlyOverTlsAndEachStepIsShown) {
    StartTlsServer tlsServer(server);
    SocketLineChannel channel;
    channel.SetTlsConfiguration(client);
    mail::SmtpExchange smtp(channel, Job(tlsServer.Port(), ConnectionSecurity::StartTls, true),
                            mail::MailTimeouts::AllOf(5000));
    Outcome o = RunExchange(smtp, channel);
    EXPECT_TRUE(o.ok);
    // The server may still be receiving lines after Run returns, so the test waits until the
    // encrypted QUIT has arrived.
    EXPECT_TRUE(mailtest::WaitFor([&] { return tlsServer.commands.contains("tls: QUIT"); }, 3000));
    EXPECT_EQ(tlsServer.commands,
              (QStringList{"EHLO pc1", "STARTTLS", "tls: EHLO pc1", "tls: AUTH PLAIN AGFsaWNlAHMzY3JldA==",
                           "tls: RSET", "tls: MAIL FROM:<me@x.jp>", "tls: RCPT TO:<you@y.jp>", "tls: DATA",
                           "tls: QUIT"}));
    EXPECT_EQ(tlsServer.data, "Subject: s\r\n\r\nbody\r\n");
    EXPECT_EQ(o.steps, (std::vector<MailStep>{MailStep::SmtpGreeting, MailStep::SmtpHello, MailStep::SmtpStartTls,
                                              MailStep::SmtpTls, MailStep::SmtpHello, MailStep::SmtpAuth,
                                              MailStep::SmtpReset, MailStep::SmtpMailFrom, MailStep::SmtpRcptTo,
                                              MailStep::SmtpData, MailStep::SmtpText, MailStep::Done}));
    EXPECT_TRUE(o.shown.contains(QStringLiteral("SMTPサーバで認証しています")));
}

// What comes in the clear after the answer to STARTTLS could have been put there by
// anyone on the way; read as the server's answers, it would have put the exchange out of
// step (and would have been the answer to the login).
TEST_F(StartTlsOverSocket, RepliesSlippedInBeforeTheHandshakeAreDropped) {
    StartTlsServer tlsServer(server);
    // This is a full second EHLO answer plus a 235. If they were taken as replies, they would
    // answer the next EHLO and the AUTH, and every later reply would be one step off; the run
    // succeeds, and AUTH still goes over TLS, only if they are dropped.
    tlsServer.afterStartTls = "250-mx\r\n250 AUTH PLAIN\r\n235 ok\r\n";
    SocketLineChannel channel;
    channel.SetTlsConfiguration(client);
    mail::SmtpExchange smtp(channel, Job(tlsServer.Port(), ConnectionSecurity::StartTls, true),
                            mail::MailTimeouts::AllOf(5000));
    Outcome o = RunExchange(smtp, channel);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(tlsServer.data, "Subject: s\r\n\r\nbody\r\n");
    EXPECT_TRUE(tlsServer.commands.contains("tls: AUTH PLAIN AGFsaWNlAHMzY3JldA=="));
}

TEST_F(StartTlsOverSocket, WithoutTheAuthorityTheCertificateIsRefused) {
    StartTlsServer tlsServer(server);
    // No TLS configuration is set, so the test's authority is unknown and the handshake is refused
    // with an unknown issuer. Nothing is sent after STARTTLS.
    SocketLineChannel channel;  // the system's authorities only
    mail::SmtpExchange smtp(channel, Job(tlsServer.Port(), ConnectionSecurity::StartTls, true),
                            mail::MailTimeouts::AllOf(5000));
    Outcome o = RunExchange(smtp, channel);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.failedAt, MailStep::SmtpTls);
    EXPECT_EQ(o.why, MailFailure::CertificateUnknownIssuer);
    EXPECT_EQ(tlsServer.commands, (QStringList{"EHLO pc1", "STARTTLS"}));
}

}  // namespace
