#include "mail/windows/SocketLineChannel.h"

#include <QTcpSocket>

#include "platform/logic/Cp932.h"

SocketLineChannel::SocketLineChannel(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SocketLineChannel::OnTimer);
    connect(socket_, &QTcpSocket::connected, this, &SocketLineChannel::OnConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &SocketLineChannel::OnReadyRead);
    connect(socket_, &QTcpSocket::bytesWritten, this, &SocketLineChannel::OnBytesWritten);
    connect(socket_, &QTcpSocket::errorOccurred, this, &SocketLineChannel::OnLost);
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        if (state_ == State::Closing) FinishSoon();
        else OnLost();
    });
}

SocketLineChannel::~SocketLineChannel() {
    socket_->disconnect(this);
    socket_->abort();
}

void SocketLineChannel::Open(const std::string& host, int port, int timeoutMs) {
    state_ = State::Connecting;
    buffer_.clear();
    timer_.start(timeoutMs);
    socket_->connectToHost(QString::fromStdString(cp932::decode(host)), static_cast<quint16>(port));
}

void SocketLineChannel::Send(std::string_view bytes) {
    if (state_ == State::Open) socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void SocketLineChannel::ExpectReply(int replyTimeoutMs, int writeTimeoutMs) {
    waiting_ = true;
    replyMs_ = replyTimeoutMs;
    writeMs_ = writeTimeoutMs;
    timer_.start(socket_->bytesToWrite() > 0 ? writeMs_ : replyMs_);
}

void SocketLineChannel::Close() {
    waiting_ = false;
    timer_.stop();
    if (state_ != State::Open) {
        socket_->abort();
        FinishSoon();
        return;
    }
    // What was sent (the QUIT) still goes out, without waiting for an answer; a peer
    // that does not take it gets the write time-out.
    state_ = State::Closing;
    socket_->disconnectFromHost();
    if (socket_->state() == QAbstractSocket::UnconnectedState) FinishSoon();
    else timer_.start(writeMs_ > 0 ? writeMs_ : 1000);
}

void SocketLineChannel::FinishSoon() {
    if (state_ == State::Closed) return;
    state_ = State::Closed;
    timer_.stop();
    // Never from inside the exchange's own call.
    QMetaObject::invokeMethod(this, &SocketLineChannel::Finished, Qt::QueuedConnection);
}

void SocketLineChannel::OnConnected() {
    if (state_ != State::Connecting) return;
    state_ = State::Open;
    timer_.stop();
    exchange_->Opened();
    emit Progress();
    OnReadyRead();  // a greeting may have come with the connection
}

void SocketLineChannel::OnReadyRead() {
    if (state_ != State::Open) return;
    buffer_ += socket_->readAll();
    qsizetype end;
    while (state_ == State::Open && (end = buffer_.indexOf('\n')) >= 0) {
        QByteArray line = buffer_.left(end);
        buffer_.remove(0, end + 1);
        if (line.endsWith('\r')) line.chop(1);
        if (waiting_) timer_.start(replyMs_);  // each line of a reply gets its own time
        exchange_->LineReceived(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
        emit Progress();
    }
    if (state_ == State::Open && buffer_.size() > kMaxLineLength) {
        exchange_->Cancel();  // fails the step, as a reply that never ends would
        emit Progress();
    }
}

void SocketLineChannel::OnBytesWritten() {
    if (state_ == State::Closing) {
        if (socket_->bytesToWrite() == 0) timer_.start(writeMs_ > 0 ? writeMs_ : 1000);
        return;
    }
    if (waiting_) timer_.start(socket_->bytesToWrite() > 0 ? writeMs_ : replyMs_);
}

void SocketLineChannel::OnLost() {
    if (state_ == State::Closing) {
        FinishSoon();
        return;
    }
    if (state_ != State::Connecting && state_ != State::Open) return;
    timer_.stop();
    exchange_->ConnectionLost();
    emit Progress();
}

void SocketLineChannel::OnTimer() {
    if (state_ == State::Closing) {
        socket_->abort();
        FinishSoon();
        return;
    }
    if (state_ != State::Connecting && state_ != State::Open) return;
    exchange_->TimedOut();
    emit Progress();
}
