// What a large memo costs inside the program: keystrokes at the start, the middle and the
// end (the key event, the change handler and the status refresh), and the single
// commands that act on a small part of the text or the selection.
// Run: build/bench/large_memo_bench keys MB WRAP       (WRAP 0 or 1)
//      build/bench/large_memo_bench commands MB
//      build/bench/large_memo_bench scroll MB [PAUSE_MS]   (a scroll bar drag, wrap on)
//      build/bench/large_memo_bench --sjis-file PATH MB  (the memo, for whole-program runs)
//      build/bench/large_memo_bench --peer-file PATH MB  (the same text in UTF-8)
// The memo is the generated Japanese corpus of bench/SjisCorpus, MB megabytes long.
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "SjisCorpus.h"
#include "app/windows/Unit1.h"
#include "editing/windows/FindReplace.h"
#include "platform/logic/Cp932.h"
#include "platform/windows/SynEdit.h"

namespace {

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Folder {
    std::string dir;
    Folder(std::size_t mb, bool wrap) {
        dir = std::filesystem::temp_directory_path() / "quillora-large-memo-bench/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ::setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
        std::ofstream(dir + "output.txt", std::ios::binary) << makeCorpus(CorpusKind::plain, mb << 20);
        std::ofstream(dir + "Quillora.ini", std::ios::binary)
            << "[Quillora]\r\nWordWrap=" << (wrap ? 1 : 0) << "\r\nAutoBackUp=0\r\n";
    }
    ~Folder() { std::filesystem::remove_all(dir); }
};

// The main window at its benchmark size, shown and drawn.
bool Show(TForm1& form) {
    form.resize(900, 700);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return false;
    QApplication::processEvents();
    return true;
}

// One keystroke as the user makes it: the key event (with the change handler it
// triggers) and the idle-time status refresh; then, apart, the paint it asks for
// (processed the way the loop processes it, without idle-time layout work).
struct KeyTimes {
    double key, paint;
};

KeyTimes Keystroke(TForm1& form) {
    QElapsedTimer t;
    t.start();
    QTest::keyClick(form.SynEdit1, Qt::Key_A);
    form.UpDateStatusBarUpdate();
    const double key = Ms(t);
    t.restart();
    QApplication::sendPostedEvents();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return {key, Ms(t)};
}

int Keys(std::size_t mb, bool wrap) {
    Folder folder(mb, wrap);
    QElapsedTimer t;
    t.start();
    TForm1 form(folder.dir);
    if (!Show(form)) return 1;
    std::printf("%zu MB, wrap %s: window shown %.0f ms\n", mb, wrap ? "on" : "off", Ms(t));
    const long long length = form.SynEdit1->TextLength();
    struct Where {
        const char* name;
        long long offset;
    };
    for (const Where& w : {Where{"start", 0}, Where{"middle", length / 2}, Where{"end", length}}) {
        t.restart();
        form.SynEdit1->SetSelStart(w.offset);
        form.SynEdit1->ensureCursorVisible();
        QApplication::processEvents();
        const double move = Ms(t);
        const KeyTimes first = Keystroke(form);
        std::vector<double> keys, paints;
        for (int i = 0; i < 15; ++i) {
            const KeyTimes k = Keystroke(form);
            keys.push_back(k.key);
            paints.push_back(k.paint);
        }
        std::printf("  %-6s caret placed %.1f ms, first key %.2f ms; key + change handler + "
                    "status median %.3f ms [%.3f-%.3f], then the paint %.2f ms\n",
                    w.name, move, first.key + first.paint, Median(keys),
                    *std::min_element(keys.begin(), keys.end()),
                    *std::max_element(keys.begin(), keys.end()), Median(paints));
    }
    return 0;
}

template <class F>
void Time(const char* what, F&& f, int runs = 5) {
    std::vector<double> v;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        v.push_back(Ms(t));
    }
    std::printf("  %-48s median %8.2f ms [%.2f-%.2f]\n", what, Median(v),
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
}

int Commands(std::size_t mb) {
    Folder folder(mb, false);
    TForm1 form(folder.dir);
    if (!Show(form)) return 1;
    SynEdit& e = *form.SynEdit1;
    FindReplaceCommands finder(e, nullptr);
    const std::string text = e.Text();
    const long long length = static_cast<long long>(text.size());
    std::printf("%zu MB memo, wrap off\n", mb);
    // A word of the memo's first lines; where the next match stands decides the cost.
    const std::string word = text.substr(text.find("\r\n", 1000) + 2, 6);
    finder.FindDialog1->SetFindText(word);
    const long long lastMatch = static_cast<long long>(text.rfind(word));
    std::printf("  find text %zu bytes; its last match at %.0f%% of the memo\n", word.size(),
                100.0 * static_cast<double>(lastMatch) / static_cast<double>(length));
    Time("find next, match near the top", [&] {
        e.SetSelStart(0);
        finder.FindDialog1Find();
    });
    Time("find next, last match near the end", [&] {
        e.SetSelStart(lastMatch - 1000);
        finder.FindDialog1Find();
    });
    finder.FindDialog1->SetDirection(editing::SearchDirection::Up);
    Time("find upwards, from the end", [&] {
        e.SetSelStart(length);
        finder.FindDialog1Find();
    });
    Time("select all", [&] { form.SelectAll->trigger(); });
    Time("select all, then the status refresh", [&] {
        form.SelectAll->trigger();
        form.UpDateStatusBarUpdate();
    });
    // Select all leaves the caret at the start: Shift+Right takes one character off.
    Time("Shift+Right with everything selected + status", [&] {
        form.SelectAll->trigger();
        form.UpDateStatusBarUpdate();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(&e, Qt::Key_Right, Qt::ShiftModifier);
        form.UpDateStatusBarUpdate();
        std::printf("    (%.2f ms for the key and the refresh alone)\n", Ms(t));
    });
    e.SetSelStart(0);
    e.SetSelLength(length - 100);
    form.UpDateStatusBarUpdate();
    Time("selection grown by one character + status", [&] {
        QTest::keyClick(&e, Qt::Key_Right, Qt::ShiftModifier);
        form.UpDateStatusBarUpdate();
    });
    Time("copy of everything", [&] {
        form.SelectAll->trigger();
        e.CopyToClipboard();
    });
    e.SetSelStart(0);
    Time("the memo's byte copy after a keystroke", [&] {
        QTest::keyClick(&e, Qt::Key_A);
        form.CurrentMemoCopy();
    });
    Time("the editor's text in Shift_JIS", [&] { (void)e.Text(); });
    form.Settings.BackupType = 1;
    Time("backup tick until the copy is on disk", [&] {
        form.WaitForBackup();
        QTest::keyClick(&e, Qt::Key_A);  // the text changed since the last backup
        QElapsedTimer t;
        t.start();
        form.MakeBackup();
        const double tick = Ms(t);
        form.WaitForBackup();
        std::printf("    (%.2f ms on the window's thread, %.2f ms until on disk)\n", tick, Ms(t));
    });
    Time("status refresh, caret at the end", [&] {
        e.SetSelStart(length);
        form.UpDateStatusBarUpdate();
    });
    // Replace all of a common character, then one undo step.
    finder.ReplaceDialog1->SetFindText(cp932::encode("の"));
    finder.ReplaceDialog1->SetReplaceText(cp932::encode("ノ"));
    e.SetSelStart(0);
    Time("replace all of the", [&] { finder.ReplaceDialog1Replace(true); }, 1);
    Time("one undo step after it", [&] { form.UnDo->trigger(); });
    form.Settings.AutoBackUp = false;
    return 0;
}

// Dragging the vertical scroll bar of a freshly opened wrapped memo from top to bottom
// while the layout of the rest still runs in idle time. Each step is what a drag sends:
// a mouse move, then the slider's new place and the paint, queued behind whatever the
// event loop is doing; the time runs from the move to the end of the paint. Between
// steps the event loop runs for pauseMs.
int Scroll(std::size_t mb, int pauseMs) {
    Folder folder(mb, true);
    TForm1 form(folder.dir);
    if (!Show(form)) return 1;
    SynEdit& e = *form.SynEdit1;
    QScrollBar* bar = e.verticalScrollBar();
    std::vector<double> steps;
    constexpr int kSteps = 60;
    for (int i = 1; i <= kSteps; ++i) {
        QElapsedTimer t;
        t.start();
        QCoreApplication::postEvent(bar, new QMouseEvent(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2),
                                                         Qt::NoButton, Qt::NoButton, Qt::NoModifier));
        bool painted = false;
        QMetaObject::invokeMethod(bar, [&, i] {
            bar->setSliderPosition(static_cast<int>(static_cast<long long>(bar->maximum()) * i / kSteps));
            e.viewport()->repaint();
            steps.push_back(Ms(t));
            painted = true;
        }, Qt::QueuedConnection);
        while (!painted) QApplication::processEvents();
        QTest::qWait(pauseMs);
    }
    std::printf("%zu MB, wrap on, fresh: scroll bar dragged to the end in %d steps, %d ms apart: "
                "move to painted median %.2f ms, max %.2f ms\n",
                mb, kSteps, pauseMs, Median(steps), *std::max_element(steps.begin(), steps.end()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc > 3 && std::strcmp(argv[1], "--sjis-file") == 0) {
        std::ofstream(argv[2], std::ios::binary)
            << makeCorpus(CorpusKind::plain, std::strtoul(argv[3], nullptr, 10) << 20);
        return 0;
    }
    if (argc > 3 && std::strcmp(argv[1], "--peer-file") == 0) {
        std::ofstream(argv[2], std::ios::binary)
            << cp932::decode(makeCorpus(CorpusKind::plain, std::strtoul(argv[3], nullptr, 10) << 20));
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[1], "keys") == 0)
        return Keys(std::strtoul(argv[2], nullptr, 10), argc > 3 && std::atoi(argv[3]) != 0);
    if (argc > 2 && std::strcmp(argv[1], "scroll") == 0)
        return Scroll(std::strtoul(argv[2], nullptr, 10), argc > 3 ? std::atoi(argv[3]) : 16);
    if (argc > 2 && std::strcmp(argv[1], "commands") == 0)
        return Commands(std::strtoul(argv[2], nullptr, 10));
    std::fprintf(stderr, "usage: %s keys MB WRAP | commands MB | scroll MB [PAUSE_MS] | --peer-file PATH MB\n", argv[0]);
    return 2;
}
