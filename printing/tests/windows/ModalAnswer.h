// Answering a modal dialog the program opens with exec(): a timer waits in the dialog's
// own event loop until a dialog of the wanted type is the active modal window, then hands
// it to the test.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

namespace printtest {

// Calls answer with the next modal dialog of type T (and of the class named, when one is:
// for Qt's private dialogs); the answer closes it. Any modal window still open after 20 s
// is rejected so that nothing hangs. Returns a flag that turns true once answered.
template <class T>
std::shared_ptr<bool> AnswerModal(std::function<void(T&)> answer, const char* className = nullptr) {
    auto answered = std::make_shared<bool>(false);
    auto* poll = new QTimer(qApp);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, answer, answered, className] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            dialog != nullptr && dialog->isVisible() &&
            (className == nullptr || dialog->inherits(className))) {
            poll->stop();
            poll->deleteLater();
            *answered = true;
            answer(*dialog);
        } else if (waited->elapsed() > 20000) {
            poll->stop();
            poll->deleteLater();
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
        }
    });
    poll->start(10);
    return answered;
}

}  // namespace printtest
