// Replace all in the main window, as the user runs it: the memo holds OCCURRENCES times
// 東京, ten to a line ("東京駅前、" each, 102 bytes a line), and the replace dialog's
// replace-all button turns every one into 大阪. Prints the time of the command, the time
// until the window has been repainted after it, the peak memory during the command and
// the memory the program held with the memo open, and checks that one undo restores the
// memo. Run: build/bench/replace_all_window_bench [OCCURRENCES, default 1000000] [WRAP 0|1]
//      build/bench/replace_all_window_bench --peer-file PATH [OCCURRENCES]  (UTF-8, for peers)
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/windows/Unit1.h"
#include "editing/windows/FindReplace.h"
#include "platform/logic/Cp932.h"
#include "platform/windows/SynEdit.h"

namespace {

std::string Memo(long occurrences) {
    const std::string unit = cp932::encode("東京駅前、");
    std::string memo;
    memo.reserve(static_cast<std::size_t>(occurrences) * (unit.size() + 1));
    for (long i = 0; i < occurrences; ++i) {
        memo += unit;
        if (i % 10 == 9) memo += "\r\n";
    }
    return memo;
}

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Kilobytes of a line of /proc/self/status.
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return -1;
}

// From here on the peak (VmHWM) counts from the memory held now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Folder {
    std::string dir;
    Folder(const std::string& memo, bool wrap) {
        dir = std::filesystem::temp_directory_path() / "quillora-replace-all-bench/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ::setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
        std::ofstream(dir + "output.txt", std::ios::binary) << memo;
        std::ofstream(dir + "Quillora.ini", std::ios::binary)
            << "[Quillora]\r\nWordWrap=" << (wrap ? 1 : 0) << "\r\nAutoBackUp=0\r\n";
    }
    ~Folder() { std::filesystem::remove_all(dir); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--peer-file") == 0) {
        const long n = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 1000000;
        std::ofstream(argv[2], std::ios::binary) << cp932::decode(Memo(n));
        return 0;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const long occurrences = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    const bool wrap = argc > 2 && std::atoi(argv[2]) != 0;
    const long emptyKb = StatusKb("VmRSS:");
    const std::string memo = Memo(occurrences);
    Folder folder(memo, wrap);
    TForm1 form(folder.dir);
    form.resize(900, 700);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 1;
    QApplication::processEvents();
    form.Replace->trigger();
    auto* dialog = form.findChild<TReplaceDialog*>();
    dialog->SetFindText(cp932::encode("東京"));
    dialog->SetReplaceText(cp932::encode("大阪"));
    form.SynEdit1->SetSelStart(0);
    QApplication::processEvents();

    const long openKb = StatusKb("VmRSS:");
    ResetPeak();
    QElapsedTimer t;
    t.start();
    dialog->ReplaceAllButton->click();
    const double command = Ms(t);
    QApplication::sendPostedEvents();
    form.SynEdit1->viewport()->repaint();
    const double painted = Ms(t);
    const long peakKb = StatusKb("VmHWM:");

    const std::string after = form.SynEdit1->Text();
    std::size_t replaced = 0;
    for (std::size_t at = 0; (at = after.find(cp932::encode("大阪"), at)) != std::string::npos; at += 4)
        ++replaced;
    std::printf("memo %.1f MB, %ld x 東京, wrap %s\n", static_cast<double>(memo.size()) / 1e6,
                occurrences, wrap ? "on" : "off");
    std::printf("replace all: %.0f ms, repainted %.0f ms after the click; %zu replaced\n", command,
                painted, replaced);
    std::printf("memory: program %ld MB, with the memo open %ld MB, peak during replace all %ld MB"
                " (%.2f x the memo's own %ld MB)\n",
                emptyKb / 1024, openKb / 1024, peakKb / 1024,
                static_cast<double>(peakKb - emptyKb) / static_cast<double>(openKb - emptyKb),
                (openKb - emptyKb) / 1024);
    t.restart();
    form.UnDo->trigger();
    std::printf("one undo: %.0f ms, memo restored: %s\n", Ms(t),
                form.SynEdit1->Text() == memo ? "yes" : "NO");
    return 0;
}
