// SMTP and POP3 over TLS (STARTTLS / STLS and TLS from the start) and SMTP AUTH.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingChannel.h"
#include "mail/logic/MailExchange.h"

namespace {

using mail::ConnectionSecurity;
using mail::MailFailure;
using mail::MailStep;
using mail::TlsFailure;
using mailtest::Distinct;
using mailtest::RecordingChannel;
using Log = std::vector<std::string>;

// Drives the SMTP and POP3 exchanges through scripted server replies and TLS outcomes, then checks
// the result and the exact calls each exchange made on a RecordingChannel. Play starts an
// exchange, reports the connection as opened and feeds each Event in order, so a test states the
// whole conversation as data. Each channel call becomes one log entry, and Distinct gives every
// timeout its own number, so an entry such as "wait 11/11" shows which step the exchange was
// waiting in. The cases cover STARTTLS and TLS from the start, the choice between AUTH PLAIN and
// AUTH LOGIN, and failures that must stop before MAIL FROM.
const char kText[] = "Subject: s\r\n\r\nbody\r\n.\r\n";

// Port 587 and fixed addresses and text; a login is attached only when asked for.
mail::SmtpJob Job(ConnectionSecurity security, bool login) {
    mail::SmtpJob job{"smtp.example", 587, "pc1", "me@x.jp", "you@y.jp", kText, security, std::nullopt};
    if (login) job.login = mail::SmtpLogin{"alice", "s3cret"};
    return job;
}

// One event for the exchange: a reply line, or the end of the TLS handshake.
struct Event {
    // Line carries a reply in line and TlsFails carries its reason in why; Tls becomes TlsReady
    // and Silence becomes TimedOut, with the unused fields left at their defaults.
    enum Kind { Line, Tls, TlsFails, Silence } kind;
    const char* line = "";
    TlsFailure why = TlsFailure::Other;
};
Event L(const char* line) { return {Event::Line, line}; }
const Event kTlsReady{Event::Tls};
Event TlsRefused(TlsFailure why) { return {Event::TlsFails, "", why}; }
const Event kSilence{Event::Silence};

// If Start already finished the exchange (a password with no encryption), Opened and the events
// are skipped, so the test sees only what Start did. Events are delivered with no check in
// between, so events after the end still reach the exchange.
void Play(mail::MailExchange& exchange, const std::vector<Event>& events) {
    exchange.Start();
    if (exchange.Finished()) return;
    exchange.Opened();
    for (const Event& e : events) {
        switch (e.kind) {
            case Event::Line: exchange.LineReceived(e.line); break;
            case Event::Tls: exchange.TlsReady(); break;
            case Event::TlsFails: exchange.TlsFailed(e.why); break;
            case Event::Silence: exchange.TimedOut(); break;
        }
    }
}

bool Said(const Log& log, const std::string& prefix) {
    return std::any_of(log.begin(), log.end(), [&](const std::string& e) { return e.starts_with(prefix); });
}

TEST(SmtpOverTls, StartTlsThenAuthPlainWithWhatTheSecondEhloOffers) {
    RecordingChannel ch;
    mail::SmtpExchange smtp(ch, Job(ConnectionSecurity::StartTls, true), Distinct());
    // Before TLS the server offers PLAIN; after it, LOGIN only: the second answer decides.
    Play(smtp, {L("220 ready"), L("250-mx"), L("250-AUTH PLAIN"), L("250 STARTTLS"), L("220 go ahead")});
    // The 220 after STARTTLS leaves the exchange in the TLS step, still unencrypted, until
    // TlsReady.
    EXPECT_EQ(smtp.Step(), MailStep::SmtpTls);
    EXPECT_FALSE(smtp.Encrypted());
    // The rest is fed by hand because Play would call Start and Opened again. The second EHLO
    // offers only LOGIN, so its two 334 prompts are answered in turn and the 250 lines then answer
    // RSET, MAIL FROM and RCPT TO.
    for (const Event& e : {kTlsReady, L("250-mx"), L("250 AUTH LOGIN"), L("334 VXNlcm5hbWU6"),
                           L("334 UGFzc3dvcmQ6"), L("235 2.7.0 ok"), L("250 reset"), L("250 ok"),
                           L("250 ok"), L("354 go"), L("250 queued")}) {
        if (e.kind == Event::Tls) smtp.TlsReady();
        else smtp.LineReceived(e.line);
    }
    EXPECT_TRUE(smtp.Succeeded());
    EXPECT_TRUE(smtp.Encrypted());
    // Waits read reply/write from Distinct: 2 for the greeting, 3 for EHLO, STARTTLS and RSET, 11
    // for each AUTH step, and 8/7 after the body, the end-of-data reply limit with the data-block
    // write limit. No greeting is awaited after "tls 10"; EHLO follows at once.
    EXPECT_EQ(ch.log, (Log{"open smtp.example:587 1", "wait 2/2",
                           "send EHLO pc1\r\n", "wait 3/3",
                           "send STARTTLS\r\n", "wait 3/3",
                           "tls 10",
                           "send EHLO pc1\r\n", "wait 3/3",
                           "send AUTH LOGIN\r\n", "wait 11/11",
                           "send YWxpY2U=\r\n", "wait 11/11",
                           "send czNjcmV0\r\n", "wait 11/11",
                           "send RSET\r\n", "wait 3/3",
                           "send MAIL FROM:<me@x.jp>\r\n", "wait 4/4",
                           "send RCPT TO:<you@y.jp>\r\n", "wait 5/5",
                           "send DATA\r\n", "wait 6/6",
                           std::string("send ") + kText, "wait 8/7",
                           "send QUIT\r\n", "close"}));
}

TEST(SmtpOverTls, TlsFromTheStartHandshakesBeforeTheGreetingAndPrefersPlain) {
    RecordingChannel ch;
    mail::SmtpExchange smtp(ch, Job(ConnectionSecurity::Tls, true), Distinct());
    smtp.Start();
    smtp.Opened();
    // With TLS from the start, Opened goes straight to the handshake; the greeting wait comes only
    // after TlsReady, at index 2.
    EXPECT_EQ(ch.log, (Log{"open smtp.example:587 1", "tls 10"}));
    EXPECT_EQ(smtp.Step(), MailStep::SmtpTls);
    smtp.TlsReady();
    // Both LOGIN (also in the AUTH= form) and PLAIN are offered and PLAIN wins, so one 235 ends
    // authentication and RSET is the next command, at index 7.
    for (const char* line : {"220 ready", "250-mx", "250-AUTH=LOGIN", "250 AUTH LOGIN PLAIN CRAM-MD5",
                             "235 ok", "250 ok", "250 ok", "250 ok", "354 go", "250 ok"})
        smtp.LineReceived(line);
    EXPECT_TRUE(smtp.Succeeded());
    ASSERT_GE(ch.log.size(), 7u);
    EXPECT_EQ(ch.log[2], "wait 2/2");
    EXPECT_EQ(ch.log[5], "send AUTH PLAIN AGFsaWNlAHMzY3JldA==\r\n");  // "\0alice\0s3cret"
    EXPECT_EQ(ch.log[7], "send RSET\r\n");
}

TEST(SmtpOverTls, WithoutALoginTheMailGoesAsBeforeButEncrypted) {
    RecordingChannel ch;
    mail::SmtpExchange smtp(ch, Job(ConnectionSecurity::StartTls, false), Distinct());
    Play(smtp, {L("220 ready"), L("250-mx"), L("250 STARTTLS"), L("220 go"), kTlsReady,
                // HELO after a refused EHLO is all right once the connection is encrypted
                L("502 no"), L("250 hi"), L("250 ok"), L("250 ok"), L("250 ok"), L("354 go"),
                L("250 ok")});
    EXPECT_TRUE(smtp.Succeeded());
    EXPECT_TRUE(Said(ch.log, "send HELO pc1"));
    EXPECT_FALSE(Said(ch.log, "send AUTH"));
}

TEST(SmtpOverTls, APasswordNeverGoesOverAPlainConnection) {
    RecordingChannel ch;
    mail::SmtpExchange smtp(ch, Job(ConnectionSecurity::None, true), Distinct());
    // A login with ConnectionSecurity::None is refused inside Start, before Open, so Close is the
    // only channel call.
    smtp.Start();
    EXPECT_TRUE(smtp.Finished());
    EXPECT_FALSE(smtp.Succeeded());
    EXPECT_EQ(smtp.Failure(), MailFailure::NotEncrypted);
    EXPECT_EQ(ch.log, Log{"close"});  // not even connected
}

// Every failure stops before MAIL FROM, names its reason where there is one, and sends
// the password only over TLS.
TEST(SmtpOverTls, Failures) {
    // Each case gives the security mode, whether a login is set, the events after Opened, and the
    // step and reason the exchange must end with.
    const struct {
        const char* what;
        ConnectionSecurity security;
        bool login;
        std::vector<Event> events;
        MailStep failedAt;
        MailFailure why;
        bool quit;  // QUIT said: never over a connection whose TLS failed
    } cases[] = {
        {"STARTTLS not offered", ConnectionSecurity::StartTls, false,
         {L("220 ok"), L("250-mx"), L("250 AUTH PLAIN")}, MailStep::SmtpHello, MailFailure::NoStartTls, true},
        {"STARTTLS refused", ConnectionSecurity::StartTls, true,
         {L("220 ok"), L("250-mx"), L("250 STARTTLS"), L("454 TLS not available")},
         MailStep::SmtpStartTls, MailFailure::NoStartTls, true},
        {"EHLO refused, HELO cannot start TLS", ConnectionSecurity::StartTls, false,
         {L("220 ok"), L("502 no")}, MailStep::SmtpHello, MailFailure::Refused, true},
        {"EHLO refused, HELO cannot log in", ConnectionSecurity::Tls, true,
         {kTlsReady, L("220 ok"), L("500 what")}, MailStep::SmtpHello, MailFailure::Refused, true},
        {"expired", ConnectionSecurity::StartTls, true,
         {L("220 ok"), L("250-mx"), L("250 STARTTLS"), L("220 go"), TlsRefused(TlsFailure::Expired)},
         MailStep::SmtpTls, MailFailure::CertificateExpired, false},
        {"wrong host", ConnectionSecurity::Tls, true, {TlsRefused(TlsFailure::WrongHost)},
         MailStep::SmtpTls, MailFailure::CertificateWrongHost, false},
        {"unknown issuer", ConnectionSecurity::Tls, false, {TlsRefused(TlsFailure::UnknownIssuer)},
         MailStep::SmtpTls, MailFailure::CertificateUnknownIssuer, false},
        {"handshake broken", ConnectionSecurity::Tls, false, {TlsRefused(TlsFailure::Other)},
         MailStep::SmtpTls, MailFailure::TlsFailed, false},
        {"handshake silent", ConnectionSecurity::Tls, true, {kSilence}, MailStep::SmtpTls, MailFailure::None, false},
        {"no mechanism we know", ConnectionSecurity::Tls, true,
         {kTlsReady, L("220 ok"), L("250-mx"), L("250 AUTH CRAM-MD5 XOAUTH2")},
         MailStep::SmtpHello, MailFailure::NoAuthMechanism, true},
        {"no AUTH at all", ConnectionSecurity::Tls, true, {kTlsReady, L("220 ok"), L("250 mx")},
         MailStep::SmtpHello, MailFailure::NoAuthMechanism, true},
        {"PLAIN refused", ConnectionSecurity::Tls, true,
         {kTlsReady, L("220 ok"), L("250-mx"), L("250 AUTH PLAIN"), L("535 5.7.8 bad credentials")},
         MailStep::SmtpAuth, MailFailure::AuthRefused, true},
        {"LOGIN password refused", ConnectionSecurity::Tls, true,
         {kTlsReady, L("220 ok"), L("250-mx"), L("250 AUTH LOGIN"), L("334 VXNlcm5hbWU6"),
          L("334 UGFzc3dvcmQ6"), L("535 no")},
         MailStep::SmtpAuth, MailFailure::AuthRefused, true},
        {"PLAIN answered with a question", ConnectionSecurity::Tls, true,
         {kTlsReady, L("220 ok"), L("250-mx"), L("250 AUTH PLAIN"), L("334 ")},
         MailStep::SmtpAuth, MailFailure::None, true},
        {"AUTH unavailable for now", ConnectionSecurity::Tls, true,
         {kTlsReady, L("220 ok"), L("250-mx"), L("250 AUTH PLAIN"), L("454 4.7.0 try later")},
         MailStep::SmtpAuth, MailFailure::TryLater, true},
    };
    // A timeout or a 334 in answer to AUTH PLAIN ends with reason None; each certificate or
    // handshake failure maps to its own MailFailure and ends without QUIT. Missing STARTTLS or a
    // missing or unknown AUTH mechanism fails at the hello step, a 454 to STARTTLS at the STARTTLS
    // step; a 454 to AUTH gives TryLater and a 535 AuthRefused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingChannel ch;
        mail::SmtpExchange smtp(ch, Job(c.security, c.login), Distinct());
        Play(smtp, c.events);
        EXPECT_TRUE(smtp.Finished());
        EXPECT_FALSE(smtp.Succeeded());
        EXPECT_EQ(smtp.FailedStep(), c.failedAt);
        EXPECT_EQ(smtp.Failure(), c.why);
        EXPECT_EQ(Said(ch.log, "send QUIT"), c.quit);
        EXPECT_EQ(ch.log.back(), "close");
        EXPECT_FALSE(Said(ch.log, "send MAIL"));
        // The password goes out (in AUTH PLAIN or as LOGIN's answer) only after TLS.
        if (!smtp.Encrypted()) EXPECT_FALSE(Said(ch.log, "send AUTH")) << c.what;
    }
}

TEST(SmtpOverTls, EventsAfterTheEndChangeNothing) {
    RecordingChannel ch;
    mail::SmtpExchange smtp(ch, Job(ConnectionSecurity::Tls, false), Distinct());
    smtp.Start();
    smtp.Opened();
    // Cancel in the TLS step ends the exchange with no reason; the later events must add no
    // channel calls and leave the step and reason as they were.
    smtp.Cancel();
    const Log before = ch.log;
    smtp.TlsReady();
    smtp.TlsFailed(TlsFailure::Expired);
    smtp.LineReceived("220 ok");
    EXPECT_EQ(ch.log, before);
    EXPECT_EQ(smtp.FailedStep(), MailStep::SmtpTls);
    EXPECT_EQ(smtp.Failure(), MailFailure::None);
}

TEST(ReadEhloReply, FindsStartTlsAndTheMechanisms) {
    const struct {
        std::vector<std::string> lines;
        bool startTls, plain, login;
    } cases[] = {
        {{"mx", "AUTH PLAIN LOGIN", "SIZE 1000"}, false, true, true},
        {{"mx", "AUTH=LOGIN", "STARTTLS"}, true, false, true},
        {{"mx", "auth cram-md5 login", "starttls"}, true, false, true},
        {{"mx", "AUTH CRAM-MD5 XOAUTH2 PLAINX"}, false, false, false},
        {{"AUTH PLAIN STARTTLS"}, false, false, false},  // the first line names the server
        {{"mx", "STARTTLSX", "AUTHPLAIN", "X-AUTH PLAIN"}, false, false, false},
        {{"mx", "AUTH"}, false, false, false},
        {{}, false, false, false},
    };
    // The first reply line is the server's name and is skipped; keywords match whole words in any
    // case, AUTH takes mechanisms after a space or '=', and STARTTLSX, AUTHPLAIN, X-AUTH or PLAINX
    // count for nothing. A bare AUTH or an empty reply yields no capability.
    for (const auto& c : cases) {
        const mail::SmtpExtensions e = mail::ReadEhloReply(c.lines);
        SCOPED_TRACE(c.lines.empty() ? "" : c.lines.back());
        EXPECT_EQ(e.startTls, c.startTls);
        EXPECT_EQ(e.authPlain, c.plain);
        EXPECT_EQ(e.authLogin, c.login);
    }
}

TEST(SecurityOf, OnlyOneAndTwoAskForTls) {
    EXPECT_EQ(mail::SecurityOf(0), ConnectionSecurity::None);
    EXPECT_EQ(mail::SecurityOf(1), ConnectionSecurity::StartTls);
    EXPECT_EQ(mail::SecurityOf(2), ConnectionSecurity::Tls);
    // Values outside 0..2, such as 3 and -1, fall back to None.
    EXPECT_EQ(mail::SecurityOf(3), ConnectionSecurity::None);
    EXPECT_EQ(mail::SecurityOf(-1), ConnectionSecurity::None);
}

// Returns its input wrapped in md5(...), so the log shows exactly which text APOP hashed: the
// greeting's stamp followed by the password.
std::string FakeMd5(std::string_view text) { return "md5(" + std::string(text) + ")"; }

mail::PopLogin Pop(ConnectionSecurity security, bool apop) {
    return {"pop.example", 995, "alice", "s3cret", apop, security};
}

TEST(Pop3OverTls, StlsThenApopWithTheGreetingsStamp) {
    RecordingChannel ch;
    mail::Pop3Exchange pop(ch, Pop(ConnectionSecurity::StartTls, true), Distinct(), FakeMd5);
    Play(pop, {L("+OK ready <1.2@pop>"), L("+OK begin TLS"), kTlsReady, L("+OK logged in")});
    EXPECT_TRUE(pop.Succeeded());
    // After STLS and the handshake no greeting is awaited; APOP goes out at once with the stamp
    // from the greeting read before STLS. Every POP3 wait uses popReply, 9/9.
    EXPECT_EQ(ch.log, (Log{"open pop.example:995 1", "wait 9/9",
                           "send STLS\r\n", "wait 9/9",
                           "tls 10",
                           "send APOP alice md5(<1.2@pop>s3cret)\r\n", "wait 9/9",
                           "send QUIT\r\n", "close"}));
}

TEST(Pop3OverTls, TlsFromTheStartThenUserAndPass) {
    RecordingChannel ch;
    mail::Pop3Exchange pop(ch, Pop(ConnectionSecurity::Tls, false), Distinct(), FakeMd5);
    pop.Start();
    pop.Opened();
    // With TLS from the start the greeting is read only after the handshake, so "wait 9/9" follows
    // "tls 10", while with STLS it comes first.
    EXPECT_EQ(pop.Step(), MailStep::PopTls);
    pop.TlsReady();
    for (const char* line : {"+OK ready", "+OK", "+OK in"}) pop.LineReceived(line);
    EXPECT_TRUE(pop.Succeeded());
    EXPECT_EQ(ch.log, (Log{"open pop.example:995 1", "tls 10", "wait 9/9",
                           "send USER alice\r\n", "wait 9/9",
                           "send PASS s3cret\r\n", "wait 9/9",
                           "send QUIT\r\n", "close"}));
}

TEST(Pop3OverTls, Failures) {
    const struct {
        const char* what;
        ConnectionSecurity security;
        std::vector<Event> events;
        MailStep failedAt;
        MailFailure why;
    } cases[] = {
        {"STLS refused", ConnectionSecurity::StartTls, {L("+OK ready"), L("-ERR no TLS here")},
         MailStep::PopStls, MailFailure::NoStartTls},
        {"expired after STLS", ConnectionSecurity::StartTls,
         {L("+OK ready"), L("+OK"), TlsRefused(TlsFailure::Expired)}, MailStep::PopTls,
         MailFailure::CertificateExpired},
        {"unknown issuer", ConnectionSecurity::Tls, {TlsRefused(TlsFailure::UnknownIssuer)}, MailStep::PopTls,
         MailFailure::CertificateUnknownIssuer},
        {"silent handshake", ConnectionSecurity::Tls, {kSilence}, MailStep::PopTls, MailFailure::None},
    };
    // A refused STLS fails at the STLS step with NoStartTls, certificate failures at the TLS step
    // with their reason, a silent handshake with none; USER and PASS are sent in no case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingChannel ch;
        mail::Pop3Exchange pop(ch, Pop(c.security, false), Distinct(), FakeMd5);
        Play(pop, c.events);
        EXPECT_FALSE(pop.Succeeded());
        EXPECT_EQ(pop.FailedStep(), c.failedAt);
        EXPECT_EQ(pop.Failure(), c.why);
        EXPECT_FALSE(Said(ch.log, "send USER"));
        EXPECT_FALSE(Said(ch.log, "send PASS"));
    }
}

}  // namespace
