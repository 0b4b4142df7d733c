// Running parts of this test program on a real X display: an Xvfb server of the test's
// own, this program started again as a child with the environment a test gives it, and
// xprop to read back what the window system was told.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

namespace xtest {

// An Xvfb server on a display number it picks itself (-displayfd), so tests running side
// by side never fight over one. Stopped with the object.
class XvfbServer {
public:
    XvfbServer() {
        process_.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1024x768x24"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!process_.waitForStarted(10000)) return;
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        const QString number = QString::fromLatin1(process_.readLine()).trimmed();
        if (!number.isEmpty()) display_ = QStringLiteral(":") + number;
    }
    ~XvfbServer() {
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const QString& Display() const { return display_; }  // empty when it did not start

private:
    QProcess process_;
    QString display_;
};

struct ChildRun {
    int exitCode = -1;
    QString output;
};

// Runs the tests matching filter (disabled ones too) in a new process of this program,
// through the launcher when one is given (a program and its arguments, such as setpriv).
inline ChildRun RunChildTests(const QString& filter, const QProcessEnvironment& env,
                              int timeoutMs = 120000, const QStringList& launcher = {}) {
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args = launcher;
    args << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_filter=") + filter
         << QStringLiteral("--gtest_also_run_disabled_tests");
    child.start(args.takeFirst(), args);
    ChildRun run;
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished(5000);
        run.output = QString::fromUtf8(child.readAll()) + QStringLiteral("\n(child killed)");
        return run;
    }
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.output = QString::fromUtf8(child.readAll());
    return run;
}

// One property of a window as xprop prints it, without the name: `"text"` or `1, 2, 3`.
inline QString XProperty(const QWidget* window, const char* property) {
    QProcess xprop;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));  // UTF-8 text as it is
    xprop.setProcessEnvironment(env);
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-notype"), QStringLiteral("-id"),
                 QString::number(static_cast<qulonglong>(window->winId())),
                 QString::fromLatin1(property)});
    if (!xprop.waitForFinished(10000)) return {};
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const int equals = line.indexOf(QStringLiteral(" = "));
    return equals < 0 ? QString() : line.mid(equals + 3);
}

// The window's title as the window system shows it (_NET_WM_NAME).
inline QString XTitle(const QWidget* window) {
    QString quoted = XProperty(window, "_NET_WM_NAME");
    if (quoted.size() < 2 || !quoted.startsWith('"') || !quoted.endsWith('"')) return quoted;
    quoted = quoted.mid(1, quoted.size() - 2);
    quoted.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    quoted.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return quoted;
}

// The Motif hints a window manager reads for the buttons of a frame.
struct MotifHints {
    bool present = false;
    uint32_t flags = 0, functions = 0, decorations = 0;

    static constexpr uint32_t kFunctionsGiven = 1, kDecorationsGiven = 2;
    static constexpr uint32_t kFuncAll = 1, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
    static constexpr uint32_t kDecorAll = 1, kDecorTitle = 8, kDecorMinimize = 32,
                              kDecorMaximize = 64;

    // Only a title and a close box: no minimise or maximise button, nothing left to the
    // window manager's defaults.
    bool CloseBoxOnly() const {
        return present && (flags & kFunctionsGiven) && (flags & kDecorationsGiven) &&
               !(functions & (kFuncAll | kFuncMinimize | kFuncMaximize)) &&
               (functions & kFuncClose) &&
               !(decorations & (kDecorAll | kDecorMinimize | kDecorMaximize)) &&
               (decorations & kDecorTitle);
    }
};

inline MotifHints XMotifHints(const QWidget* window) {
    MotifHints hints;
    const QStringList values = XProperty(window, "_MOTIF_WM_HINTS").split(QStringLiteral(", "));
    if (values.size() < 3) return hints;
    bool ok[3] = {};
    hints.flags = values[0].toUInt(&ok[0], 0);
    hints.functions = values[1].toUInt(&ok[1], 0);
    hints.decorations = values[2].toUInt(&ok[2], 0);
    hints.present = ok[0] && ok[1] && ok[2];
    return hints;
}

}  // namespace xtest
