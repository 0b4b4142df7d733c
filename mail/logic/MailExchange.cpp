#include "mail/logic/MailExchange.h"

namespace mail {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

// ---- the common part ---------------------------------------------------------------------

void MailExchange::Opened() {
    if (Finished()) return;
    open_ = true;
    OnOpened();
}

void MailExchange::LineReceived(std::string_view line) {
    if (Finished() || !open_) return;
    OnLine(line);
}

void MailExchange::ConnectionLost() {
    if (Finished()) return;
    open_ = false;  // nothing can be said to a closed connection
    Fail();
}

void MailExchange::Connect(MailStep step, const std::string& host, int port, int timeoutMs) {
    step_ = step;
    channel_.Open(host, port, timeoutMs);
}

void MailExchange::Command(MailStep step, std::string_view line, int timeoutMs) {
    step_ = step;
    std::string bytes(line);
    bytes += "\r\n";
    channel_.Send(bytes);
    channel_.ExpectReply(timeoutMs, timeoutMs);
}

void MailExchange::Quit() {
    // The answer to QUIT is not waited for.
    channel_.Send("QUIT\r\n");
    channel_.Close();
    open_ = false;
}

void MailExchange::Fail() {
    if (Finished()) return;
    failedStep_ = step_;
    if (open_) Quit();
    else channel_.Close();
    succeeded_ = false;
    step_ = MailStep::Done;
}

void MailExchange::Succeed() {
    Quit();
    succeeded_ = true;
    step_ = MailStep::Done;
}

// ---- POP3 ----------------------------------------------------------------------------------

std::string ApopTimeStamp(std::string_view greeting) {
    const std::size_t open = greeting.find('<');
    if (open == std::string_view::npos) return {};
    const std::size_t close = greeting.find('>', open);
    if (close == std::string_view::npos) return {};
    return std::string(greeting.substr(open, close + 1 - open));
}

Pop3Exchange::Pop3Exchange(LineChannel& channel, PopLogin login, const MailTimeouts& timeouts,
                           Md5Hex md5)
    : MailExchange(channel), login_(std::move(login)), timeouts_(timeouts), md5_(std::move(md5)) {}

void Pop3Exchange::Start() {
    if (HasLineBreak(login_.user) || HasLineBreak(login_.password)) {
        Fail();  // a line break would end the command early and start another
        return;
    }
    Connect(MailStep::PopConnect, login_.host, login_.port, timeouts_.connect);
}

void Pop3Exchange::OnOpened() {
    step_ = MailStep::PopGreeting;
    awaiting_ = Awaiting::Greeting;
    channel_.ExpectReply(timeouts_.popReply, timeouts_.popReply);
}

void Pop3Exchange::OnLine(std::string_view line) {
    if (!StartsWith(line, "+OK")) {
        Fail();
        return;
    }
    switch (awaiting_) {
        case Awaiting::Greeting:
            if (login_.apop) {
                const std::string stamp = ApopTimeStamp(line);
                if (stamp.empty()) {
                    Fail();
                    return;
                }
                awaiting_ = Awaiting::Apop;
                Command(MailStep::PopLogin, "APOP " + login_.user + " " + md5_(stamp + login_.password),
                        timeouts_.popReply);
            } else {
                awaiting_ = Awaiting::User;
                Command(MailStep::PopLogin, "USER " + login_.user, timeouts_.popReply);
            }
            return;
        case Awaiting::User:
            awaiting_ = Awaiting::Pass;
            Command(MailStep::PopLogin, "PASS " + login_.password, timeouts_.popReply);
            return;
        case Awaiting::Apop:
        case Awaiting::Pass: Succeed(); return;
    }
}

// ---- SMTP ----------------------------------------------------------------------------------

SmtpExchange::SmtpExchange(LineChannel& channel, SmtpJob job, const MailTimeouts& timeouts)
    : MailExchange(channel), job_(std::move(job)), timeouts_(timeouts) {}

void SmtpExchange::Start() {
    if (HasLineBreak(job_.from) || HasLineBreak(job_.to) || HasLineBreak(job_.helloName)) {
        Fail();  // a line break would end the command early and start another
        return;
    }
    Connect(MailStep::SmtpConnect, job_.host, job_.port, timeouts_.connect);
}

void SmtpExchange::OnOpened() {
    step_ = MailStep::SmtpGreeting;
    channel_.ExpectReply(timeouts_.smtpGreeting, timeouts_.smtpGreeting);
}

void SmtpExchange::OnLine(std::string_view line) {
    if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2])) {
        Fail();
        return;
    }
    if (line.size() > 3 && line[3] == '-') return;  // more lines of the same reply follow
    OnReply((line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0'));
}

void SmtpExchange::OnReply(int code) {
    switch (step_) {
        case MailStep::SmtpGreeting:
            if (code != 220) break;
            Command(MailStep::SmtpHello, "EHLO " + job_.helloName, timeouts_.smtpHello);
            return;
        case MailStep::SmtpHello:
            if (code == 250) {
                Command(MailStep::SmtpReset, "RSET", timeouts_.smtpHello);
                return;
            }
            if (heloTried_) break;
            heloTried_ = true;
            Command(MailStep::SmtpHello, "HELO " + job_.helloName, timeouts_.smtpHello);
            return;
        case MailStep::SmtpReset:  // any answer will do
            Command(MailStep::SmtpMailFrom, "MAIL FROM:<" + job_.from + ">", timeouts_.smtpMail);
            return;
        case MailStep::SmtpMailFrom:
            if (code != 250) break;
            Command(MailStep::SmtpRcptTo, "RCPT TO:<" + job_.to + ">", timeouts_.smtpRcpt);
            return;
        case MailStep::SmtpRcptTo:
            if (code != 250 && code != 251) break;
            Command(MailStep::SmtpData, "DATA", timeouts_.smtpDataStart);
            return;
        case MailStep::SmtpData:
            if (code != 354) break;
            step_ = MailStep::SmtpText;
            channel_.Send(job_.data);
            channel_.ExpectReply(timeouts_.smtpDataEnd, timeouts_.smtpDataBlock);
            return;
        case MailStep::SmtpText:
            if (code != 250) break;
            Succeed();
            return;
        default: break;
    }
    Fail();
}

}  // namespace mail
