// What Qt itself adds to the program's windows: the texts of its own dialogs and buttons,
// and a settings file of its own.
#pragma once

#include <memory>

class QCoreApplication;
class QLocale;
class ExitHook;
class QTemporaryDir;
class QTranslator;

// Qt's own texts (the file dialog, the print dialog, "キャンセル" and the other standard
// buttons) in Japanese when the locale is Japanese: Qt's translation, and the program's
// own for the texts Qt's leaves in English. Returns Qt's translator, owned by app, or
// nullptr when none was installed; deleting it takes the program's own with it.
QTranslator* InstallQtTranslations(QCoreApplication& app, const QLocale& locale);

// Qt's dialogs keep their state (last folder, history, view mode, custom colours) in
// "QtProject.conf" under the user's configuration folder. The program's one configuration
// is its own settings file, so while an object of this class lives, Qt keeps that state
// in a temporary folder that goes away with the object, or at exit() while it lives:
// Qt's dialogs remember within a run and leave nothing behind. Make it before the first
// Qt dialog.
class QtStateForTheRun {
public:
    QtStateForTheRun();
    ~QtStateForTheRun();
    QtStateForTheRun(const QtStateForTheRun&) = delete;
    QtStateForTheRun& operator=(const QtStateForTheRun&) = delete;

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ExitHook> removeAtExit_;
};
