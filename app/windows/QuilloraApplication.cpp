#include "app/windows/QuilloraApplication.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <exception>

#include "app/windows/Form1Text.h"
#include "platform/windows/Dialogs.h"

namespace {

void ShowEscapedError(const QString& text) {
    Dialogs::Current().Message(QApplication::activeWindow(), text, Form1Text::kAppTitle,
                               Dialogs::Buttons::Ok);
}

}  // namespace

QuilloraApplication::QuilloraApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(Form1Text::kAppTitle);
    setApplicationDisplayName(Form1Text::kAppTitle);
    // Qt's own dialogs (print, page setup, font chooser) speak Japanese like the program.
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
}

bool QuilloraApplication::notify(QObject* receiver, QEvent* event) {
    return RunGuarded([&] { return QApplication::notify(receiver, event); });
}

bool RunGuarded(const std::function<bool()>& handler) {
    try {
        return handler();
    } catch (const std::exception& e) {
        ShowEscapedError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowEscapedError(QString());
    }
    return false;
}
