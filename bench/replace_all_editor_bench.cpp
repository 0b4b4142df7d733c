// Replace all through the editor: a 10 MB Japanese memo with 1,000,000 occurrences of a
// one-character text, each replaced by a two-character text, the way the replace
// dialog's replace-all button does it. For scale, a few steps of the literal loop
// (search from the selection, replace, search again) are timed on the same memo, and
// the one undo step that takes replace all back.
// Run: build/bench/replace_all_editor_bench [lines, default 100000] [literal steps, default 200]
// Each line is 100 bytes with ten occurrences; --peer-file PATH writes the same memo
// in UTF-8 for timing another editor on it.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "editing/windows/FindReplace.h"
#include "platform/logic/Cp932.h"
#include "platform/windows/SynEdit.h"

namespace {

// "a漢字かなx" nine times and "a漢字かz" with CR LF: 100 bytes, ten a.
std::string Memo(long lines) {
    const std::string unit = "a" + cp932::encode("漢字かな") + "x";
    const std::string last = "a" + cp932::encode("漢字か") + "z\r\n";
    std::string line;
    for (int i = 0; i < 9; ++i) line += unit;
    line += last;
    std::string memo;
    memo.reserve(line.size() * static_cast<std::size_t>(lines));
    for (long i = 0; i < lines; ++i) memo += line;
    return memo;
}

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

long CountChar(const std::string& s, char c) {
    long n = 0;
    for (char x : s) n += x == c;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--peer-file") == 0) {
        std::ofstream(argv[2], std::ios::binary) << cp932::decode(Memo(100000));
        return 0;
    }
    const long lines = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    const int literalSteps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const std::string memo = Memo(lines);

    SynEdit editor;
    FindReplaceCommands commands(editor, nullptr);
    commands.ReplaceDialog1->SetFindText("a");
    commands.ReplaceDialog1->SetReplaceText("ab");
    int changes = 0;
    QObject::connect(&editor, &SynEdit::Changed, [&] { ++changes; });

    QElapsedTimer t;
    t.start();
    editor.SetText(memo);
    std::printf("memo: %zu bytes, %ld occurrences; loaded in %.0f ms\n", memo.size(),
                CountChar(memo, 'a'), Ms(t));

    editor.SetSelStart(0);
    t.restart();
    commands.ReplaceDialog1Replace(true);
    const double replaceAll = Ms(t);
    const std::string after = editor.Text();
    std::printf("replace all a -> ab: %.0f ms, %d change event(s)\n", replaceAll, changes);
    std::printf("  result %zu bytes, %ld b, caret %lld (expected %zu)\n", after.size(),
                CountChar(after, 'b'), editor.SelStart(), after.size() - 9);
    t.restart();
    editor.Undo();
    std::printf("  one undo: %.3f ms, the memo restored: %s\n", Ms(t),
                editor.Text() == memo ? "yes" : "NO");

    // The literal loop: every step copies the text to search it again.
    editor.SetText(memo);
    editor.SetSelStart(0);
    t.restart();
    for (int i = 0; i < literalSteps; ++i) {
        commands.ReplaceFindNext(true);
        commands.ReplaceStep(true);
    }
    const double perStep = Ms(t) / literalSteps;
    std::printf("literal loop: %.2f ms per replacement, about %.0f s for all %ld\n", perStep,
                perStep * static_cast<double>(CountChar(memo, 'a')) / 1000.0,
                CountChar(memo, 'a'));
    return 0;
}
