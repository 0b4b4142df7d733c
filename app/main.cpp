// Program entry: one instance per user, the main window, the message loop.
#include <QApplication>
#include <QDir>
#include <stdexcept>

#include "app/windows/Form1Text.h"
#include "app/windows/Unit1.h"
#include "platform/logic/InstanceLock.h"
#include "platform/windows/Dialogs.h"

int main(int argc, char** argv) {
    InstanceLock lock;
    std::string error;
    InstanceLock::Result locked = lock.Acquire(&error);
    if (locked == InstanceLock::Result::Failed) return 1;

    QApplication app(argc, argv);
    QApplication::setApplicationName(Form1Text::kAppTitle);
    QApplication::setApplicationDisplayName(Form1Text::kAppTitle);
    if (locked == InstanceLock::Result::AlreadyRunning) {
        Dialogs::Current().Message(nullptr, Form1Text::kRunningTwice, Form1Text::kCaptionError,
                                   Dialogs::Buttons::Ok);
        return 1;
    }

    std::string programDir = QDir(QCoreApplication::applicationDirPath()).absolutePath().toLocal8Bit().toStdString();
    if (programDir.empty() || programDir.back() != '/') programDir += '/';
    try {
        TForm1 form(programDir);
        if (form.EndRequested()) return 0;  // the reason was shown during construction
        form.show();
        app.exec();
    } catch (const std::exception& e) {
        // What escapes start-up or the loop is shown in the platform's own error box.
        Dialogs::Current().Message(nullptr, QString::fromUtf8(e.what()), Form1Text::kAppTitle,
                                   Dialogs::Buttons::Ok);
    }
    lock.Release();
    return 0;
}
