// The application object: an error that escapes a handler ends that handler only. Its
// text is shown in an error box titled "Quillora" and the program goes on.
#pragma once

#include <QApplication>
#include <functional>

#include "platform/windows/QtDesktop.h"

class QuilloraApplication : public QApplication {
public:
    QuilloraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QtStateForTheRun qtState_;
};

// The program's name and Qt's own texts in the desktop's language. No display name is
// set: Qt would append it to every window title on X11 ("エラー — Quillora"), and the
// titles are exactly the program's own.
void SetUpQtForTheProgram(QApplication& app);

// Runs a handler; what it throws is shown (a thrown object that is no exception shows
// an empty text) and the result is false.
bool RunGuarded(const std::function<bool()>& handler);
