// A certificate authority of the test's own, made with the openssl command in a temporary
// folder, and server certificates for the TLS tests: a good one for 127.0.0.1 and
// localhost, one for another host name, an expired one, and one from an authority that
// nobody trusts. The program trusts the test's authority only when a test adds it to the
// sender's TLS configuration.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace mailtest {

// Every file lives in dir_, a QTemporaryDir that is removed with this object. The paths from
// Authority and the pair getters point at real files only after Create has returned an empty
// string.
class TestCertificates {
public:
    struct Pair {
        QString certificate, key;  // PEM files
    };

    // Empty when every file is made; otherwise why not (missingTool: no openssl at all).
    QString Create(bool* missingTool) {
        *missingTool = QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty();
        // missingTool is set before the early return, so a caller can tell a missing tool from a
        // failed run.
        if (*missingTool) return QStringLiteral("the openssl command is not installed");
        const QString config = QStringLiteral(R"([ca]
default_ca = trusted
[trusted]
database = %1/index.txt
new_certs_dir = %1
serial = %1/serial
certificate = %1/ca.pem
private_key = %1/ca.key
default_md = sha256
policy = any
unique_subject = no
[unknown]
database = %1/index.txt
new_certs_dir = %1
serial = %1/serial
certificate = %1/unknown-ca.pem
private_key = %1/unknown-ca.key
default_md = sha256
policy = any
unique_subject = no
[any]
commonName = supplied
[loopback]
basicConstraints = CA:FALSE
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost,IP:127.0.0.1,IP:::1
[elsewhere]
basicConstraints = CA:FALSE
extendedKeyUsage = serverAuth
subjectAltName = DNS:mail.example.org
)")
                                   .arg(dir_.path());
        // openssl ca needs an existing, empty index file and a serial file holding the first
        // number in hex; without them the signing step fails.
        if (!Write("openssl.cnf", config.toUtf8()) || !Write("index.txt", "") || !Write("serial", "01\n"))
            return QStringLiteral("cannot write into ") + dir_.path();
        // Two self-signed P-256 authorities with ten-year validity are made. Only ca.pem is handed
        // out by Authority, so unknown-ca is never trusted.
        for (const char* ca : {"ca", "unknown-ca"}) {
            QString why = Run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                               "-nodes", "-keyout", Path(ca, ".key"), "-out", Path(ca, ".pem"), "-days", "3650",
                               "-subj", QStringLiteral("/CN=Quillora test %1").arg(ca),
                               "-addext", "basicConstraints=critical,CA:TRUE",
                               "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
            if (!why.isEmpty()) return why;
        }
        // name gives both the file names and the CN. ca picks the config section, and with it
        // which authority key signs. extensions picks the subjectAltName section, and validity is
        // appended to the signing command.
        const struct {
            const char* name;
            const char* ca;
            const char* extensions;
            QStringList validity;
        } servers[] = {
            {"good", "trusted", "loopback", {"-days", "30"}},
            {"other-host", "trusted", "elsewhere", {"-days", "30"}},
            {"expired", "trusted", "loopback", {"-startdate", "20200101000000Z", "-enddate", "20200201000000Z"}},
            {"unknown-issuer", "unknown", "loopback", {"-days", "30"}},
        };
        // For each server, a key and a request are made first and then signed. The first failing
        // step ends Create with openssl's message.
        for (const auto& s : servers) {
            QString why = Run({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                               "-keyout", Path(s.name, ".key"), "-out", Path(s.name, ".csr"),
                               "-subj", QStringLiteral("/CN=%1").arg(s.name)});
            // Signing runs only after the request succeeded, so why keeps the first error.
            if (why.isEmpty())
                why = Run(QStringList{"ca", "-batch", "-config", Path("openssl", ".cnf"), "-name", s.ca,
                                      "-in", Path(s.name, ".csr"), "-out", Path(s.name, ".pem"),
                                      "-extensions", s.extensions, "-notext"} +
                          s.validity);
            if (!why.isEmpty()) return why;
        }
        return {};
    }

    QString Authority() const { return Path("ca", ".pem"); }
    Pair Good() const { return PairOf("good"); }
    Pair OtherHost() const { return PairOf("other-host"); }
    Pair Expired() const { return PairOf("expired"); }
    Pair UnknownIssuer() const { return PairOf("unknown-issuer"); }

private:
    QString Path(const char* name, const char* suffix) const {
        return dir_.filePath(QString::fromLatin1(name) + QString::fromLatin1(suffix));
    }
    Pair PairOf(const char* name) const { return {Path(name, ".pem"), Path(name, ".key")}; }
    // Opening WriteOnly truncates the file. The result is true only when the whole byte count was
    // written.
    bool Write(const char* name, const QByteArray& bytes) {
        QFile f(dir_.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    QString Run(const QStringList& arguments) {
        QProcess openssl;
        // Merging stderr into stdout lets the failure message below carry openssl's error text.
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"), arguments);
        // A hung openssl is killed after 30 seconds and given up to 5 more to exit, so the process
        // is not left behind.
        if (!openssl.waitForFinished(30000)) {
            openssl.kill();
            openssl.waitForFinished(5000);
            return QStringLiteral("openssl did not finish: ") + arguments.join(' ');
        }
        // A crash counts as a failure even if the exit code reads 0.
        if (openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
            return QStringLiteral("openssl %1 failed: %2")
                .arg(arguments.join(' '), QString::fromLocal8Bit(openssl.readAll()));
        return {};
    }

    QTemporaryDir dir_;
};

}  // namespace mailtest
