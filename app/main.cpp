// Program entry: the application object, then the program's run.
#include <QApplication>
#include <QDir>

#include "app/windows/Form1Text.h"
#include "app/windows/Program.h"
#include "platform/logic/InstanceLock.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(Form1Text::kAppTitle);
    QApplication::setApplicationDisplayName(Form1Text::kAppTitle);
    std::string programDir =
        QDir(QCoreApplication::applicationDirPath()).absolutePath().toLocal8Bit().toStdString();
    if (programDir.empty() || programDir.back() != '/') programDir += '/';
    InstanceLock lock;
    return RunProgram(lock, programDir, [] { QApplication::exec(); });
}
