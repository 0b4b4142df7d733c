// Running the main window in a temporary program folder, with the boxes answered.
#pragma once

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/windows/Unit1.h"
#include "platform/logic/Cp932.h"
#include "platform/tests/logic/FileTestSupport.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/SynEdit.h"

namespace formtest {

struct ShownMessage {
    QString text;
    QString caption;
    Dialogs::Buttons buttons = Dialogs::Buttons::Ok;
    bool overShownWindow = false;  // its window was on the screen when it came up
};

// Answers every box with the next queued answer (OK when none is queued) and records
// what was shown.
class FakeDialogs : public Dialogs {
public:
    FakeDialogs() { Dialogs::SetCurrent(this); }
    ~FakeDialogs() override { Dialogs::SetCurrent(nullptr); }

    Answer Message(QWidget* parent, const QString& text, const QString& caption,
                   Buttons buttons) override {
        const QWindow* window = parent ? parent->window()->windowHandle() : nullptr;
        messages.push_back({text, caption, buttons, window && window->isExposed()});
        if (answers.empty()) return Answer::Ok;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    OpenResult OpenFile(QWidget*, const OpenRequest& request) override {
        openRequests.push_back(request);
        if (openResults.empty()) return {};
        OpenResult r = openResults.front();
        openResults.pop_front();
        return r;
    }
    void ChooseFile(const std::string& path, int filterIndex = 0) {
        openResults.push_back({true, QString::fromLocal8Bit(path.c_str()), filterIndex});
    }

    std::vector<ShownMessage> messages;
    std::deque<Answer> answers;
    std::vector<OpenRequest> openRequests;
    std::deque<OpenResult> openResults;
};

// The Shift_JIS bytes of UTF-8 text (test data is written in UTF-8 for reading).
inline std::string Sjis(const char* utf8) { return cp932::encode(utf8); }

// A program folder of its own per test, and the user's key and state folders inside it.
class ProgramFolder {
public:
    ProgramFolder() {
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (folder_ / "state").c_str(), 1);
    }
    std::string Dir() const { return folder_.path() + "/"; }
    std::string operator/(const std::string& name) const { return folder_ / name; }
    std::string Memo() const { return folder_ / "output.txt"; }
    std::string Ini() const { return folder_ / "Quillora.ini"; }

private:
    filetest::TempFolder folder_;
};

inline std::unique_ptr<TForm1> Start(const ProgramFolder& folder) {
    return std::make_unique<TForm1>(folder.Dir());
}

// Starts the program and shows its window, as the program's start does, and lets what
// waits for the window to be on the screen happen.
inline std::unique_ptr<TForm1> StartShown(const ProgramFolder& folder) {
    auto form = Start(folder);
    form->show();
    if (QTest::qWaitForWindowExposed(form.get())) QCoreApplication::processEvents();
    return form;
}

// Closes the window the way the close box does; true when it closed.
inline bool CloseForm(TForm1& form) { return form.close(); }

// Types text key by key; characters without a key of their own arrive the way an
// input method's direct key events do: no key code, just the text.
inline void Type(TForm1& form, const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        QString ch = text.mid(i, text.at(i).isHighSurrogate() ? 2 : 1);
        i += ch.size() - 1;
        if (ch.at(0).unicode() < 0x80 && ch.at(0).isPrint()) {
            QTest::keyClick(form.SynEdit1, ch.at(0).toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ch);
        QApplication::sendEvent(form.SynEdit1, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, ch);
        QApplication::sendEvent(form.SynEdit1, &release);
    }
}

// Lets the message loop go idle once, so idle-time updates run. (QTest::qWait sleeps
// between turns instead of waiting in the loop, which is no idle moment.)
inline void RunIdle() {
    QEventLoop loop;
    bool idle = false;
    auto seen = QObject::connect(QAbstractEventDispatcher::instance(),
                                 &QAbstractEventDispatcher::aboutToBlock, [&] {
                                     if (idle) return;
                                     idle = true;  // the window's own idle handler ran first
                                     QTimer::singleShot(0, &loop, &QEventLoop::quit);
                                 });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // never hang a test run
    loop.exec();
    QObject::disconnect(seen);
}

inline void PressEnter(TForm1& form) { QTest::keyClick(form.SynEdit1, Qt::Key_Return); }

}  // namespace formtest
