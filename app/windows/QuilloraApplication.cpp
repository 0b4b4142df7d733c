/*
 * Every event Qt delivers passes through RunGuarded. Anything a handler throws is caught there and
 * shown in a box titled with the program's name over the active window, and the event is reported
 * as unhandled. The constructor names the application and installs Qt's translations for the
 * system locale.
 */
#include "app/windows/QuilloraApplication.h"

#include <QLocale>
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
    SetUpQtForTheProgram(*this);
}

void SetUpQtForTheProgram(QApplication& app) {
    app.setApplicationName(Form1Text::kAppTitle);
    InstallQtTranslations(app, QLocale::system());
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
