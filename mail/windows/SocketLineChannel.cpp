#include "mail/windows/SocketLineChannel.h"

#include <QSslSocket>

#include "platform/logic/Cp932.h"

mail::TlsFailure TlsFailureOf(const QList<QSslError>& errors) {
    using mail::TlsFailure;
    auto any = [&](std::initializer_list<QSslError::SslError> kinds) {
        for (const QSslError& e : errors)
            for (QSslError::SslError kind : kinds)
                if (e.error() == kind) return true;
        return false;
    };
    // An authority nobody vouches for says the least about the server: it comes first.
    if (any({QSslError::UnableToGetIssuerCertificate, QSslError::UnableToGetLocalIssuerCertificate,
             QSslError::UnableToVerifyFirstCertificate, QSslError::SelfSignedCertificate,
             QSslError::SelfSignedCertificateInChain, QSslError::CertificateUntrusted}))
        return TlsFailure::UnknownIssuer;
    if (any({QSslError::CertificateExpired})) return TlsFailure::Expired;
    if (any({QSslError::HostNameMismatch})) return TlsFailure::WrongHost;
    return TlsFailure::Other;
}

SocketLineChannel::SocketLineChannel(QObject* parent) : QObject(parent), socket_(new QSslSocket(this)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SocketLineChannel::OnTimer);
    connect(socket_, &QSslSocket::connected, this, &SocketLineChannel::OnConnected);
    connect(socket_, &QSslSocket::encrypted, this, &SocketLineChannel::OnEncrypted);
    // Never ignored: the handshake fails after them, and the exchange hears why.
    connect(socket_, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        tlsErrors_ += errors;
    });
    connect(socket_, &QSslSocket::readyRead, this, &SocketLineChannel::OnReadyRead);
    connect(socket_, &QSslSocket::bytesWritten, this, &SocketLineChannel::OnBytesWritten);
    connect(socket_, &QSslSocket::errorOccurred, this, &SocketLineChannel::OnLost);
    connect(socket_, &QSslSocket::disconnected, this, [this] {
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
    host_ = QString::fromStdString(cp932::decode(host));
    socket_->connectToHost(host_, static_cast<quint16>(port));
}

void SocketLineChannel::StartTls(int timeoutMs) {
    if (state_ != State::Open) return;
    state_ = State::Handshaking;
    waiting_ = false;
    // Whatever came in the clear after the answer that allowed TLS could have been put
    // there by anyone on the way: it is dropped, never read as the server's.
    buffer_.clear();
    socket_->readAll();
    tlsErrors_.clear();
    timer_.start(timeoutMs);
    QSslConfiguration configuration = tls_;
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket_->setSslConfiguration(configuration);
    socket_->setPeerVerifyName(host_);
    if (!QSslSocket::supportsSsl()) {  // no TLS library: fail as a handshake would
        QMetaObject::invokeMethod(this, [this] {
            if (state_ != State::Handshaking) return;
            exchange_->TlsFailed(mail::TlsFailure::Other);
            emit Progress();
        }, Qt::QueuedConnection);
        return;
    }
    socket_->startClientEncryption();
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

void SocketLineChannel::OnEncrypted() {
    if (state_ != State::Handshaking) return;
    state_ = State::Open;
    timer_.stop();
    exchange_->TlsReady();
    emit Progress();
    OnReadyRead();  // the greeting may have come with the end of the handshake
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
    if (state_ == State::Handshaking) {
        timer_.stop();
        exchange_->TlsFailed(TlsFailureOf(tlsErrors_));
        emit Progress();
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
    if (state_ != State::Connecting && state_ != State::Handshaking && state_ != State::Open) return;
    exchange_->TimedOut();
    emit Progress();
}
