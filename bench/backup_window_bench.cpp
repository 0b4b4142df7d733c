// The backups window over a large memo, as the user meets it: the memo holds MB
// megabytes of Shift_JIS text (default 20), its newest backup the same with one line in
// a hundred rewritten, four older generations beside it. Prints how long the command
// takes until the window's own loop runs, until the chosen backup's differences show,
// the longest the window's thread went without turning its loop (a 5 ms timer measures
// the gaps) from then on, a repaint of the whole backup scrolled to its end, and the
// restore of the 20 MB text as one edit.
// Run: build/bench/backup_window_bench [MB]
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "SjisCorpus.h"
#include "app/logic/NormalForm.h"
#include "app/windows/BackupHistoryDlg.h"
#include "app/windows/BackupTextView.h"
#include "app/windows/Unit1.h"
#include "platform/windows/SynEdit.h"

namespace {

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

std::string Changed(const std::string& text, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out;
    out.reserve(text.size() + 4096);
    std::size_t i = 0;
    for (std::string_view line : SplitLines(text)) {
        if (rng() % 100 == 0) out.append(cp932::encode("書き換えた行 ")).append(std::to_string(i));
        else out.append(line);
        out.append("\r\n");
        ++i;
    }
    return out;
}

struct Folder {
    std::string dir = std::filesystem::temp_directory_path() / "quillora-backup-window-bench/";
    Folder(const std::string& memo) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ::setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (dir + "state").c_str(), 1);
        std::ofstream(dir + "output.txt", std::ios::binary) << memo;
        std::ofstream(dir + "Quillora.ini", std::ios::binary) << "[Quillora]\r\nAutoBackUp=0\r\n";
        for (unsigned g = 0; g < 5; ++g)
            std::ofstream(dir + "output.b0" + std::to_string(g), std::ios::binary) << Changed(memo, g + 1);
    }
    ~Folder() { std::filesystem::remove_all(dir); }
};

// The longest time between two turns of the loop, seen by a timer that should fire every 5 ms.
struct StallMeter {
    QTimer timer;
    QElapsedTimer since;
    double longest = 0;
    StallMeter() {
        timer.setInterval(5);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest = std::max(longest, Ms(since));
            since.restart();
        });
    }
    void Start() {
        longest = 0;
        since.start();
        timer.start();
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const long mb = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20;
    const std::string memo = makeCorpus(CorpusKind::plain, static_cast<std::size_t>(mb) << 20);
    Folder folder(memo);
    TForm1 form(folder.dir);
    form.resize(900, 700);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 1;
    // The editor lays out the wrapped memo in idle time for a while after it opens: the
    // window is measured once that is over (a second without a stall over 20 ms).
    StallMeter meter;
    QElapsedTimer settling;
    settling.start();
    double before = 1e9;
    while (before > 20 && settling.elapsed() < 120000) {
        meter.Start();
        QTest::qWait(1000);
        before = meter.longest;
        meter.timer.stop();
    }

    QElapsedTimer t;
    double opened = 0, shown = 0, stall = 0, otherShown = 0, wholePaint = 0;
    bool restored = false;
    std::string chosenPath;
    QTimer::singleShot(0, &form, [&] {
        opened = Ms(t);
        meter.Start();
        TBackupHistoryDlg& dlg = *form.BackupHistoryDlg;
        if (!QTest::qWaitFor([&] { return dlg.ChosenReady(); }, 60000)) std::printf("timed out\n");
        shown = Ms(t);
        QElapsedTimer other;
        other.start();
        dlg.ListView1->setCurrentItem(dlg.ListView1->topLevelItem(3));
        if (!QTest::qWaitFor([&] { return dlg.ChosenReady(); }, 60000)) std::printf("timed out\n");
        otherShown = Ms(other);
        dlg.RadioButton2->click();
        dlg.TextView1->verticalScrollBar()->setValue(dlg.TextView1->verticalScrollBar()->maximum());
        QElapsedTimer paint;
        paint.start();
        dlg.TextView1->viewport()->repaint();
        wholePaint = Ms(paint);
        QTest::qWait(300);
        stall = meter.longest;
        meter.timer.stop();
        dlg.ListView1->setCurrentItem(dlg.ListView1->topLevelItem(0));
        if (!QTest::qWaitFor([&] { return dlg.ChosenReady(); }, 60000)) std::printf("timed out\n");
        chosenPath = dlg.Entries()[0].path;
        t.restart();
        dlg.Button1->click();
        restored = !dlg.isVisible();
    });
    t.start();
    form.RestoreBackup->trigger();
    const double restore = Ms(t);
    std::printf("memo %.1f MB, %d lines; backups: 5 of the same size, 1 line in 100 rewritten\n",
                static_cast<double>(memo.size()) / 1e6, form.SynEdit1->LineCount());
    std::printf("longest stall of the loop before the command: %.1f ms\n", before);
    std::printf("command to the window's loop: %.0f ms\n", opened);
    std::printf("differences of the newest backup shown: %.0f ms after the command\n", shown);
    std::printf("another backup chosen, its differences shown: %.0f ms\n", otherShown);
    std::printf("whole backup scrolled to its end, repainted: %.1f ms\n", wholePaint);
    std::printf("longest stall of the window's loop while it was open: %.1f ms\n", stall);
    std::printf("restore as one edit: %.0f ms (%s)\n", restore, restored ? "window closed" : "NOT RESTORED");
    std::ifstream chosen(chosenPath, std::ios::binary);
    const std::string backup((std::istreambuf_iterator<char>(chosen)), std::istreambuf_iterator<char>());
    const bool same = !backup.empty() && form.CurrentMemoCopy() == backup;
    std::printf("memo holds the backup: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
