// A real input method for tests on an X display: a D-Bus session bus of its own, an
// ibus-daemon on it with the mozc engine chosen, and the environment a Qt program needs
// to talk to them. Mozc refuses to run as root, so when the tests run as root the bus,
// the daemon and the program under test run as the user nobody, with a home of their own.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

#include "platform/tests/logic/FileTestSupport.h"

namespace imtest {

constexpr uid_t kNobody = 65534;

// Runs a program as the user the input method runs as (this one, unless it is root).
inline QStringList AsUser() {
    if (::geteuid() != 0) return {};
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
            QStringLiteral("--clear-groups"), QStringLiteral("--")};
}

// Hands a folder to that user.
inline void GiveToUser(const std::string& path) {
    if (::geteuid() == 0) (void)!::chown(path.c_str(), kNobody, kNobody);
}

class IbusSession {
public:
    IbusSession(const QString& display, const std::string& home) : home_(home) {
        GiveToUser(home);
        env_ = QProcessEnvironment();
        env_.insert(QStringLiteral("HOME"), QString::fromStdString(home));
        env_.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
        env_.insert(QStringLiteral("DISPLAY"), display);
        env_.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        env_.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(home + "/.config"));
        env_.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString(home + "/.cache"));
        if (!StartBus() || !StartDaemon()) return;
        ready_ = ChooseMozc();
    }
    ~IbusSession() {
        if (!env_.value(QStringLiteral("IBUS_ADDRESS")).isEmpty())
            Run({QStringLiteral("ibus"), QStringLiteral("exit")});
        if (busPid_ > 0) ::kill(static_cast<pid_t>(busPid_), SIGTERM);
        // Mozc's server leaves the engine's process group and outlives the daemon.
        for (pid_t server : ProcessesWithHome(home_)) ::kill(server, SIGTERM);
    }
    IbusSession(const IbusSession&) = delete;
    IbusSession& operator=(const IbusSession&) = delete;

    bool Ready() const { return ready_; }
    const QString& Log() const { return log_; }
    // What a Qt program needs to use the input method; the caller adds the rest.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = env_;
        env.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("ibus"));
        return env;
    }

private:
    bool StartBus() {
        const QString out = Output({QStringLiteral("dbus-daemon"), QStringLiteral("--session"),
                                    QStringLiteral("--fork"), QStringLiteral("--print-address=1"),
                                    QStringLiteral("--print-pid=1")});
        const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        if (lines.size() < 2) return false;
        env_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), lines[0].trimmed());
        busPid_ = lines[1].trimmed().toLongLong();
        return true;
    }

    // The daemon writes its address into the home; the clients are given it outright.
    bool StartDaemon() {
        if (!Run({QStringLiteral("ibus-daemon"), QStringLiteral("--daemonize"), QStringLiteral("--replace"),
                  QStringLiteral("--xim"), QStringLiteral("--panel=disable")}))
            return false;
        QElapsedTimer waited;
        waited.start();
        const std::filesystem::path bus = home_ + "/.config/ibus/bus";
        while (waited.elapsed() < 15000) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(bus, ec)) {
                for (const std::string& line : Lines(filetest::Slurp(entry.path().string())))
                    if (line.rfind("IBUS_ADDRESS=", 0) == 0) {
                        env_.insert(QStringLiteral("IBUS_ADDRESS"), QString::fromStdString(line.substr(13)));
                        return WaitForBus();
                    }
            }
            QThread::msleep(50);
        }
        log_ += QStringLiteral("ibus-daemon wrote no address\n");
        return false;
    }

    // `ibus engine NAME` may fail while it sets the engine: what counts is what it reads back.
    bool ChooseMozc() {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 15000) {
            Run({QStringLiteral("ibus"), QStringLiteral("engine"), QStringLiteral("mozc-jp")});
            if (Output({QStringLiteral("ibus"), QStringLiteral("engine")}) == QStringLiteral("mozc-jp")) return true;
            QThread::msleep(200);
        }
        return false;
    }

    bool WaitForBus() {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 15000) {
            if (Run({QStringLiteral("ibus"), QStringLiteral("address")})) return true;
            QThread::msleep(100);
        }
        return false;
    }

    // The processes whose environment has this HOME: those this session started.
    static std::vector<pid_t> ProcessesWithHome(const std::string& home) {
        std::vector<pid_t> found;
        const std::string wanted = "HOME=" + home;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            const std::string environment = filetest::Slurp(entry.path().string() + "/environ");
            std::size_t from = 0, end;
            while ((end = environment.find('\0', from)) != std::string::npos) {
                if (environment.compare(from, end - from, wanted) == 0) {
                    found.push_back(static_cast<pid_t>(std::stol(name)));
                    break;
                }
                from = end + 1;
            }
        }
        return found;
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t from = 0, end;
        while ((end = text.find('\n', from)) != std::string::npos) {
            lines.push_back(text.substr(from, end - from));
            from = end + 1;
        }
        lines.push_back(text.substr(from));
        return lines;
    }

    QString Output(const QStringList& command, bool* ok = nullptr) {
        QStringList args = AsUser() + command;
        const QString program = args.takeFirst();
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start(program, args);
        const bool done = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit &&
                          p.exitCode() == 0;
        log_ += command.join(' ') + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError());
        if (ok) *ok = done;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    bool Run(const QStringList& command) {
        bool ok = false;
        Output(command, &ok);
        return ok;
    }

    std::string home_;
    QProcessEnvironment env_;
    qint64 busPid_ = 0;
    bool ready_ = false;
    QString log_;
};

}  // namespace imtest
