// Helpers for the mail windows' tests: a scripted SMTP/POP3 server on a loopback port in
// the test's own event loop, answering modal dialogs, and waiting with a bound.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/windows/Dialogs.h"

namespace mailtest {

// One answer of the scripted server: the bytes to send (nothing at all for a silent
// server) and whether to hang up after them.
struct Reply {
    QByteArray bytes;
    bool hangUp = false;
};

// Answers each command line by its first word (EHLO, MAIL, APOP, ...; "." for the end of
// the mail text) from a table; a command it has no answer for gets "250 OK" (SMTP) or
// "+OK" (POP3). After a reply to DATA that starts with 354 it collects the text lines.
// Runs on the test's thread: the client must never block for it to work at all.
class ScriptedServer {
public:
    enum class Kind { Smtp, Pop3 };

    explicit ScriptedServer(Kind kind = Kind::Smtp) : kind_(kind) {
        greeting = {kind == Kind::Smtp ? "220 test.local ESMTP ready\r\n"
                                       : "+OK ready <1896.697170952@dbc.mtview.ca.us>\r\n"};
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { Accept(); });
    }
    ~ScriptedServer() {
        for (QTcpSocket* s : sockets_) {
            s->disconnect();
            s->abort();
            s->deleteLater();
        }
    }

    int Port() const { return server_.serverPort(); }

    Reply greeting;
    std::map<QByteArray, Reply> replies;
    std::vector<QByteArray> commands;  // every line received outside the mail text
    QByteArray data;                   // the mail text as received, dots and all
    int connections = 0;
    bool peerClosed = false;

private:
    void Accept() {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            ++connections;
            sockets_.push_back(s);
            auto buffer = std::make_shared<QByteArray>();
            auto inData = std::make_shared<bool>(false);
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer, inData] {
                *buffer += s->readAll();
                qsizetype end;
                while ((end = buffer->indexOf("\r\n")) >= 0) {
                    const QByteArray line = buffer->left(end);
                    buffer->remove(0, end + 2);
                    if (*inData && line != ".") {
                        data += line + "\r\n";
                        continue;
                    }
                    if (*inData) *inData = false;
                    else commands.push_back(line);
                    const QByteArray verb = line == "." ? "." : line.split(' ').first().toUpper();
                    const Reply reply = ReplyTo(verb);
                    if (verb == "DATA" && reply.bytes.startsWith("354")) *inData = true;
                    if (!Say(s, reply)) return;
                }
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, [this] { peerClosed = true; });
            Say(s, greeting);
        }
    }
    Reply ReplyTo(const QByteArray& verb) const {
        auto it = replies.find(verb);
        if (it != replies.end()) return it->second;
        if (kind_ == Kind::Pop3) return {"+OK\r\n"};
        if (verb == "DATA") return {"354 go ahead\r\n"};
        if (verb == "QUIT") return {"221 bye\r\n"};
        if (verb == "EHLO") return {"250-test.local\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n"};
        return {"250 OK\r\n"};
    }
    static bool Say(QTcpSocket* s, const Reply& reply) {
        if (!reply.bytes.isEmpty()) s->write(reply.bytes);
        if (!reply.hangUp) return true;
        s->flush();
        s->disconnectFromHost();
        return false;
    }

    Kind kind_;
    QTcpServer server_;
    std::vector<QTcpSocket*> sockets_;
};

// Runs the event loop until done() or the bound; true when done() held.
inline bool WaitFor(const std::function<bool()>& done, int boundMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > boundMs) return false;
        QTest::qWait(5);
    }
    return true;
}

// Once the dialog shows, act() runs (and should close it); a dialog that never shows or
// stays open past the bound is rejected, so no test hangs on it.
inline void WhenShown(QDialog* dialog, std::function<void()> act, int boundMs = 10000) {
    auto* poll = new QTimer(dialog);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, dialog, [=] {
        if (dialog->isVisible()) {
            poll->stop();
            poll->deleteLater();
            act();
            return;
        }
        if (clock->elapsed() > boundMs) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(5);
}

struct ShownMessage {
    QString text;
    QString caption;
    Dialogs::Buttons buttons;
};

// Answers every box with the next queued answer (OK when none) and records it.
class RecordingDialogs : public Dialogs {
public:
    RecordingDialogs() { Dialogs::SetCurrent(this); }
    ~RecordingDialogs() override { Dialogs::SetCurrent(nullptr); }

    Answer Message(QWidget*, const QString& text, const QString& caption, Buttons buttons) override {
        messages.push_back({text, caption, buttons});
        if (onMessage) onMessage();
        if (answers.empty()) return Answer::Ok;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    OpenResult OpenFile(QWidget*, const OpenRequest&) override { return {}; }

    std::vector<ShownMessage> messages;
    std::deque<Answer> answers;
    std::function<void()> onMessage;
};

}  // namespace mailtest
