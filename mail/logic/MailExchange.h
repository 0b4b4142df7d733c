// The POP3 login and the SMTP send as state machines over a LineChannel: each event call
// moves the exchange on and may send, arm the clock or close.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mail/logic/LineChannel.h"

namespace mail {

// The step an exchange is in, for the progress display.
// PopTls and SmtpTls are the TLS handshake, PopStls and SmtpStartTls the command that
// asks for it on a plain connection.
enum class MailStep {
    Idle,
    PopConnect, PopTls, PopGreeting, PopStls, PopLogin,
    SmtpConnect, SmtpTls, SmtpGreeting, SmtpHello, SmtpStartTls, SmtpAuth, SmtpReset,
    SmtpMailFrom, SmtpRcptTo, SmtpData, SmtpText,
    Done,
};

// How a connection is protected: SMTPSecurity and POPSecurity. Values other than 1 and 2
// mean none.
enum class ConnectionSecurity { None = 0, StartTls = 1, Tls = 2 };
ConnectionSecurity SecurityOf(int32_t setting);

// What the user is told beyond "it failed", when there is more to tell.
enum class MailFailure {
    None,
    CertificateExpired, CertificateWrongHost, CertificateUnknownIssuer, TlsFailed,
    NoStartTls,       // the server offers or accepts no STARTTLS (STLS for POP3)
    NoAuthMechanism,  // the server offers neither AUTH PLAIN nor AUTH LOGIN
    AuthRefused,      // the server refused the user name or the password
    NotEncrypted,     // a password would have gone out over a connection without TLS
    TryLater,          // an SMTP reply of 4xx: the server cannot take the mail now
    RecipientRefused,  // a reply of 5xx to RCPT TO
    Refused,           // any other reply of 5xx
};

class MailExchange {
public:
    explicit MailExchange(LineChannel& channel) : channel_(channel) {}
    virtual ~MailExchange() = default;

    virtual void Start() = 0;
    void Opened();
    void LineReceived(std::string_view line);
    void TimedOut() { Fail(); }
    void ConnectionLost();
    void Cancel() { Fail(); }
    void TlsReady();
    void TlsFailed(TlsFailure why);

    bool Finished() const { return step_ == MailStep::Done; }
    bool Succeeded() const { return Finished() && succeeded_; }
    MailStep Step() const { return step_; }
    // The step that failed, Idle while none did.
    MailStep FailedStep() const { return failedStep_; }
    MailFailure Failure() const { return failure_; }
    // Whether TLS protects the connection now.
    bool Encrypted() const { return encrypted_; }
    // The server's reply line that made the exchange fail, when one did.
    const std::string& FailedReply() const { return failedReply_; }

protected:
    virtual void OnOpened() = 0;
    virtual void OnLine(std::string_view line) = 0;
    virtual void OnTlsReady() = 0;

    void Connect(MailStep step, const std::string& host, int port, int timeoutMs);
    void Command(MailStep step, std::string_view line, int timeoutMs);
    void StartTls(MailStep step, int timeoutMs);
    void Fail(MailFailure why = MailFailure::None);
    void FailWithReply(MailFailure why, std::string_view reply);
    // Says goodbye without waiting for the answer; the exchange succeeded.
    void Succeed();

    LineChannel& channel_;
    MailStep step_ = MailStep::Idle;

private:
    void Quit();

    bool open_ = false;
    bool handshaking_ = false;
    bool encrypted_ = false;
    bool succeeded_ = false;
    MailStep failedStep_ = MailStep::Idle;
    MailFailure failure_ = MailFailure::None;
    std::string failedReply_;
};

struct PopLogin {
    std::string host;
    int port = 110;
    std::string user;
    std::string password;
    bool apop = false;
    ConnectionSecurity security = ConnectionSecurity::None;
};

// RFC 1939's digest of the time stamp and the password, as 32 lower-case hex digits.
using Md5Hex = std::function<std::string(std::string_view)>;

class Pop3Exchange : public MailExchange {
public:
    Pop3Exchange(LineChannel& channel, PopLogin login, const MailTimeouts& timeouts, Md5Hex md5);
    void Start() override;

protected:
    void OnOpened() override;
    void OnLine(std::string_view line) override;
    void OnTlsReady() override;

private:
    void AwaitGreeting();
    void LogIn();

    enum class Awaiting { Greeting, Stls, Apop, User, Pass } awaiting_ = Awaiting::Greeting;
    bool greeted_ = false;
    std::string stamp_;  // the APOP time stamp of the greeting
    PopLogin login_;
    MailTimeouts timeouts_;
    Md5Hex md5_;
};

// The time stamp of an APOP greeting: from its first "<" to the first ">" after it;
// empty when there is none.
std::string ApopTimeStamp(std::string_view greeting);

struct SmtpLogin {
    std::string user;  // as they go into AUTH: UTF-8
    std::string password;
};

struct SmtpJob {
    std::string host;
    int port = 25;
    std::string helloName;  // the local computer's name
    std::string from;       // the sender's address, Shift_JIS bytes
    std::string to;         // the recipient's address
    std::string data;       // DataSection of the message
    ConnectionSecurity security = ConnectionSecurity::None;
    std::optional<SmtpLogin> login;  // AUTH after EHLO, only over TLS
};

// What the server's answer to EHLO offers of what the exchange can use.
struct SmtpExtensions {
    bool startTls = false;
    bool authPlain = false;
    bool authLogin = false;
};
// lines: the texts of the reply's lines, code and separator taken off; the first names
// the server. Knows "AUTH PLAIN LOGIN" and the older "AUTH=PLAIN LOGIN".
SmtpExtensions ReadEhloReply(const std::vector<std::string>& lines);

class SmtpExchange : public MailExchange {
public:
    SmtpExchange(LineChannel& channel, SmtpJob job, const MailTimeouts& timeouts);
    void Start() override;

protected:
    void OnOpened() override;
    void OnLine(std::string_view line) override;
    void OnTlsReady() override;

private:
    void OnReply(int code);
    void AwaitGreeting();
    void Hello();
    void AfterHello();
    void Authenticate();
    void Reset();

    enum class AuthStep { None, Plain, LoginUser, LoginPassword, Sent };
    bool heloTried_ = false;
    bool greeted_ = false;
    std::vector<std::string> replyLines_;
    std::string lastLine_;  // the last line of the reply being read
    AuthStep auth_ = AuthStep::None;
    SmtpJob job_;
    MailTimeouts timeouts_;
};

}  // namespace mail
