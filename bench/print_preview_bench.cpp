// What the print preview costs with a large memo: entering it until the first page is
// drawn, turning pages, zooming, and laying the pages out again.
// Run: build/bench/print_preview_bench [megabytes of memo, default 50] [settings line, e.g.
// "WordWrap=0"] [print: also print the whole memo to a PDF file]
#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/windows/Unit1.h"
#include "bench/SjisCorpus.h"
#include "printing/windows/SynEditPrint.h"
#include "printing/windows/SynEditPrintPreview.h"

namespace {

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// The machine may be shared: the processor time of this process tells the cost apart
// from the waiting.
double CpuMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Draws what the view shows now, as the next paint event would.
void Draw(SynEditPrintPreview& view) { view.viewport()->repaint(); }

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::size_t memoMb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    std::string dir = std::filesystem::temp_directory_path() / "quillora-preview-bench/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ::setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
    std::ofstream(dir + "output.txt", std::ios::binary) << makeCorpus(CorpusKind::plain, memoMb << 20);
    if (argc > 2) std::ofstream(dir + "Quillora.ini", std::ios::binary) << "[Quillora]\r\n" << argv[2] << "\r\n";

    TForm1 form(dir);
    form.resize(900, 800);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 1;
    SynEditPrintPreview& view = *form.SynEditPrintPreview1;

    QElapsedTimer t;
    t.start();
    double cpu = CpuMs();
    form.PrintPreview->trigger();
    const double entered = Ms(t), enteredCpu = CpuMs() - cpu;
    Draw(view);
    std::printf("%zu MB memo, %d pages: Shift+Ctrl+P until page 1 is drawn: %.0f ms, %.0f ms of "
                "processor (taking the text and the layout %.0f ms, %.0f ms of processor)\n",
                memoMb, view.PageCount(), Ms(t), CpuMs() - cpu, entered, enteredCpu);

    t.restart();
    cpu = CpuMs();
    form.SynEditPrint1->SetSynEdit(*form.SynEdit1);
    std::printf("reading the text out of the editor instead: %.0f ms, %.0f ms of processor\n",
                Ms(t), CpuMs() - cpu);
    t.restart();
    cpu = CpuMs();
    view.UpdatePreview();
    std::printf("laying out every page again: %.0f ms, %.0f ms of processor\n", Ms(t), CpuMs() - cpu);

    t.restart();
    for (int i = 0; i < 100; ++i) {
        form.NextPage->trigger();
        Draw(view);
    }
    std::printf("next page, drawn: %.2f ms a page\n", Ms(t) / 100);

    form.Whole->trigger();
    t.restart();
    view.verticalScrollBar()->setValue(view.PageCount());  // the thumb dragged to the end
    Draw(view);
    std::printf("jump to the last page (%d), drawn: %.2f ms\n", view.PageNumber(), Ms(t));

    t.restart();
    form.ZoomIn->trigger();
    Draw(view);
    std::printf("zoom in, drawn: %.2f ms\n", Ms(t));

    if (argc > 3 && std::string(argv[3]) == "print") {
        QPrinter& printer = *form.Printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(dir + "printed.pdf"));
        t.restart();
        cpu = CpuMs();
        form.SynEditPrint1->Print(printer);
        std::printf("printing %d pages to a PDF file: %.0f ms, %.0f ms of processor (%.0f MB)\n",
                    view.PageCount(), Ms(t), CpuMs() - cpu,
                    std::filesystem::file_size(dir + "printed.pdf") / 1048576.0);
    }

    form.PreviewClose->trigger();
    form.Settings.AutoBackUp = false;
    std::filesystem::remove_all(dir);
    return 0;
}
