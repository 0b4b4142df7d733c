// Program entry: the application object, then the program's run.
#include <QDir>

#include "app/windows/Program.h"
#include "app/windows/QuilloraApplication.h"
#include "platform/logic/InstanceLock.h"

int main(int argc, char** argv) {
    // Made first, because QCoreApplication::applicationDirPath needs the application object to
    // exist.
    QuilloraApplication app(argc, argv);
    std::string programDir =
        QDir(QCoreApplication::applicationDirPath()).absolutePath().toLocal8Bit().toStdString();
    // Guarantees a trailing slash, so /opt/app becomes /opt/app/ and an empty path becomes "/",
    // before RunProgram is given the folder.
    if (programDir.empty() || programDir.back() != '/') programDir += '/';
    InstanceLock lock;
    return RunProgram(lock, programDir, [] { QApplication::exec(); });
}
