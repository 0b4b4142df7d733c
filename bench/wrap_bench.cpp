// What wrapping Japanese text costs the editor: every row break inside Japanese text is a
// change between two look-alike styles, so Scintilla measures and draws it in more pieces.
// Run: build/bench/wrap_bench [lines of memo, default 20000]
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/logic/Cp932.h"
#include "platform/windows/MemoFont.h"
#include "platform/windows/SynEdit.h"

namespace {

using Sci = QsciScintillaBase;

// Long lines of kanji and kana with some ASCII words, as a memo of prose holds them.
std::string Corpus(int lines) {
    const std::string line = cp932::encode(
        "メモ: これは折り返しの速さを測るための長い日本語の文章です。漢字とかなが混ざり、"
        "ときどき English words や数字 12345 も入ります。行の端まで文字を詰めて折り返すと、"
        "一行がいくつもの表示行に分かれます。「括弧」や句読点、小さい「ゃ」「っ」も含めます。");
    std::string s;
    for (int i = 0; i < lines; ++i) s += line + "\r\n";
    return s;
}

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 20000;

    SynEdit e;
    QFont font = MemoFont(QString::fromUtf8("ＭＳ ゴシック"), 2);
    font.setPointSize(10);
    e.SetTextLook(SynEdit::Look{font, Qt::black, Qt::white});
    e.SetScrollBars(SynEdit::ScrollBars::Vertical);
    e.SetWordWrap(true);
    e.resize(640, 480);
    e.show();
    QApplication::processEvents();

    QElapsedTimer t;
    t.start();
    e.SetText(Corpus(lines));
    std::printf("load %d lines: %.0f ms\n", lines, Ms(t));

    t.restart();
    e.SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
    std::printf("style every line: %.0f ms\n", Ms(t));

    t.restart();
    long rows = 0;
    for (int line = 0; line < lines; ++line) rows += e.SendScintilla(Sci::SCI_WRAPCOUNT, line);
    std::printf("wrap every line: %.0f ms (%ld rows)\n", Ms(t), rows);

    t.restart();
    const int paints = 50;
    for (int i = 0; i < paints; ++i) {
        e.SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(i * 40));
        e.viewport()->grab();
    }
    std::printf("paint one screen: %.2f ms\n", Ms(t) / paints);
    return 0;
}
