// Real mail servers from Debian, started by a test on free loopback ports in a temporary
// folder and stopped with it: aiosmtpd (python3-aiosmtpd) receives mail, dovecot
// (dovecot-pop3d) answers POP3 logins, plain and APOP. A test skips only when the package
// is not installed; a server that is installed but will not start fails the test.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <map>
#include <string>

#include "mail/tests/windows/MailTestSupport.h"

namespace mailtest {

inline QString TestScript(const char* name) {
    return QStringLiteral(QUILLORA_SOURCE_DIR "/mail/tests/windows/") + QString::fromLatin1(name);
}

// Free when asked; the server takes it a moment later.
inline int FreeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline void StopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// The first line the server at port says, or "" when it says nothing in time.
inline QByteArray GreetingAt(int port, int boundMs = 2000, const QString& host = QStringLiteral("127.0.0.1")) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(host), static_cast<quint16>(port));
    if (!socket.waitForConnected(boundMs)) return {};
    QElapsedTimer clock;
    clock.start();
    while (!socket.canReadLine() && clock.elapsed() < boundMs) socket.waitForReadyRead(100);
    QByteArray line = socket.readLine();
    socket.abort();
    return line;
}

// Debian's python first: the package installs aiosmtpd for it.
inline QString PythonWithAiosmtpd() {
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return python;
    }
    return {};
}

// What a strict reader (Python's email package, default policy) finds in a message.
struct ReadBack {
    bool ok = false;
    QString error;
    QJsonArray from, to;
    QJsonValue subject;
    QString contentType, charset, body;
    QStringList defects;
};

class SmtpSink {
public:
    // Empty when it runs; otherwise why it does not (missingPackage tells whether the
    // package is not installed at all).
    // host: the loopback address to listen on, 127.0.0.1 or ::1.
    QString Start(bool* missingPackage, const QString& host = QStringLiteral("127.0.0.1")) {
        port_ = FreeLoopbackPort();
        return Run("smtp_sink.py", {QString::number(port_), folder_.path(), host}, missingPackage);
    }
    // Starts one of the test's server scripts beside this file with these arguments.
    QString Run(const char* script, const QStringList& arguments, bool* missingPackage) {
        *missingPackage = false;
        python_ = PythonWithAiosmtpd();
        if (python_.isEmpty()) {
            *missingPackage = true;
            return QStringLiteral("python3-aiosmtpd is not installed: no python3 can import aiosmtpd");
        }
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(python_, QStringList{TestScript(script)} + arguments);
        QElapsedTimer clock;
        clock.start();
        while (!process_.readAllStandardOutput().contains("READY")) {
            if (process_.state() == QProcess::NotRunning || clock.elapsed() > 20000)
                return QStringLiteral("aiosmtpd did not start: ") +
                       QString::fromLocal8Bit(process_.readAllStandardError());
            process_.waitForReadyRead(100);
        }
        return {};
    }
    ~SmtpSink() {
        process_.closeWriteChannel();  // the server stops at the end of its input
        if (!process_.waitForFinished(10000)) StopProcess(process_);
    }

    int Port() const { return port_; }
    QString Folder() const { return folder_.path(); }
    // The saved messages, after waiting (bounded) until there are at least `count`.
    QStringList Messages(int count = 0, int boundMs = 10000) {
        QStringList files;
        WaitFor([&] {
            files = QDir(folder_.path()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
            return files.size() >= count;
        }, boundMs);
        for (QString& f : files) f = folder_.filePath(f);
        return files;
    }
    QByteArray Envelope(const QString& message) const {
        QFile f(QString(message).replace(QStringLiteral(".eml"), QStringLiteral(".envelope")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    ReadBack Read(const QString& message) const {
        ReadBack r;
        QProcess reader;
        reader.start(python_, {TestScript("read_mail.py"), message});
        if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
            r.error = QString::fromLocal8Bit(reader.readAllStandardError());
            return r;
        }
        const QJsonObject o = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
        r.ok = true;
        r.from = o.value("from").toArray();
        r.to = o.value("to").toArray();
        r.subject = o.value("subject");
        r.contentType = o.value("content_type").toString();
        r.charset = o.value("charset").toString();
        r.body = o.value("body").toString();
        for (const QJsonValue& d : o.value("defects").toArray()) r.defects << d.toString();
        return r;
    }

private:
    QTemporaryDir folder_;
    QProcess process_;
    QString python_;
    int port_ = 0;
};

// What mu (maildir-utils, a mail reader built on GMime) shows of a message file with
// `mu view`: the From, To and Subject lines it decodes, and the text. Empty `error` when it
// ran; `missing` when mu is not installed.
struct MuView {
    bool missing = false;
    QString error;
    QString from, to, subject, body;
};

inline MuView ViewWithMu(const QString& message) {
    MuView view;
    if (!QFile::exists(QStringLiteral("/usr/bin/mu"))) {
        view.missing = true;
        view.error = QStringLiteral("maildir-utils is not installed: /usr/bin/mu is missing");
        return view;
    }
    QTemporaryDir home;
    QProcess mu;
    mu.setProcessChannelMode(QProcess::SeparateChannels);
    mu.start(QStringLiteral("/usr/bin/mu"), {QStringLiteral("view"), QStringLiteral("--nocolor"),
                                             QStringLiteral("--muhome=") + home.path(),
                                             QFileInfo(message).absoluteFilePath()});
    if (!mu.waitForFinished(30000) || mu.exitStatus() != QProcess::NormalExit || mu.exitCode() != 0) {
        view.error = QStringLiteral("mu view failed: ") + QString::fromUtf8(mu.readAllStandardError());
        return view;
    }
    QString out = QString::fromUtf8(mu.readAllStandardOutput());
    out.remove('\r');
    QStringList lines = out.split('\n');
    // The header lines it shows come first, in this order, each at most once.
    qsizetype i = 0;
    for (const auto& [prefix, field] : {std::pair{QStringLiteral("From: "), &view.from},
                                        std::pair{QStringLiteral("To: "), &view.to},
                                        std::pair{QStringLiteral("Subject: "), &view.subject},
                                        std::pair{QStringLiteral("Date: "), static_cast<QString*>(nullptr)}}) {
        if (i < lines.size() && lines[i].startsWith(prefix)) {
            if (field) *field = lines[i].mid(prefix.size());
            ++i;
        }
    }
    view.body = lines.mid(i).join('\n');
    return view;
}

// dovecot as a POP3 server of its own: configuration, password file, mail folders and
// runtime files all in a temporary folder; no system file is read or changed. As root
// its processes take the nobody account; otherwise the test's own.
class DovecotPop3 {
public:
    // With tls (a certificate and its key, PEM files), STLS is offered on Port() and TLS
    // from the start is spoken on Pop3sPort().
    struct Tls {
        QString certificate, key;
    };
    QString Start(const std::map<std::string, std::string>& users, bool* missingPackage,
                  const Tls* tls = nullptr) {
        *missingPackage = false;
        for (const char* needed : {"/usr/sbin/dovecot", "/usr/lib/dovecot/pop3-login", "/usr/lib/dovecot/pop3"}) {
            if (!QFile::exists(QString::fromLatin1(needed))) {
                *missingPackage = true;
                return QStringLiteral("dovecot-pop3d is not installed: %1 is missing").arg(needed);
            }
        }
        const QString dir = folder_.path();
        const QString listen = address;
        QDir(dir).mkpath(QStringLiteral("mail"));
        std::string user, groupName;
        uid_t uid = ::getuid();
        gid_t gid = ::getgid();
        if (uid == 0) {  // dovecot will not run its login processes as root
            user = "nobody";
            uid = 65534;
            gid = 65534;
            const struct group* g = ::getgrgid(gid);
            groupName = g ? g->gr_name : "nogroup";
            ::chmod(dir.toLocal8Bit().constData(), 0711);
            ::chown((dir + "/mail").toLocal8Bit().constData(), uid, gid);
        } else {
            const struct passwd* p = ::getpwuid(uid);
            const struct group* g = ::getgrgid(gid);
            user = p ? p->pw_name : "";
            groupName = g ? g->gr_name : "";
        }
        QFile passwd(dir + "/passwd");
        passwd.open(QIODevice::WriteOnly);
        for (const auto& [name, password] : users)
            passwd.write(QByteArray::fromStdString(name + ":{PLAIN}" + password + "\n"));
        passwd.close();
        QFile::setPermissions(dir + "/passwd", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther);
        port_ = FreeLoopbackPort();
        QString ssl = QStringLiteral("ssl = no\n");
        QString pop3s;
        if (tls) {
            pop3sPort_ = FreeLoopbackPort();
            ssl = QStringLiteral("ssl = yes\nssl_cert = <%1\nssl_key = <%2\n").arg(tls->certificate, tls->key);
            pop3s = QStringLiteral("  inet_listener pop3s {\n    address = %2\n    port = %1\n    ssl = yes\n  }\n")
                        .arg(pop3sPort_)
                        .arg(listen);
        }
        const QString conf = QStringLiteral(R"(base_dir = %1/run
state_dir = %1/state
log_path = %1/dovecot.log
protocols = pop3
listen = %9
%7disable_plaintext_auth = no
auth_mechanisms = plain apop
auth_failure_delay = 0
login_trusted_networks = 127.0.0.1/32 ::1/128
default_login_user = %2
default_internal_user = %2
default_internal_group = %3
first_valid_uid = 1
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u %1/passwd
}
userdb {
  driver = static
  args = uid=%4 gid=%5 home=%1/mail/%u
}
mail_location = maildir:%1/mail/%u
service pop3-login {
  chroot =
  inet_listener pop3 {
    address = %9
    port = %6
  }
%8}
service anvil {
  chroot =
}
)")
                                 .arg(dir, QString::fromStdString(user), QString::fromStdString(groupName))
                                 .arg(uid)
                                 .arg(gid)
                                 .arg(port_)
                                 .arg(ssl, pop3s, listen);
        QFile file(dir + "/dovecot.conf");
        file.open(QIODevice::WriteOnly);
        file.write(conf.toUtf8());
        file.close();
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("/usr/sbin/dovecot"), {"-F", "-c", dir + "/dovecot.conf"});
        QElapsedTimer clock;
        clock.start();
        while (!GreetingAt(port_, 500, listen).startsWith("+OK")) {
            if (process_.state() == QProcess::NotRunning || clock.elapsed() > 20000)
                return QStringLiteral("dovecot did not start: ") + QString::fromLocal8Bit(process_.readAll()) +
                       Log();
            QTest::qWait(100);
        }
        return {};
    }
    ~DovecotPop3() { StopProcess(process_); }

    int Port() const { return port_; }
    int Pop3sPort() const { return pop3sPort_; }
    // The loopback address it listens on; set before Start.
    QString address = QStringLiteral("127.0.0.1");
    QString Log() const {
        QFile f(folder_.path() + "/dovecot.log");
        f.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(f.readAll());
    }

private:
    QTemporaryDir folder_;
    QProcess process_;
    int port_ = 0;
    int pop3sPort_ = 0;
};

}  // namespace mailtest
