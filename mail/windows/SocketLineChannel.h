// A LineChannel on a QTcpSocket: connects, sends, splits what arrives into lines and
// keeps the clock, all from the event loop, so the window never waits on the network.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include "mail/logic/LineChannel.h"
#include "mail/logic/MailExchange.h"

class QTcpSocket;

class SocketLineChannel : public QObject, public mail::LineChannel {
    Q_OBJECT

public:
    explicit SocketLineChannel(QObject* parent = nullptr);
    ~SocketLineChannel() override;

    // The exchange that hears what happens on this connection.
    void Attach(mail::MailExchange* exchange) { exchange_ = exchange; }

    void Open(const std::string& host, int port, int timeoutMs) override;
    void Send(std::string_view bytes) override;
    void ExpectReply(int replyTimeoutMs, int writeTimeoutMs) override;
    void Close() override;

    // A reply line longer than this fails the step.
    static constexpr int kMaxLineLength = 16 * 1024;

signals:
    // The exchange has handled an event (its step may have changed).
    void Progress();
    // The exchange is over and the connection is gone.
    void Finished();

private:
    void OnConnected();
    void OnReadyRead();
    void OnBytesWritten();
    void OnLost();
    void OnTimer();
    void FinishSoon();

    enum class State { Idle, Connecting, Open, Closing, Closed };
    QTcpSocket* socket_;
    QTimer timer_;
    QByteArray buffer_;
    mail::MailExchange* exchange_ = nullptr;
    State state_ = State::Idle;
    bool waiting_ = false;
    int replyMs_ = 0;
    int writeMs_ = 0;
};
