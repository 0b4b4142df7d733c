// The SMTP and POP3 exchanges over real loopback sockets against a scripted server, run
// behind the progress window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "mail/tests/windows/ExchangeRun.h"
#include "mail/tests/windows/MailTestSupport.h"
#include "mail/windows/MailProgressDlg.h"
#include "mail/windows/MailSender.h"
#include "mail/windows/SocketLineChannel.h"

using mail::MailStep;
using mailtest::Reply;
using mailtest::Outcome;
using mailtest::RunAndCancel;
using mailtest::RunExchange;
using mailtest::ScriptedServer;

namespace {

// Every time-out of RunSmtp and RunPop is 400 ms by default, so a silent server ends a case in
// well under a second while loopback replies still have time to arrive.
constexpr int kShort = 400;

// The leading-dot line is already doubled as "..dot", and the text ends with the lone "." line;
// Success expects the server to hold the text without that last ".\r\n", with "..dot" kept as
// sent.
const char kText[] = "Subject: s\r\n\r\n..dot\r\nbody\r\n.\r\n";

// A zero port means the scripted server's own port; a nonzero port or another host aims the
// exchange elsewhere, and the server then stays unused. The channel and exchange live only for
// this one run.
Outcome RunSmtp(ScriptedServer& server, int port = 0, std::string host = "127.0.0.1",
                mail::MailTimeouts timeouts = mail::MailTimeouts::AllOf(kShort)) {
    SocketLineChannel channel;
    // The job's host, port, hello name, sender, recipient and text, as the expected EHLO, MAIL
    // FROM and RCPT TO lines show.
    mail::SmtpExchange smtp(channel, {host, port ? port : server.Port(), "pc1", "me@x.jp", "you@y.jp", kText},
                            timeouts);
    return RunExchange(smtp, channel);
}

// Waits until the client has hung up, so every line it sent has arrived.
void AwaitHangUp(ScriptedServer& server) { mailtest::WaitFor([&] { return server.peerClosed; }, 3000); }

TEST(SmtpOverSocket, Success) {
    ScriptedServer server;
    Outcome o = RunSmtp(server);
    EXPECT_TRUE(o.ok);
    // Run can return while lines are still in flight to the server; waiting for the hang-up makes
    // the command list complete, with QUIT last.
    AwaitHangUp(server);
    EXPECT_EQ(server.commands, (std::vector<QByteArray>{"EHLO pc1", "RSET", "MAIL FROM:<me@x.jp>",
                                                         "RCPT TO:<you@y.jp>", "DATA", "QUIT"}));
    EXPECT_EQ(server.data, "Subject: s\r\n\r\n..dot\r\nbody\r\n");
    EXPECT_EQ(o.steps, (std::vector<MailStep>{MailStep::SmtpGreeting, MailStep::SmtpHello,
                                              MailStep::SmtpReset, MailStep::SmtpMailFrom,
                                              MailStep::SmtpRcptTo, MailStep::SmtpData,
                                              MailStep::SmtpText, MailStep::Done}));
}

// Every reply the exchange names, each at its step.
TEST(SmtpOverSocket, Replies) {
    // quitArrives is false only where the server hung up first, so no QUIT could reach it; every
    // other failure, time-outs included, still ends with QUIT.
    const struct {
        const char* what;
        Reply greeting;
        std::map<QByteArray, Reply> replies;
        bool ok;
        MailStep failedAt;
        bool quitArrives;
    } cases[] = {
        {"EHLO refused, then HELO", {"220 ok\r\n"}, {{"EHLO", {"502 5.5.1 not here\r\n"}}}, true, MailStep::Idle, true},
        {"251 on RCPT", {"220 ok\r\n"}, {{"RCPT", {"251 User not local; will forward\r\n"}}}, true, MailStep::Idle, true},
        {"RSET refused goes on", {"220 ok\r\n"}, {{"RSET", {"502 no\r\n"}}}, true, MailStep::Idle, true},
        {"greeting 421", {"421 busy\r\n"}, {}, false, MailStep::SmtpGreeting, true},
        {"greeting 554 in two lines", {"554-no\r\n554 go away\r\n"}, {}, false, MailStep::SmtpGreeting, true},
        {"EHLO and HELO refused", {"220 ok\r\n"}, {{"EHLO", {"500 what\r\n"}}, {"HELO", {"501 no\r\n"}}}, false, MailStep::SmtpHello, true},
        {"MAIL 451", {"220 ok\r\n"}, {{"MAIL", {"451 4.3.0 later\r\n"}}}, false, MailStep::SmtpMailFrom, true},
        {"MAIL 553", {"220 ok\r\n"}, {{"MAIL", {"553 bad sender\r\n"}}}, false, MailStep::SmtpMailFrom, true},
        {"RCPT 450", {"220 ok\r\n"}, {{"RCPT", {"450 mailbox busy\r\n"}}}, false, MailStep::SmtpRcptTo, true},
        {"RCPT 550", {"220 ok\r\n"}, {{"RCPT", {"550 no such user\r\n"}}}, false, MailStep::SmtpRcptTo, true},
        {"DATA 451", {"220 ok\r\n"}, {{"DATA", {"451 later\r\n"}}}, false, MailStep::SmtpData, true},
        {"DATA 554", {"220 ok\r\n"}, {{"DATA", {"554 no\r\n"}}}, false, MailStep::SmtpData, true},
        {"end of text 452", {"220 ok\r\n"}, {{".", {"452 no room\r\n"}}}, false, MailStep::SmtpText, true},
        {"end of text 552", {"220 ok\r\n"}, {{".", {"552 too big\r\n"}}}, false, MailStep::SmtpText, true},
        {"silent server", {""}, {}, false, MailStep::SmtpGreeting, true},
        {"silent after the text", {"220 ok\r\n"}, {{".", {""}}}, false, MailStep::SmtpText, true},
        {"dropped in the middle of a reply", {"220 ok\r\n"}, {{"EHLO", {"250-first\r\n25", true}}}, false, MailStep::SmtpHello, false},
        {"dropped before the greeting", {"", true}, {}, false, MailStep::SmtpGreeting, false},
        {"not a reply", {"hello there\r\n"}, {}, false, MailStep::SmtpGreeting, true},
        {"a line without end", {QByteArray(SocketLineChannel::kMaxLineLength + 10, 'x')}, {}, false, MailStep::SmtpGreeting, true},
    };
    // Each case gets a fresh server on its own port, so no case's commands or data leak into the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer server;
        server.greeting = c.greeting;
        server.replies = c.replies;
        Outcome o = RunSmtp(server);
        EXPECT_EQ(o.ok, c.ok);
        EXPECT_EQ(o.failedAt, c.failedAt);
        AwaitHangUp(server);
        EXPECT_EQ(!server.commands.empty() && server.commands.back() == "QUIT", c.quitArrives);
        // The server collects text only after a 354 to DATA; any failure before the text step must
        // therefore leave data empty.
        if (!c.ok && c.failedAt != MailStep::SmtpText) EXPECT_TRUE(server.data.isEmpty());
        // The one case checked beyond the table: HELO follows a refused EHLO and carries the same
        // hello name.
        if (std::string(c.what) == "EHLO refused, then HELO") {
            EXPECT_EQ(server.commands[0], "EHLO pc1");
            EXPECT_EQ(server.commands[1], "HELO pc1");
        }
    }
}

// Only the greeting time-out is short, 300 ms, and the others are 60 s; an end between 250 and
// 5000 ms shows that exact time-out ended the wait. The 20 ms ticker counting at least 5 shows the
// event loop kept running meanwhile.
TEST(SmtpOverSocket, TimeOutsEndTheWaitWithoutHangingTheWindow) {
    ScriptedServer server;
    server.greeting = {""};
    mail::MailTimeouts t = mail::MailTimeouts::AllOf(60'000);
    t.smtpGreeting = 300;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    Outcome o = RunSmtp(server, 0, "127.0.0.1", t);
    EXPECT_FALSE(o.ok);
    EXPECT_GE(o.ms, 250);
    EXPECT_LT(o.ms, 5000);
    EXPECT_GE(ticks, 5);  // timers kept firing during the wait
}

// The probe frees its port when it goes out of scope, so connecting to closedPort is refused.
TEST(SmtpOverSocket, RefusedAndUnknownHosts) {
    int closedPort;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    ScriptedServer unused;
    Outcome refused = RunSmtp(unused, closedPort);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.failedAt, MailStep::SmtpConnect);
    mail::MailTimeouts t = mail::MailTimeouts::AllOf(3000);
    // The .invalid domain never resolves; the 3000 ms time-outs leave room for the failed lookup.
    Outcome unknown = RunSmtp(unused, 25, "no-such-host.invalid", t);
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.failedAt, MailStep::SmtpConnect);
    // Neither run reached the scripted server; both failed while connecting.
    EXPECT_EQ(unused.connections, 0);
}

// With the default time-outs only Cancel can end the run in under 3000 ms. RunAndCancel presses it
// 100 ms after the window shows, while the greeting is awaited, and the server still receives QUIT
// as its only command.
TEST(SmtpOverSocket, CancelEndsASilentWaitAtOnce) {
    ScriptedServer server;
    server.greeting = {""};
    SocketLineChannel channel;
    mail::SmtpExchange smtp(channel, {"127.0.0.1", server.Port(), "pc1", "a@b", "c@d", kText},
                            mail::MailTimeouts());  // the real ones: minutes
    QString shownStep;
    Outcome o = RunAndCancel(smtp, channel, &shownStep);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.failedAt, MailStep::SmtpGreeting);
    EXPECT_LT(o.ms, 3000);
    EXPECT_EQ(shownStep, QStringLiteral("SMTPサーバの応答を待っています"));
    AwaitHangUp(server);
    EXPECT_EQ(server.commands, std::vector<QByteArray>{"QUIT"});
}

// Md5Hex is the digest used for APOP; plain logins do not use it.
Outcome RunPop(ScriptedServer& server, const std::string& user, const std::string& password, bool apop) {
    SocketLineChannel channel;
    mail::Pop3Exchange pop(channel, {"127.0.0.1", server.Port(), user, password, apop},
                           mail::MailTimeouts::AllOf(kShort), Md5Hex);
    return RunExchange(pop, channel);
}

// The plain login sends USER then PASS. The APOP login combines the greeting's time stamp with the
// password, and the digest it sends must match the expected one.
TEST(Pop3OverSocket, Logins) {
    {
        ScriptedServer server(ScriptedServer::Kind::Pop3);
        EXPECT_TRUE(RunPop(server, "alice", "s3cret", false).ok);
        AwaitHangUp(server);
        EXPECT_EQ(server.commands, (std::vector<QByteArray>{"USER alice", "PASS s3cret", "QUIT"}));
    }
    {  // the example of RFC 1939
        ScriptedServer server(ScriptedServer::Kind::Pop3);
        server.greeting = {"+OK POP3 server ready <1896.697170952@dbc.mtview.ca.us>\r\n"};
        EXPECT_TRUE(RunPop(server, "mrose", "tanstaaf", true).ok);
        AwaitHangUp(server);
        EXPECT_EQ(server.commands,
                  (std::vector<QByteArray>{"APOP mrose c4c9334bac560ecc979e58001b3e22fb", "QUIT"}));
    }
}

// Each case lists the exact commands the server must see. APOP without a time stamp fails at the
// greeting before any login is sent. In the "dropped" case the server hung up, so no QUIT arrives.
TEST(Pop3OverSocket, Failures) {
    const struct {
        const char* what;
        bool apop;
        Reply greeting;
        std::map<QByteArray, Reply> replies;
        MailStep failedAt;
        std::vector<QByteArray> commands;
    } cases[] = {
        {"APOP without a time stamp", true, {"+OK ready\r\n"}, {}, MailStep::PopGreeting, {"QUIT"}},
        {"greeting -ERR", false, {"-ERR go away\r\n"}, {}, MailStep::PopGreeting, {"QUIT"}},
        {"user refused", false, {"+OK\r\n"}, {{"USER", {"-ERR who\r\n"}}}, MailStep::PopLogin, {"USER u", "QUIT"}},
        {"password refused", false, {"+OK\r\n"}, {{"PASS", {"-ERR wrong\r\n"}}}, MailStep::PopLogin, {"USER u", "PASS p", "QUIT"}},
        {"APOP refused", true, {"+OK <a@b>\r\n"}, {{"APOP", {"-ERR wrong\r\n"}}}, MailStep::PopLogin,
         {QByteArray("APOP u ") + QByteArray::fromStdString(Md5Hex("<a@b>p")), "QUIT"}},
        {"silent server", false, {""}, {}, MailStep::PopGreeting, {"QUIT"}},
        {"silent after USER", false, {"+OK\r\n"}, {{"USER", {""}}}, MailStep::PopLogin, {"USER u", "QUIT"}},
        {"dropped", false, {"+OK\r\n"}, {{"USER", {"+O", true}}}, MailStep::PopLogin, {"USER u"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer server(ScriptedServer::Kind::Pop3);
        server.greeting = c.greeting;
        server.replies = c.replies;
        Outcome o = RunPop(server, "u", "p", c.apop);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.failedAt, c.failedAt);
        AwaitHangUp(server);
        EXPECT_EQ(server.commands, c.commands);
    }
}

}  // namespace
