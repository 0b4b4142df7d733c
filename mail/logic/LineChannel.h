// What the SMTP and POP3 exchanges need of a connection. The exchanges speak through it
// and are told what happened by their event calls; the windows put a socket behind it,
// the tests a script.
#pragma once

#include <string>
#include <string_view>

namespace mail {

class LineChannel {
public:
    virtual ~LineChannel() = default;
    // Starts connecting; the exchange hears Opened, or ConnectionLost or TimedOut.
    virtual void Open(const std::string& host, int port, int timeoutMs) = 0;
    virtual void Send(std::string_view bytes) = 0;
    // Arms the clock for the next reply: while sent bytes are still waiting to go out,
    // each stall may last writeTimeoutMs; once they are out, the reply (and each further
    // line of it) must come within replyTimeoutMs.
    virtual void ExpectReply(int replyTimeoutMs, int writeTimeoutMs) = 0;
    // Starts TLS on the open connection, the server's certificate checked against the
    // trusted authorities and the host name given to Open; the exchange hears TlsReady,
    // or TlsFailed, ConnectionLost or TimedOut. Nothing may be sent meanwhile.
    virtual void StartTls(int timeoutMs) = 0;
    // Lets what was sent go out and closes; no event reaches the exchange afterwards.
    virtual void Close() = 0;
};

// Why a TLS handshake failed, as far as the user can act on it.
enum class TlsFailure { Expired, WrongHost, UnknownIssuer, Other };

// How long each step may take, in milliseconds. SMTP follows RFC 5321 section 4.5.3.2.
struct MailTimeouts {
    int connect = 30'000;
    int smtpGreeting = 300'000;
    int smtpHello = 300'000;  // EHLO, HELO and RSET, for which the RFC names none
    int smtpMail = 300'000;
    int smtpRcpt = 300'000;
    int smtpDataStart = 120'000;
    int smtpDataBlock = 180'000;
    int smtpDataEnd = 600'000;
    int popReply = 60'000;
    int tlsHandshake = 60'000;
    int smtpAuth = 300'000;  // each step of AUTH

    static MailTimeouts AllOf(int ms) { return {ms, ms, ms, ms, ms, ms, ms, ms, ms, ms, ms}; }
};

}  // namespace mail
