// A CUPS server of the test's own: cupsd with its own configuration in a folder under
// /tmp, reached through a socket there (CUPS_SERVER), and queues of the cups-pdf driver
// whose PDFs land in that folder. The machine's CUPS, if any, is not touched.
//
// cupsd runs its filters as the user lp and the cups-pdf backend as root, so this needs
// root. cups-pdf reads its settings from /etc/cups and from the queue's PPD; the PPD can
// name only folders relative to cupsd's working folder (the backend stays there and
// cannot create a relative folder itself), so they are made here beforehand.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>
#include <filesystem>

namespace printtest {

class PrivateCups {
public:
    // Queues of cups-pdf under these names; the first is the server's default.
    explicit PrivateCups(const QStringList& queues) {
        if (::geteuid() != 0) {
            error_ = QStringLiteral("cupsd runs its filters as lp: only root can start it");
            return;
        }
        char pattern[] = "/tmp/quillora-cups-XXXXXX";  // short: the socket's path is bounded
        if (!::mkdtemp(pattern)) {
            error_ = QStringLiteral("no folder");
            return;
        }
        root_ = QString::fromLocal8Bit(pattern);
        ::chmod(pattern, 0755);  // lp reaches the spool and the temporary files through it
        if (!WriteConfiguration() || !StartServer()) return;
        for (const QString& queue : queues)
            if (!AddQueue(queue)) return;
        if (!queues.isEmpty() && !Admin({QStringLiteral("-d"), queues.first()})) return;
        ready_ = true;
    }
    ~PrivateCups() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(10000)) server_.kill();
            server_.waitForFinished(5000);
        }
        if (!root_.isEmpty()) {
            std::error_code ignored;
            std::filesystem::remove_all(root_.toStdString(), ignored);
        }
    }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool Ready() const { return ready_; }
    const QString& Error() const { return error_; }
    QString Socket() const { return root_ + QStringLiteral("/cups.sock"); }
    // Where the queue's PDFs land.
    QString OutputFolder(const QString& queue) const {
        return Work() + QStringLiteral("/") + queue + QStringLiteral("-") + UserName();
    }
    // One line per finished job: queue|job id|total|pages|media|job name.
    QString PageLog() const { return root_ + QStringLiteral("/log/page_log"); }
    QString ErrorLog() const { return root_ + QStringLiteral("/log/error_log"); }

private:
    QString Work() const { return root_ + QStringLiteral("/work"); }
    static QString UserName() {
        const passwd* pw = ::getpwuid(::getuid());
        return pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("root");
    }

    bool Write(const QString& name, const QString& text) {
        QFile file(root_ + QStringLiteral("/") + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
            error_ = QStringLiteral("cannot write ") + name;
            return false;
        }
        return true;
    }

    bool WriteConfiguration() {
        QDir dir(root_);
        for (const char* sub : {"conf", "log", "tmp", "work", "work/spool", "work/gstmp", "work/anon", "work/log"})
            dir.mkpath(QString::fromLatin1(sub));
        // The filters, running as lp, write their temporary files here.
        const group* lp = ::getgrnam("lp");
        const QByteArray tmp = QFile::encodeName(root_ + QStringLiteral("/tmp"));
        if (lp == nullptr || ::chown(tmp.constData(), 0, lp->gr_gid) != 0 || ::chmod(tmp.constData(), 01770) != 0) {
            error_ = QStringLiteral("no group lp for the filters' folder");
            return false;
        }
        const QString files = QStringLiteral(
                                  "User lp\nGroup lp\nSystemGroup root\n"
                                  "ServerRoot %1/conf\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                  "StateDir %1/state\nTempDir %1/tmp\n"
                                  "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                  "PageLog %1/log/page_log\nPrintcap %1/printcap\n")
                                  .arg(root_);
        const QString server = QStringLiteral(
                                   "Listen %1\nLogLevel info\nBrowsing No\nWebInterface No\n"
                                   "DefaultAuthType None\n"
                                   "PageLogFormat %p|%j|%P|%C|%{media}|%{job-name}\n"
                                   "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                   "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                                   "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                   "</Policy>\n")
                                   .arg(Socket());
        return Write(QStringLiteral("conf/cups-files.conf"), files) &&
               Write(QStringLiteral("conf/cupsd.conf"), server);
    }

    bool StartServer() {
        server_.setWorkingDirectory(Work());
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(QStringLiteral("/usr/sbin/cupsd"),
                      {QStringLiteral("-f"), QStringLiteral("-c"), root_ + QStringLiteral("/conf/cupsd.conf"),
                       QStringLiteral("-s"), root_ + QStringLiteral("/conf/cups-files.conf")});
        if (!server_.waitForStarted(10000)) {
            error_ = QStringLiteral("cupsd did not start (is cups-daemon installed?)");
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(Socket()) && waited.elapsed() < 15000 &&
               server_.state() == QProcess::Running)
            QThread::msleep(50);
        if (!QFile::exists(Socket())) {
            error_ = QStringLiteral("cupsd made no socket: ") + QString::fromLocal8Bit(server_.readAll());
            return false;
        }
        return true;
    }

    // cups-pdf's PPD with the folders of this server: the PDFs in <queue>-<user>.
    bool AddQueue(const QString& queue) {
        QFile base(QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"));
        if (!base.open(QIODevice::ReadOnly)) {
            error_ = QStringLiteral("no cups-pdf PPD (is printer-driver-cups-pdf installed?)");
            return false;
        }
        QString ppd = QString::fromLatin1(base.readAll());
        const QString out = queue + QStringLiteral("-${USER}");
        const QStringList settings = {QStringLiteral("Out ") + out, QStringLiteral("Spool spool"),
                                      QStringLiteral("Log log"), QStringLiteral("AnonDirName anon"),
                                      QStringLiteral("GSTmp gstmp"), QStringLiteral("Grp lp")};
        for (const QString& setting : settings) {
            const QString key = setting.section(' ', 0, 0), value = setting.section(' ', 1);
            ppd += QStringLiteral("\n*OpenUI *%1/%1: PickOne\n*Default%1: %2\n*%1 here/Here: \"\"\n"
                                  "*CloseUI: *%1\n")
                       .arg(key, value);
        }
        QDir(Work()).mkpath(queue + QStringLiteral("-") + UserName());
        const QString ppdName = QStringLiteral("conf/") + queue + QStringLiteral(".ppd");
        return Write(ppdName, ppd) &&
               Admin({QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                      QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), root_ + QStringLiteral("/") + ppdName});
    }

    bool Admin(const QStringList& args) {
        QProcess admin;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), Socket());
        admin.setProcessEnvironment(env);
        admin.setProcessChannelMode(QProcess::MergedChannels);
        admin.start(QStringLiteral("/usr/sbin/lpadmin"), args);
        if (!admin.waitForFinished(30000) || admin.exitCode() != 0) {
            error_ = QStringLiteral("lpadmin %1: %2").arg(args.join(' '), QString::fromLocal8Bit(admin.readAll()));
            return false;
        }
        return true;
    }

    QString root_;
    QProcess server_;
    bool ready_ = false;
    QString error_;
};

}  // namespace printtest
