// Printing to PDF files without a dialog, and reading them back with poppler.
#pragma once

#include <QDialog>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "printing/windows/PrintDialogs.h"

namespace printtest {

// Confirms the print dialog with a PDF file as the printer and answers the other dialogs
// as queued; counts what was shown.
class FakePrintDialogs : public PrintDialogs {
public:
    // The fake makes itself the current PrintDialogs for as long as it lives and clears that on
    // destruction, so its scope bounds the test's use of it.
    FakePrintDialogs() { PrintDialogs::SetCurrent(this); }
    ~FakePrintDialogs() override { PrintDialogs::SetCurrent(nullptr); }

    // Every call is counted, a declined one too; when confirmed, the printer is turned into a PDF
    // writer at pdfPath with the requested number of copies.
    bool Print(QWidget*, QPrinter& printer) override {
        ++printShown;
        if (!confirmPrint) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        printer.setCopyCount(copies);
        return true;
    }
    bool PrinterSetup(QWidget*, QPrinter& printer) override {
        ++setupShown;
        if (!confirmSetup) return false;
        // The setup callback is optional and runs only when the dialog is confirmed.
        if (setup) setup(printer);
        return true;
    }
    // Each offered font is recorded, and the queued answers are used in order; a queued nullopt
    // and an empty queue both answer as a cancelled chooser.
    std::optional<QFont> ChooseFont(QWidget*, const QFont& initial) override {
        fontsOffered.push_back(initial);
        if (fonts.empty()) return std::nullopt;
        std::optional<QFont> f = fonts.front();
        fonts.pop_front();
        return f;
    }
    bool RunModal(QDialog& dialog) override {
        ++modalShown;
        // With no modal handler the dialog is reported as rejected and never run.
        return modal ? modal(dialog) : false;
    }

    QString pdfPath;
    int copies = 1;
    bool confirmPrint = true;
    bool confirmSetup = true;
    std::function<void(QPrinter&)> setup;
    std::deque<std::optional<QFont>> fonts;
    std::vector<QFont> fontsOffered;
    std::function<bool(QDialog&)> modal;
    int printShown = 0, setupShown = 0, modalShown = 0;
};

// Only standard output is returned; after 60 seconds without finishing, the process is killed and
// an empty string comes back, which callers cannot tell apart from empty output.
inline QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString InfoField(const QString& pdf, const QString& field) {
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    // With MultilineOption, ^ and $ match at each line of pdfinfo's output, so "Pages:   3" gives
    // "3"; the field name goes into the pattern as it is.
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(field),
                                QRegularExpression::MultilineOption);
    const auto m = re.match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

inline int PageCount(const QString& pdf) {
    bool ok = false;
    const int n = InfoField(pdf, QStringLiteral("Pages")).toInt(&ok);
    // Gives -1 when the field is missing or not a number, as happens when pdfinfo fails.
    return ok ? n : -1;
}

// The lines of text on each page, in reading order, blank lines dropped.
inline std::vector<QStringList> PageLines(const QString& pdf) {
    QStringList pages = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    std::vector<QStringList> out;
    for (const QString& page : pages) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty()) lines << line.trimmed();
        out.push_back(lines);
    }
    return out;
}

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;  // points from the page's top left
    int page;                       // 1-based
};

// Pages are counted by the "<page " lines of the -bbox output, so each word carries the page it
// follows; a word is found only when its whole element sits on one line, and its text is kept as
// written in the markup.
inline std::vector<Word> Words(const QString& pdf) {
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<Word> words;
    int page = 0;
    const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("<page "))) ++page;
        const auto m = re.match(line);
        if (m.hasMatch())
            words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble(), page});
    }
    return words;
}

// Returns the first word in order whose text matches exactly, or nullopt if there is none.
inline std::optional<Word> FindWord(const std::vector<Word>& words, const QString& text) {
    for (const Word& w : words)
        if (w.text == text) return w;
    return std::nullopt;
}

// There are 72 points and 25.4 mm to the inch, so 10 mm is about 28.35 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

}  // namespace printtest
