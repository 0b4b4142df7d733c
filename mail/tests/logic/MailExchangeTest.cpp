/*
 * Drives the SMTP and POP3 exchanges as event-driven state machines against a RecordingChannel,
 * which logs each open, send, wait and close as a line of text. A test calls Start, then Opened,
 * then feeds server lines through LineReceived, or ends early with TimedOut, Cancel or
 * ConnectionLost. It then compares the channel's log and the exchange's end state: Succeeded,
 * Finished, FailedStep, Failure and FailedReply. SMTP goes through the greeting, EHLO (HELO if
 * refused), RSET, MAIL FROM, RCPT TO, DATA, the text and QUIT. POP3 logs in with USER and PASS or
 * with one APOP line.
 */
#include "mail/logic/MailExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingChannel.h"

namespace {

using mail::MailStep;

using mailtest::Distinct;
using mailtest::RecordingChannel;

// The fields are, in order, the host, port, hello name, sender, recipient and message text. The
// text already ends in the lone dot line, and tests find it in the log by the word "body".
mail::SmtpJob Job() { return {"smtp.example", 2525, "pc1", "me@x.jp", "you@y.jp", "Subject: s\r\n\r\nbody\r\n.\r\n"}; }

TEST(SmtpExchange, WholeExchangeWithTheTimeOfEachStep) {
    RecordingChannel ch;
    mail::SmtpExchange smtp(ch, Job(), Distinct());
    smtp.Start();
    EXPECT_EQ(smtp.Step(), MailStep::SmtpConnect);
    smtp.Opened();
    // A hyphen after the code marks a line as continuing the reply. So "220-first" sends nothing,
    // and EHLO goes out only after "220 ready". The three 250 lines form one reply to EHLO. A 251
    // is taken as acceptance of RCPT.
    for (const char* line : {"220-first", "220 ready", "250-hello", "250-AUTH LOGIN PLAIN", "250 SIZE",
                             "250 reset", "250 sender ok", "251 forwarded", "354 go on", "250 queued"})
        smtp.LineReceived(line);
    EXPECT_TRUE(smtp.Succeeded());
    EXPECT_EQ(ch.log, (std::vector<std::string>{
                          "open smtp.example:2525 1", "wait 2/2",
                          "send EHLO pc1\r\n", "wait 3/3",
                          "send RSET\r\n", "wait 3/3",
                          "send MAIL FROM:<me@x.jp>\r\n", "wait 4/4",
                          "send RCPT TO:<you@y.jp>\r\n", "wait 5/5",
                          "send DATA\r\n", "wait 6/6",
                          "send Subject: s\r\n\r\nbody\r\n.\r\n", "wait 8/7",
                          "send QUIT\r\n", "close"}));
}

TEST(SmtpExchange, HeloAfterARefusedEhloAndAnyAnswerToRset) {
    RecordingChannel ch;
    mail::SmtpExchange smtp(ch, Job(), Distinct());
    smtp.Start();
    smtp.Opened();
    // A 502 to EHLO makes the exchange retry with HELO. After the 250 to HELO, a 500 to RSET still
    // leads on to MAIL FROM. Log entries 0 to 3 are the open, a wait, EHLO and a wait, so HELO is
    // entry 4 and RSET entry 6.
    for (const char* line : {"220 ready", "502 no", "250 hi", "500 what", "250 ok", "250 ok", "354 go", "250 ok"})
        smtp.LineReceived(line);
    EXPECT_TRUE(smtp.Succeeded());
    EXPECT_EQ(ch.log[4], "send HELO pc1\r\n");
    EXPECT_EQ(ch.log[6], "send RSET\r\n");
}

// Each failing answer ends the exchange at its step and says QUIT; the text goes out only
// after a 354.
TEST(SmtpExchange, FailingAnswers) {
    using mail::MailFailure;
    // Cases with no reason expect MailFailure::None and an empty reply. A reply of the wrong kind
    // fails its step without a reason: 250 to the greeting, 252 to RCPT, 250 to DATA, or a line
    // that is not a reply code. A 5xx gives Refused, or RecipientRefused at RCPT, and a 4xx gives
    // TryLater.
    const struct {
        std::vector<const char*> lines;
        MailStep failedAt;
        MailFailure why = MailFailure::None;
        const char* reply = "";  // the reply line the user is shown
    } cases[] = {
        {{"554 go away"}, MailStep::SmtpGreeting, MailFailure::Refused, "554 go away"},
        {{"250 wrong greeting"}, MailStep::SmtpGreeting},
        {{"220 ok", "500 no", "501 no"}, MailStep::SmtpHello, MailFailure::Refused, "501 no"},
        {{"220 ok", "250 ok", "250 ok", "451 later"}, MailStep::SmtpMailFrom, MailFailure::TryLater, "451 later"},
        {{"220 ok", "250 ok", "250 ok", "250 ok", "550 unknown user"}, MailStep::SmtpRcptTo,
         MailFailure::RecipientRefused, "550 unknown user"},
        // A 4xx to RCPT: the server cannot take it now; the reply's last line is shown.
        {{"220 ok", "250 ok", "250 ok", "250 ok", "450-4.2.1 mailbox busy", "450 4.2.1 try again later"},
         MailStep::SmtpRcptTo, MailFailure::TryLater, "450 4.2.1 try again later"},
        {{"220 ok", "250 ok", "250 ok", "250 ok", "252 cannot verify"}, MailStep::SmtpRcptTo},
        {{"220 ok", "250 ok", "250 ok", "250 ok", "250 ok", "250 not 354"}, MailStep::SmtpData},
        {{"220 ok", "250 ok", "250 ok", "250 ok", "250 ok", "354 go", "552 too big"}, MailStep::SmtpText,
         MailFailure::Refused, "552 too big"},
        {{"220 ok", "250 ok", "250 ok", "250 ok", "250 ok", "354 go", "500 Line too long"}, MailStep::SmtpText,
         MailFailure::Refused, "500 Line too long"},
        {{"hello?"}, MailStep::SmtpGreeting},
        {{"22"}, MailStep::SmtpGreeting},
    };
    for (const auto& c : cases) {
        // The last server line names each case in the failure output.
        SCOPED_TRACE(c.lines.back());
        RecordingChannel ch;
        mail::SmtpExchange smtp(ch, Job(), Distinct());
        smtp.Start();
        smtp.Opened();
        for (const char* line : c.lines) smtp.LineReceived(line);
        EXPECT_TRUE(smtp.Finished());
        EXPECT_FALSE(smtp.Succeeded());
        EXPECT_EQ(smtp.FailedStep(), c.failedAt);
        EXPECT_EQ(static_cast<int>(smtp.Failure()), static_cast<int>(c.why));
        EXPECT_EQ(smtp.FailedReply(), c.reply);
        ASSERT_GE(ch.log.size(), 2u);
        EXPECT_EQ(ch.log[ch.log.size() - 2], "send QUIT\r\n");
        EXPECT_EQ(ch.log.back(), "close");
        const bool textSent = std::any_of(ch.log.begin(), ch.log.end(), [](const std::string& e) {
            return e.find("body") != std::string::npos;
        });
        EXPECT_EQ(textSent, c.failedAt == MailStep::SmtpText);
    }
}

TEST(SmtpExchange, TimeOutCancelAndLostConnection) {
    {  // a silent server: QUIT is still said
        // Silence after the connection opened still ends with QUIT before close, and the failure
        // is placed at the greeting step.
        RecordingChannel ch;
        mail::SmtpExchange smtp(ch, Job(), Distinct());
        smtp.Start();
        smtp.Opened();
        smtp.TimedOut();
        EXPECT_EQ(smtp.FailedStep(), MailStep::SmtpGreeting);
        EXPECT_EQ(ch.log.back(), "close");
        EXPECT_EQ(ch.log[ch.log.size() - 2], "send QUIT\r\n");
    }
    {  // cancelled while connecting: nothing to say goodbye to
        // Cancel before Opened closes without sending anything and records the failure at
        // SmtpConnect.
        RecordingChannel ch;
        mail::SmtpExchange smtp(ch, Job(), Distinct());
        smtp.Start();
        smtp.Cancel();
        EXPECT_EQ(smtp.FailedStep(), MailStep::SmtpConnect);
        EXPECT_EQ(ch.log, (std::vector<std::string>{"open smtp.example:2525 1", "close"}));
    }
    {  // dropped in the middle: no QUIT, and later events change nothing
        // A lost connection fails the step that was waiting: here SmtpHello, just after the
        // greeting. Events after that send nothing and do not close a second time.
        RecordingChannel ch;
        mail::SmtpExchange smtp(ch, Job(), Distinct());
        smtp.Start();
        smtp.Opened();
        smtp.LineReceived("220 ok");
        smtp.ConnectionLost();
        smtp.LineReceived("250 ok");
        smtp.TimedOut();
        EXPECT_EQ(smtp.FailedStep(), MailStep::SmtpHello);
        EXPECT_EQ(ch.log.back(), "close");
        EXPECT_EQ(std::count(ch.log.begin(), ch.log.end(), "send QUIT\r\n"), 0);
        EXPECT_EQ(std::count(ch.log.begin(), ch.log.end(), "close"), 1);
    }
}

TEST(SmtpExchange, AnAddressWithALineBreakNeverConnects) {
    RecordingChannel ch;
    mail::SmtpJob job = Job();
    // The recipient holds CR LF followed by a second command. The exchange must refuse it at
    // Start, before any open: the only logged action is close.
    job.to = "you@y.jp>\r\nRCPT TO:<other@z.jp";
    mail::SmtpExchange smtp(ch, job, Distinct());
    smtp.Start();
    EXPECT_TRUE(smtp.Finished());
    EXPECT_FALSE(smtp.Succeeded());
    EXPECT_EQ(ch.log, std::vector<std::string>{"close"});
}

// Wraps its input in "md5(...)" instead of hashing, so the APOP line shows exactly which text was
// digested.
std::string FakeMd5(std::string_view text) { return "md5(" + std::string(text) + ")"; }

TEST(Pop3Exchange, PlainAndApopLogins) {
    {
        RecordingChannel ch;
        // The last field turns APOP off, so USER and PASS go out one after the other, each after a
        // +OK.
        mail::Pop3Exchange pop(ch, {"pop.example", 1110, "alice", "s3cret", false}, Distinct(), FakeMd5);
        pop.Start();
        pop.Opened();
        for (const char* line : {"+OK ready <1.2@x>", "+OK", "+OK logged in"}) pop.LineReceived(line);
        EXPECT_TRUE(pop.Succeeded());
        EXPECT_EQ(ch.log, (std::vector<std::string>{"open pop.example:1110 1", "wait 9/9",
                                                    "send USER alice\r\n", "wait 9/9",
                                                    "send PASS s3cret\r\n", "wait 9/9",
                                                    "send QUIT\r\n", "close"}));
    }
    {
        RecordingChannel ch;
        // With APOP on, the first <...> of the greeting is joined to the password and digested.
        // The second pair "<more>" is ignored, and one APOP line replaces USER and PASS.
        mail::Pop3Exchange pop(ch, {"pop.example", 110, "alice", "s3cret", true}, Distinct(), FakeMd5);
        pop.Start();
        pop.Opened();
        pop.LineReceived("+OK POP3 server ready <1896.697170952@dbc.mtview.ca.us> and <more>");
        pop.LineReceived("+OK maildrop has 1 message");
        EXPECT_TRUE(pop.Succeeded());
        EXPECT_EQ(ch.log[2], "send APOP alice md5(<1896.697170952@dbc.mtview.ca.us>s3cret)\r\n");
    }
}

TEST(Pop3Exchange, Failures) {
    const struct {
        bool apop;
        std::vector<const char*> lines;
        MailStep failedAt;
    } cases[] = {
        {false, {"-ERR busy"}, MailStep::PopGreeting},
        {false, {"hello"}, MailStep::PopGreeting},
        {true, {"+OK ready without a stamp"}, MailStep::PopGreeting},
        {true, {"+OK ready <unclosed"}, MailStep::PopGreeting},
        {true, {"+OK <a@b>", "-ERR authentication failed"}, MailStep::PopLogin},
        {false, {"+OK", "-ERR no such user"}, MailStep::PopLogin},
        {false, {"+OK", "+OK", "-ERR wrong password"}, MailStep::PopLogin},
        {false, {"+OK", "+OK", "OK"}, MailStep::PopLogin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.back());
        RecordingChannel ch;
        mail::Pop3Exchange pop(ch, {"h", 110, "alice", "pw", c.apop}, Distinct(), FakeMd5);
        pop.Start();
        pop.Opened();
        for (const char* line : c.lines) pop.LineReceived(line);
        EXPECT_TRUE(pop.Finished());
        EXPECT_FALSE(pop.Succeeded());
        EXPECT_EQ(pop.FailedStep(), c.failedAt);
        EXPECT_EQ(ch.log[ch.log.size() - 2], "send QUIT\r\n");
        EXPECT_EQ(ch.log.back(), "close");
    }
}

TEST(ApopTimeStamp, Table) {
    // The stamp runs from the first '<' to the first '>' after it. In "+OK a > b <x<y> z>", the
    // '>' before any '<' is passed over and the inner '<' is kept, giving "<x<y>". "<>" comes back
    // as it is. With no closing '>' the result is empty, which is why such greetings fail.
    EXPECT_EQ(mail::ApopTimeStamp("+OK <1.2@host>"), "<1.2@host>");
    EXPECT_EQ(mail::ApopTimeStamp("+OK a > b <x<y> z>"), "<x<y>");
    EXPECT_EQ(mail::ApopTimeStamp("+OK <>"), "<>");
    EXPECT_EQ(mail::ApopTimeStamp("+OK <open"), "");
    EXPECT_EQ(mail::ApopTimeStamp("+OK ready"), "");
}

}  // namespace
