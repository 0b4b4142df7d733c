// A LineChannel on a QSslSocket: connects, starts TLS when asked, sends, splits what
// arrives into lines and keeps the clock, all from the event loop, so the window never
// waits on the network.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>

#include "mail/logic/LineChannel.h"
#include "mail/logic/MailExchange.h"

class QSslSocket;

// What the user is told of a certificate the check refused.
mail::TlsFailure TlsFailureOf(const QList<QSslError>& errors);

class SocketLineChannel : public QObject, public mail::LineChannel {
    Q_OBJECT

public:
    explicit SocketLineChannel(QObject* parent = nullptr);
    ~SocketLineChannel() override;

    // The exchange that hears what happens on this connection.
    void Attach(mail::MailExchange* exchange) { exchange_ = exchange; }
    // The authorities TLS trusts and the protocols it may use (by default the system's).
    // The server's certificate is always checked, whatever the configuration says.
    void SetTlsConfiguration(const QSslConfiguration& configuration) { tls_ = configuration; }

    void Open(const std::string& host, int port, int timeoutMs) override;
    void Send(std::string_view bytes) override;
    void ExpectReply(int replyTimeoutMs, int writeTimeoutMs) override;
    void StartTls(int timeoutMs) override;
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
    void OnEncrypted();
    void OnReadyRead();
    void OnBytesWritten();
    void OnLost();
    void OnTimer();
    void FinishSoon();

    enum class State { Idle, Connecting, Handshaking, Open, Closing, Closed };
    QSslSocket* socket_;
    QSslConfiguration tls_ = QSslConfiguration::defaultConfiguration();
    QString host_;
    QList<QSslError> tlsErrors_;
    QTimer timer_;
    QByteArray buffer_;
    mail::MailExchange* exchange_ = nullptr;
    State state_ = State::Idle;
    bool waiting_ = false;
    int replyMs_ = 0;
    int writeMs_ = 0;
};
