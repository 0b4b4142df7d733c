/*
 * Drives the POP3 login and the SMTP send as state machines over a LineChannel. MailExchange keeps
 * the state both share: open_, handshaking_, encrypted_, the current step_ and the failure.
 * Channel events arrive through Opened, LineReceived, ConnectionLost, TlsReady and TlsFailed, are
 * dropped once Finished() holds, and otherwise go on to the hooks OnOpened, OnLine and OnTlsReady.
 * The subclasses act through Connect, Command and StartTls, each setting step_ before the channel
 * call so a failure names its step, and end with Succeed or Fail.
 */
#include "mail/logic/MailExchange.h"

#include <cctype>

#include "platform/logic/Base64Text.h"

namespace mail {

namespace {

// substr stops at the end, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Other goes to the general TlsFailed.
MailFailure FailureOf(TlsFailure why) {
    switch (why) {
        case TlsFailure::Expired: return MailFailure::CertificateExpired;
        case TlsFailure::WrongHost: return MailFailure::CertificateWrongHost;
        case TlsFailure::UnknownIssuer: return MailFailure::CertificateUnknownIssuer;
        case TlsFailure::Other: break;
    }
    return MailFailure::TlsFailed;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    // The cast keeps bytes of 0x80 and above from reaching toupper as negative values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

}  // namespace

// 1 is STARTTLS after the greeting, 2 is TLS from the start; any other number, negative ones
// included, means no encryption.
ConnectionSecurity SecurityOf(int32_t setting) {
    if (setting == 1) return ConnectionSecurity::StartTls;
    if (setting == 2) return ConnectionSecurity::Tls;
    return ConnectionSecurity::None;
}

// ---- the common part ---------------------------------------------------------------------

void MailExchange::Opened() {
    if (Finished()) return;
    open_ = true;
    OnOpened();
}

void MailExchange::LineReceived(std::string_view line) {
    // Lines arriving before Opened or after the exchange has finished are dropped.
    if (Finished() || !open_) return;
    OnLine(line);
}

void MailExchange::ConnectionLost() {
    if (Finished()) return;
    open_ = false;  // nothing can be said to a closed connection
    Fail();
}

void MailExchange::TlsReady() {
    if (Finished() || !open_) return;
    // Clearing handshaking_ lets a later Fail send QUIT again.
    handshaking_ = false;
    encrypted_ = true;
    OnTlsReady();
}

void MailExchange::TlsFailed(TlsFailure why) {
    if (Finished()) return;
    open_ = false;  // nothing more may be said over a connection that failed its check
    Fail(FailureOf(why));
}

void MailExchange::Connect(MailStep step, const std::string& host, int port, int timeoutMs) {
    // step_ is set first, so a failure reported while opening is charged to this step.
    step_ = step;
    channel_.Open(host, port, timeoutMs);
}

// Example: the line RSET goes out followed by CR LF, and the given timeout covers both the write
// stall and the reply.
void MailExchange::Command(MailStep step, std::string_view line, int timeoutMs) {
    step_ = step;
    std::string bytes(line);
    bytes += "\r\n";
    channel_.Send(bytes);
    channel_.ExpectReply(timeoutMs, timeoutMs);
}

void MailExchange::StartTls(MailStep step, int timeoutMs) {
    step_ = step;
    handshaking_ = true;
    channel_.StartTls(timeoutMs);
}

void MailExchange::Quit() {
    // The answer to QUIT is not waited for.
    channel_.Send("QUIT\r\n");
    // Close lets the QUIT go out before the connection ends; open_ is cleared so nothing more is
    // sent.
    channel_.Close();
    open_ = false;
}

void MailExchange::Fail(MailFailure why) {
    if (Finished()) return;
    // The step is kept before step_ becomes Done, so the user learns where the exchange failed.
    failedStep_ = step_;
    failure_ = why;
    if (open_ && !handshaking_) Quit();  // half a handshake is no place for a QUIT
    else channel_.Close();
    succeeded_ = false;
    step_ = MailStep::Done;
}

void MailExchange::FailWithReply(MailFailure why, std::string_view reply) {
    if (Finished()) return;
    // The reply is stored before Fail; the guard above keeps an exchange that has already finished
    // from taking a later reply.
    failedReply_ = std::string(reply);
    Fail(why);
}

void MailExchange::Succeed() {
    // Quit closes the channel before succeeded_ is set, so no further event reaches the exchange.
    Quit();
    succeeded_ = true;
    step_ = MailStep::Done;
}

// ---- POP3 ----------------------------------------------------------------------------------

std::string ApopTimeStamp(std::string_view greeting) {
    // Takes from the first '<' to the first '>' after it, brackets included: "+OK ready
    // <12.34@host>" gives "<12.34@host>"; either bracket missing gives an empty string.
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
    // With TLS from the start the handshake comes before the greeting.
    if (login_.security == ConnectionSecurity::Tls) StartTls(MailStep::PopTls, timeouts_.tlsHandshake);
    else AwaitGreeting();
}

void Pop3Exchange::OnTlsReady() {
    if (greeted_) LogIn();  // after STLS: the greeting came before it
    else AwaitGreeting();
}

void Pop3Exchange::AwaitGreeting() {
    // No command is sent: the server speaks first, so only the reply clock is armed.
    step_ = MailStep::PopGreeting;
    awaiting_ = Awaiting::Greeting;
    channel_.ExpectReply(timeouts_.popReply, timeouts_.popReply);
}

void Pop3Exchange::LogIn() {
    if (login_.apop) {
        awaiting_ = Awaiting::Apop;
        // APOP sends the user and md5_ of the time stamp followed by the password in one command.
        Command(MailStep::PopLogin, "APOP " + login_.user + " " + md5_(stamp_ + login_.password),
                timeouts_.popReply);
    } else {
        awaiting_ = Awaiting::User;
        // Otherwise USER goes now and PASS once its +OK arrives.
        Command(MailStep::PopLogin, "USER " + login_.user, timeouts_.popReply);
    }
}

void Pop3Exchange::OnLine(std::string_view line) {
    // Any line not starting with +OK ends the exchange; only a refused STLS gets its own failure,
    // NoStartTls.
    if (!StartsWith(line, "+OK")) {
        Fail(awaiting_ == Awaiting::Stls ? MailFailure::NoStartTls : MailFailure::None);
        return;
    }
    switch (awaiting_) {
        case Awaiting::Greeting:
            greeted_ = true;
            if (login_.apop) {
                // The time stamp is read only when APOP is wanted; a greeting without one ends the
                // exchange.
                stamp_ = ApopTimeStamp(line);
                if (stamp_.empty()) {
                    Fail();
                    return;
                }
            }
            // STLS goes after the greeting; once TlsReady arrives, greeted_ sends OnTlsReady
            // straight to LogIn.
            if (login_.security == ConnectionSecurity::StartTls) {
                awaiting_ = Awaiting::Stls;
                Command(MailStep::PopStls, "STLS", timeouts_.popReply);
            } else {
                LogIn();
            }
            return;
        case Awaiting::Stls: StartTls(MailStep::PopTls, timeouts_.tlsHandshake); return;
        case Awaiting::User:
            awaiting_ = Awaiting::Pass;
            Command(MailStep::PopLogin, "PASS " + login_.password, timeouts_.popReply);
            return;
        case Awaiting::Apop:
        // The +OK to APOP or PASS completes the login.
        case Awaiting::Pass: Succeed(); return;
    }
}

// ---- SMTP ----------------------------------------------------------------------------------

SmtpExchange::SmtpExchange(LineChannel& channel, SmtpJob job, const MailTimeouts& timeouts)
    : MailExchange(channel), job_(std::move(job)), timeouts_(timeouts) {}

SmtpExtensions ReadEhloReply(const std::vector<std::string>& lines) {
    SmtpExtensions offered;
    for (std::size_t i = 1; i < lines.size(); ++i) {  // the first line names the server
        std::string line = Upper(lines[i]);
        // Lines are compared in upper case, so "starttls" counts; STARTTLS must stand alone or be
        // followed by a space.
        if (line == "STARTTLS" || StartsWith(line, "STARTTLS ")) offered.startTls = true;
        if (!StartsWith(line, "AUTH ") && !StartsWith(line, "AUTH=")) continue;
        // The "AUTH=" form is made to read like "AUTH ": "AUTH=LOGIN PLAIN" gives the words LOGIN
        // and PLAIN.
        line[4] = ' ';
        std::size_t at = 5;
        // Words are split at single spaces; the empty words between doubled spaces match nothing.
        while (at < line.size()) {
            std::size_t end = line.find(' ', at);
            if (end == std::string::npos) end = line.size();
            const std::string_view word = std::string_view(line).substr(at, end - at);
            if (word == "PLAIN") offered.authPlain = true;
            if (word == "LOGIN") offered.authLogin = true;
            at = end + 1;
        }
    }
    return offered;
}

void SmtpExchange::Start() {
    if (HasLineBreak(job_.from) || HasLineBreak(job_.to) || HasLineBreak(job_.helloName)) {
        Fail();  // a line break would end the command early and start another
        return;
    }
    // A login needs encryption, so this fails before any connection is made.
    if (job_.login && job_.security == ConnectionSecurity::None) {
        Fail(MailFailure::NotEncrypted);
        return;
    }
    Connect(MailStep::SmtpConnect, job_.host, job_.port, timeouts_.connect);
}

void SmtpExchange::OnOpened() {
    if (job_.security == ConnectionSecurity::Tls) StartTls(MailStep::SmtpTls, timeouts_.tlsHandshake);
    else AwaitGreeting();
}

void SmtpExchange::OnTlsReady() {
    if (greeted_) Hello();  // after STARTTLS everything learnt before it is forgotten
    else AwaitGreeting();
}

void SmtpExchange::AwaitGreeting() {
    step_ = MailStep::SmtpGreeting;
    channel_.ExpectReply(timeouts_.smtpGreeting, timeouts_.smtpGreeting);
}

void SmtpExchange::Hello() {
    // Each EHLO resets heloTried_, so the single HELO fallback is available again after STARTTLS.
    heloTried_ = false;
    Command(MailStep::SmtpHello, "EHLO " + job_.helloName, timeouts_.smtpHello);
}

void SmtpExchange::OnLine(std::string_view line) {
    // Every reply line must start with three digits; anything else ends the exchange.
    if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2])) {
        Fail();
        return;
    }
    // Only the text after "NNN-" or "NNN " is collected: "250-AUTH PLAIN" gives "AUTH PLAIN", a
    // bare "250" an empty string.
    replyLines_.emplace_back(line.size() > 4 ? line.substr(4) : std::string_view());
    // The whole last line, code included, is what the user is shown on a refusal.
    lastLine_ = std::string(line);
    if (line.size() > 3 && line[3] == '-') return;  // more lines of the same reply follow
    // The code comes from the three digits, so "354 go ahead" gives 354.
    OnReply((line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0'));
    // Cleared only after OnReply, since AfterHello reads the extension lines while the reply is
    // handled.
    replyLines_.clear();
}

// After a successful EHLO (or HELO): STARTTLS when the connection still needs it, then
// the login, then the mail.
void SmtpExchange::AfterHello() {
    // A HELO reply names no extensions, so nothing counts as offered after it.
    const SmtpExtensions offered = heloTried_ ? SmtpExtensions{} : ReadEhloReply(replyLines_);
    if (job_.security == ConnectionSecurity::StartTls && !Encrypted()) {
        if (!offered.startTls) return Fail(MailFailure::NoStartTls);
        Command(MailStep::SmtpStartTls, "STARTTLS", timeouts_.smtpHello);
        return;
    }
    // Without a login the mail starts with RSET.
    if (!job_.login) return Reset();
    if (!Encrypted()) return Fail(MailFailure::NotEncrypted);
    // PLAIN is preferred to LOGIN when both are offered.
    if (offered.authPlain) {
        auth_ = AuthStep::Plain;
        std::string message;
        // The PLAIN message is an empty authorization identity, NUL, the user, NUL, the password,
        // sent in Base64.
        message += '\0';
        message += job_.login->user;
        message += '\0';
        message += job_.login->password;
        Command(MailStep::SmtpAuth, "AUTH PLAIN " + Base64Encode(message), timeouts_.smtpAuth);
        return;
    }
    if (offered.authLogin) {
        auth_ = AuthStep::LoginUser;
        Command(MailStep::SmtpAuth, "AUTH LOGIN", timeouts_.smtpAuth);
        return;
    }
    Fail(MailFailure::NoAuthMechanism);
}

// The steps of AUTH PLAIN (one answer) and AUTH LOGIN (two questions, then the answer).
void SmtpExchange::Authenticate() {
    switch (auth_) {
        case AuthStep::LoginUser:
            auth_ = AuthStep::LoginPassword;
            Command(MailStep::SmtpAuth, Base64Encode(job_.login->user), timeouts_.smtpAuth);
            return;
        case AuthStep::LoginPassword:
            auth_ = AuthStep::Sent;
            Command(MailStep::SmtpAuth, Base64Encode(job_.login->password), timeouts_.smtpAuth);
            return;
        default: Fail();
    }
}

void SmtpExchange::Reset() { Command(MailStep::SmtpReset, "RSET", timeouts_.smtpHello); }

void SmtpExchange::OnReply(int code) {
    // Replies are judged by the step they answer; a break falls through to the refusal handling at
    // the end.
    switch (step_) {
        case MailStep::SmtpGreeting:
            // Only 220 opens the session.
            if (code != 220) break;
            greeted_ = true;
            Hello();
            return;
        case MailStep::SmtpHello:
            if (code == 250) return AfterHello();
            // HELO knows neither STARTTLS nor AUTH.
            if (heloTried_ || job_.login ||
                (job_.security == ConnectionSecurity::StartTls && !Encrypted()))
                break;
            // Reached on a refused EHLO: HELO is tried once, and only when neither a login nor a
            // pending STARTTLS needs the extensions.
            heloTried_ = true;
            Command(MailStep::SmtpHello, "HELO " + job_.helloName, timeouts_.smtpHello);
            return;
        case MailStep::SmtpStartTls:
            // After 220 the handshake starts; once TlsReady arrives, greeted_ makes OnTlsReady
            // send EHLO again.
            if (code != 220) return Fail(MailFailure::NoStartTls);
            StartTls(MailStep::SmtpTls, timeouts_.tlsHandshake);
            return;
        case MailStep::SmtpAuth:
            // 334 is a question only during AUTH LOGIN, and 235 counts only after the PLAIN
            // message or the password was sent; 535 is a refused login, and any other code falls
            // to the refusal handling.
            if (code == 334 && (auth_ == AuthStep::LoginUser || auth_ == AuthStep::LoginPassword))
                return Authenticate();
            if (code == 235 && (auth_ == AuthStep::Plain || auth_ == AuthStep::Sent)) return Reset();
            if (code == 535) return Fail(MailFailure::AuthRefused);
            break;
        case MailStep::SmtpReset:  // any answer will do
            Command(MailStep::SmtpMailFrom, "MAIL FROM:<" + job_.from + ">", timeouts_.smtpMail);
            return;
        case MailStep::SmtpMailFrom:
            if (code != 250) break;
            Command(MailStep::SmtpRcptTo, "RCPT TO:<" + job_.to + ">", timeouts_.smtpRcpt);
            return;
        case MailStep::SmtpRcptTo:
            // 251, where the server will forward the mail, is accepted along with 250.
            if (code != 250 && code != 251) break;
            Command(MailStep::SmtpData, "DATA", timeouts_.smtpDataStart);
            return;
        case MailStep::SmtpData:
            if (code != 354) break;
            step_ = MailStep::SmtpText;
            // The message bytes go out in one Send; while they are still going out each stall may
            // take smtpDataBlock, and the final reply must come within smtpDataEnd.
            channel_.Send(job_.data);
            channel_.ExpectReply(timeouts_.smtpDataEnd, timeouts_.smtpDataBlock);
            return;
        case MailStep::SmtpText:
            if (code != 250) break;
            Succeed();
            return;
        default: break;
    }
    // The reply refused the step: the user is told what the server said.
    if (code >= 400 && code < 500) return FailWithReply(MailFailure::TryLater, lastLine_);
    // A 5xx reply is Refused, or RecipientRefused when it answers RCPT TO, with the server's line
    // kept, just as TryLater keeps it for 4xx.
    if (code >= 500 && code < 600)
        return FailWithReply(step_ == MailStep::SmtpRcptTo ? MailFailure::RecipientRefused : MailFailure::Refused,
                             lastLine_);
    // Any other code, such as a 354 answering something other than DATA, ends with no reply to
    // show.
    Fail();
}

}  // namespace mail
