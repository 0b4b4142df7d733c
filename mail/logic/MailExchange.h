// The POP3 login and the SMTP send as state machines over a LineChannel: each event call
// moves the exchange on and may send, arm the clock or close.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "mail/logic/LineChannel.h"

namespace mail {

// The step an exchange is in, for the progress display.
enum class MailStep {
    Idle,
    PopConnect, PopGreeting, PopLogin,
    SmtpConnect, SmtpGreeting, SmtpHello, SmtpReset, SmtpMailFrom, SmtpRcptTo, SmtpData,
    SmtpText,
    Done,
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

    bool Finished() const { return step_ == MailStep::Done; }
    bool Succeeded() const { return Finished() && succeeded_; }
    MailStep Step() const { return step_; }
    // The step that failed, Idle while none did.
    MailStep FailedStep() const { return failedStep_; }

protected:
    virtual void OnOpened() = 0;
    virtual void OnLine(std::string_view line) = 0;

    void Connect(MailStep step, const std::string& host, int port, int timeoutMs);
    void Command(MailStep step, std::string_view line, int timeoutMs);
    void Fail();
    // Says goodbye without waiting for the answer; the exchange succeeded.
    void Succeed();

    LineChannel& channel_;
    MailStep step_ = MailStep::Idle;

private:
    void Quit();

    bool open_ = false;
    bool succeeded_ = false;
    MailStep failedStep_ = MailStep::Idle;
};

struct PopLogin {
    std::string host;
    int port = 110;
    std::string user;
    std::string password;
    bool apop = false;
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

private:
    enum class Awaiting { Greeting, Apop, User, Pass } awaiting_ = Awaiting::Greeting;
    PopLogin login_;
    MailTimeouts timeouts_;
    Md5Hex md5_;
};

// The time stamp of an APOP greeting: from its first "<" to the first ">" after it;
// empty when there is none.
std::string ApopTimeStamp(std::string_view greeting);

struct SmtpJob {
    std::string host;
    int port = 25;
    std::string helloName;  // the local computer's name
    std::string from;       // the sender's address, Shift_JIS bytes
    std::string to;         // the recipient's address
    std::string data;       // DataSection of the message
};

class SmtpExchange : public MailExchange {
public:
    SmtpExchange(LineChannel& channel, SmtpJob job, const MailTimeouts& timeouts);
    void Start() override;

protected:
    void OnOpened() override;
    void OnLine(std::string_view line) override;

private:
    void OnReply(int code);

    bool heloTried_ = false;
    SmtpJob job_;
    MailTimeouts timeouts_;
};

}  // namespace mail
