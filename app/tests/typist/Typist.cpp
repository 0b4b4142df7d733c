// A typist for the real program: loaded into it with LD_PRELOAD by the tests, it types a
// planned text into the editor, answers message boxes and closes the window, and logs
// what it did with the time of each step, so that a test can kill the program at any
// moment and know which texts the program held until then.
//
// QUILLORA_TYPIST: the plan, one step a line:
//   answer yes|no      how to answer a Yes/No box (boxes with OK alone get OK)
//   wait <ms>          pause before the next step
//   key <hex>          type one character (its UTF-8 bytes in hex; "0d" is Enter)
//   close              close the main window
// QUILLORA_TYPIST_LOG: the log, one line per event, times in CLOCK_MONOTONIC nanoseconds:
//   ready <ns>             the main window is up, before the first key
//   key <n> <ns> <ns>      the n-th key (from 1): sent to the editor, handled by it
//   box <hex caption> <hex text>
//   title <hex>            the window title just before closing
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QMainWindow>
#include <QWindow>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Step {
    QString what;
    QByteArray arg;
};

struct Typist {
    std::vector<Step> steps;
    std::size_t next = 0;
    int keys = 0;
    bool answerYes = true;
    bool ready = false;
    bool settled = false;
    qint64 resumeAt = 0;
    int log = -1;
};

qint64 NowNs() {
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void Log(Typist& t, const QByteArray& line) {
    QByteArray l = line + '\n';
    (void)!::write(t.log, l.constData(), static_cast<size_t>(l.size()));
}

QWidget* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qstrcmp(w->metaObject()->className(), "TForm1") == 0 && w->isVisible()) return w;
    return nullptr;
}

// The memo editor inside the main window (it sits in a panel beside the print preview's).
QWidget* Editor(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>())
        if (qstrcmp(w->metaObject()->className(), "SynEdit") == 0) return w;
    return static_cast<QMainWindow*>(window)->centralWidget();
}

void TypeKey(QWidget* editor, const QString& ch) {
    if (ch == QStringLiteral("\r")) {
        QTest::keyClick(editor, Qt::Key_Return);
    } else if (ch.size() == 1 && ch.at(0).unicode() < 0x80) {
        QTest::keyClick(editor, ch.at(0).toLatin1());
    } else {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ch);
        QApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, ch);
        QApplication::sendEvent(editor, &release);
    }
}

// The program's start is over once the main window is on the screen and the loop has
// run dry since: what waited for the window (a question about a recovery copy) is
// either done or showing its box.
void NoteIdle(Typist& t) {
    QWidget* window = MainWindow();
    if (window && window->windowHandle() && window->windowHandle()->isExposed()) t.settled = true;
}

void Poll(Typist& t) {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (!box->isVisible()) return;
        Log(t, "box " + box->windowTitle().toUtf8().toHex() + " " + box->text().toUtf8().toHex());
        QAbstractButton* button = box->button(t.answerYes ? QMessageBox::Yes : QMessageBox::No);
        if (!button) button = box->button(QMessageBox::Ok);
        if (button) button->click();
        return;
    }
    QWidget* window = MainWindow();
    if (!window) return;
    if (!t.ready) {
        if (!t.settled) return;
        t.ready = true;
        Log(t, "ready " + QByteArray::number(NowNs()));
    }
    while (t.next < t.steps.size() && NowNs() >= t.resumeAt) {
        const Step& step = t.steps[t.next++];
        if (step.what == "wait") {
            t.resumeAt = NowNs() + step.arg.toLongLong() * 1000000;
        } else if (step.what == "key") {
            QWidget* editor = Editor(window);
            const qint64 before = NowNs();
            TypeKey(editor, QString::fromUtf8(QByteArray::fromHex(step.arg)));
            Log(t, "key " + QByteArray::number(++t.keys) + " " + QByteArray::number(before) + " " +
                       QByteArray::number(NowNs()));
        } else if (step.what == "close") {
            Log(t, "title " + window->windowTitle().toUtf8().toHex());
            window->close();
            return;
        }
    }
}

void StartTypist() {
    const char* planPath = std::getenv("QUILLORA_TYPIST");
    const char* logPath = std::getenv("QUILLORA_TYPIST_LOG");
    if (!planPath || !logPath) return;
    auto* t = new Typist;  // lives as long as the program
    t->log = ::open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    QFile plan(QString::fromLocal8Bit(planPath));
    if (plan.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : plan.readAll().split('\n')) {
            QList<QByteArray> parts = line.trimmed().split(' ');
            if (parts[0].isEmpty()) continue;
            if (parts[0] == "answer")
                t->answerYes = parts.value(1) == "yes";
            else
                t->steps.push_back({QString::fromLatin1(parts[0]), parts.value(1)});
        }
    }
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [t] { Poll(*t); });
    QTimer::singleShot(0, [t] {  // the loop's dispatcher is there once the loop runs
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                         [t] { NoteIdle(*t); });
    });
    timer->start(2);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartTypist)
