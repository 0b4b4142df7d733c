// A LineChannel that writes down what an exchange asks of its connection, and time-outs
// that tell each step's wait apart.
#pragma once

#include <string>
#include <vector>

#include "mail/logic/LineChannel.h"

namespace mailtest {

// Writes each call an exchange makes on its connection into log as one text entry, in call order,
// so a test can compare the whole conversation with a list. Distinct gives every timeout a
// different small number, so each wait entry shows which step's limits were used.
class RecordingChannel : public mail::LineChannel {
public:
    void Open(const std::string& host, int port, int timeoutMs) override {
        log.push_back("open " + host + ":" + std::to_string(port) + " " + std::to_string(timeoutMs));
    }
    void Send(std::string_view bytes) override { log.push_back("send " + std::string(bytes)); }
    void ExpectReply(int replyMs, int writeMs) override {
        log.push_back("wait " + std::to_string(replyMs) + "/" + std::to_string(writeMs));
    }
    void StartTls(int timeoutMs) override { log.push_back("tls " + std::to_string(timeoutMs)); }
    void Close() override { log.push_back("close"); }
    std::vector<std::string> log;
};

// For example, the end of DATA waits 8/7: smtpDataEnd for the reply, smtpDataBlock for the write.
inline mail::MailTimeouts Distinct() {
    mail::MailTimeouts t;
    t.connect = 1;
    t.smtpGreeting = 2;
    t.smtpHello = 3;
    t.smtpMail = 4;
    t.smtpRcpt = 5;
    t.smtpDataStart = 6;
    t.smtpDataBlock = 7;
    t.smtpDataEnd = 8;
    t.popReply = 9;
    t.tlsHandshake = 10;
    t.smtpAuth = 11;
    return t;
}

}  // namespace mailtest
