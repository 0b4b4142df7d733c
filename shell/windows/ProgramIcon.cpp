#include "shell/windows/ProgramIcon.h"

#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library: nothing would pull them into the program
// unless they are asked for by name once.
static void LoadShellResources() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(ShellResources);
        return true;
    }();
    (void)loaded;
}

QPixmap ProgramIconPixmap(int size) {
    LoadShellResources();
    QSvgRenderer renderer{QString::fromLatin1(kProgramIconResource)};
    if (!renderer.isValid() || size <= 0) return {};
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) icon.addPixmap(ProgramIconPixmap(size));
    return icon;
}
