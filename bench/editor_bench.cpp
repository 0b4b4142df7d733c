// What typing costs in a large memo: the change handler (the memo's byte copy rebuilt
// from the editor) and the idle-time status refresh with a large selection.
// Run: build/bench/editor_bench [megabytes of memo, default 50] [megabytes selected, default 20]
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::size_t memoMb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    const std::size_t selMb = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20;
    std::string dir = std::filesystem::temp_directory_path() / "quillora-editor-bench/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ::setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
    std::ofstream(dir + "output.txt", std::ios::binary) << Corpus(memoMb << 20);
    if (argc > 3)  // settings to start with, e.g. "WordWrap=0"
        std::ofstream(dir + "Quillora.ini", std::ios::binary) << "[Quillora]\r\n" << argv[3] << "\r\n";

    QElapsedTimer t;
    t.start();
    TForm1 form(dir);
    std::printf("start-up with a %zu MB memo: %.0f ms\n", memoMb, Ms(t));
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }

    t.restart();
    QTest::keyClick(form.SynEdit1, Qt::Key_A);
    std::printf("one keystroke (edit + change handler): %.1f ms\n", Ms(t));

    form.SynEdit1->SetSelStart(0);
    form.SynEdit1->SetSelLength(static_cast<long long>(selMb << 20));
    t.restart();
    form.UpDateStatusBarUpdate();
    std::printf("status refresh, first after selecting %zu MB: %.1f ms\n", selMb, Ms(t));
    t.restart();
    for (int i = 0; i < 100; ++i) form.UpDateStatusBarUpdate();
    std::printf("status refresh, selection unchanged: %.3f ms\n", Ms(t) / 100);
    t.restart();
    QTest::keyClick(form.SynEdit1, Qt::Key_Right, Qt::ShiftModifier);
    form.UpDateStatusBarUpdate();
    std::printf("selection grown by one character, then refresh: %.1f ms\n", Ms(t));
    form.SynEdit1->SetSelStart(1000);
    t.restart();
    for (int i = 0; i < 100; ++i) form.UpDateStatusBarUpdate();
    std::printf("status refresh, nothing selected: %.3f ms\n", Ms(t) / 100);
    std::filesystem::remove_all(dir);
    form.Settings.AutoBackUp = false;
    return 0;
}
