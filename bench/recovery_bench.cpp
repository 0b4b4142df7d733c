// What the recovery copy costs in a large memo: the pause on the window's thread when a
// copy is taken, the work on the writer's thread, and the longest stall of the event loop
// while a copy is taken and written, against the same loop with no copy under way.
// Run: build/bench/recovery_bench [megabytes ...]   (default: 1 20 50)
//
// Columns: GUI copy: the snapshot of the editor's buffer, into fresh storage (the first of
// a run) and into the storage of the last one. GUI convert: what making the memo's bytes
// on the window's thread would cost instead (not done). Worker convert, write+sync: the
// writer thread's two steps. Due to disk: from the copy falling due to the file renamed
// into place. Loop stall: the longest gap between turns of a 1 ms timer, idle and while a
// copy is taken and written. Idle pass: the idle moment that took the copy, wall clock and
// the window thread's processor time (on a busy machine the wall clock also counts the
// time other threads held the processor).
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>
#include <time.h>

#include "app/logic/NormalForm.h"
#include "app/logic/RecoveryFile.h"
#include "app/logic/RecoveryStore.h"
#include "app/windows/Form1Recovery.h"
#include "app/windows/Unit1.h"
#include "platform/windows/SynEdit.h"

namespace {

// Kanji, kana, ASCII words and CR LF, as a memo holds them.
std::string Corpus(std::size_t bytes) {
    const std::string line =
        "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x81\x83\x82 memo text 12345 \x82\xa0\x82\xa2\x82\xa4"
        "\x83\x4a\x83\x5e\x83\x4a\x83\x69 http://example.com/ \x8a\xbf\x8e\x9a\r\n";
    std::string s;
    s.reserve(bytes + line.size());
    while (s.size() < bytes) s += line;
    return s;
}

double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Processor time this thread has used: unlike the wall clock, blind to other processes
// and to the writer's thread taking the processor away on a busy machine.
double ThreadCpuMs() {
    timespec ts;
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The longest idle pass of the event loop (the handlers of aboutToBlock, where the copy
// is taken), by the wall clock and in this thread's processor time.
struct IdlePass {
    double wallFrom = 0, cpuFrom = 0;
    double longestWall = 0, longestCpu = 0;
} idlePass;

double WallMs() {
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

template <typename Fn>
double MedianMs(int runs, Fn fn) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        times.push_back(Ms(t));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The longest gap between the turns of a 1 ms timer while the loop runs until done().
template <typename Done>
double LongestStallMs(Done done, int atLeastMs) {
    QEventLoop loop;
    QElapsedTimer since, total;
    since.start();
    total.start();
    double longest = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = std::max(longest, Ms(since));
        since.restart();
        if (done() && total.elapsed() >= atLeastMs) loop.quit();
    });
    probe.start(1);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return longest;
}

void Measure(std::size_t mb, const std::string& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ::setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dir + "state").c_str(), 1);
    std::ofstream(dir + "output.txt", std::ios::binary) << Corpus(mb << 20);
    TForm1 form(dir);
    auto after = QObject::connect(QAbstractEventDispatcher::instance(),
                                  &QAbstractEventDispatcher::aboutToBlock, [] {
                                      idlePass.longestWall = std::max(idlePass.longestWall, WallMs() - idlePass.wallFrom);
                                      idlePass.longestCpu = std::max(idlePass.longestCpu, ThreadCpuMs() - idlePass.cpuFrom);
                                  });
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    MemoRecovery& recovery = *form.Recovery;
    int64_t now = 0;
    recovery.Clock = [&] { return now; };
    QTest::keyClick(form.SynEdit1, Qt::Key_A);

    // The pieces, one by one.
    std::string document;
    QElapsedTimer cold;
    cold.start();
    form.SynEdit1->CopyDocumentInto(document);  // fresh storage: page faults included
    const double coldCopyMs = Ms(cold);
    const double copyMs = MedianMs(5, [&] { form.SynEdit1->CopyDocumentInto(document); });
    std::string text;
    const double convertMs = MedianMs(3, [&] { text = NormalForm(SynEdit::TextOf(document)); });
    const double onGuiMs = MedianMs(3, [&] {
        form.SynEdit1->SetSelStart(0);  // no edit: just what rebuilding the copy costs
        QTest::keyClick(form.SynEdit1, Qt::Key_B);
        (void)form.CurrentMemoCopy();
    });
    const std::string folder = dir + "bench-copies";
    std::string error;
    const double writeMs = MedianMs(3, [&] { recovery::WriteCopy(folder, form.MemoFilePath, text, &error); });

    // The whole way: due, taken at the next idle moment, written on the writer's thread.
    // The first copy of a run allocates its storage; later ones reuse it.
    const double quietStall = LongestStallMs([] { return true; }, 300);
    double endToEndMs[2], writeStall[2], passWall[2], passCpu[2];
    for (int round = 0; round < 2; ++round) {
        QTest::keyClick(form.SynEdit1, Qt::Key_C);
        now += RecoverySchedule::kMaxAgeMs;
        recovery.Tick();
        QElapsedTimer endToEnd;
        endToEnd.start();
        bool started = false;
        idlePass.longestWall = idlePass.longestCpu = 0;
        writeStall[round] = LongestStallMs(
            [&] {
                started |= recovery.Schedule().Writing();
                return started && !recovery.Schedule().Writing();
            },
            0);
        endToEndMs[round] = Ms(endToEnd);
        passWall[round] = idlePass.longestWall;
        passCpu[round] = idlePass.longestCpu;
    }
    recovery::Record check;
    const bool onDisk = recovery::ReadCopy(recovery.Folder(), form.MemoFilePath, &check) ==
                            recovery::Found::Copy &&
                        check.text == form.CurrentMemoCopy();

    std::printf("%4zu MB | %6.1f | %6.1f | %11.1f | %8.1f | %10.1f | %5.0f | %5.0f | %10.1f | %5.1f | %5.1f | %5.1f | %5.1f | %s\n",
                mb, coldCopyMs, copyMs, onGuiMs, convertMs, writeMs, endToEndMs[0], endToEndMs[1],
                quietStall, writeStall[0], writeStall[1], passWall[1], passCpu[1], onDisk ? "yes" : "NO");
    form.Settings.AutoBackUp = false;
    form.close();
    QObject::disconnect(after);
    std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Around every other handler of the idle moment, the copy's among them.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [] {
                         idlePass.wallFrom = WallMs();
                         idlePass.cpuFrom = ThreadCpuMs();
                     });
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoul(argv[i], nullptr, 10));
    if (sizes.empty()) sizes = {1, 20, 50};
    const std::string dir = std::filesystem::temp_directory_path() / "quillora-recovery-bench/";
    std::printf("memo    | GUI copy        | GUI convert | worker   | write+sync | due to disk   | loop stall | stall, copy   | idle pass     | copy\n");
    std::printf("        | first  | later  | (not taken) | convert  | (worker)   | first | later | no copy    | first | later | wall  | CPU   | right\n");
    std::printf("        | ms     | ms     | ms          | ms       | ms         | ms    | ms    | ms         | ms    | ms    | ms    | ms    |\n");
    for (std::size_t mb : sizes) Measure(mb, dir);
    return 0;
}
