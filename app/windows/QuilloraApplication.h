// The application object: an error that escapes a handler ends that handler only. Its
// text is shown in an error box titled "Quillora" and the program goes on.
#pragma once

#include <QApplication>
#include <functional>

class QuilloraApplication : public QApplication {
public:
    QuilloraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs a handler; what it throws is shown (a thrown object that is no exception shows
// an empty text) and the result is false.
bool RunGuarded(const std::function<bool()>& handler);
