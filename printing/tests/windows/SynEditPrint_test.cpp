// The memo printed to PDF files and read back with poppler.
#include "printing/windows/SynEditPrint.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <cmath>

#include "platform/logic/Cp932.h"
#include "platform/tests/logic/FileTestSupport.h"
#include "platform/windows/SynEdit.h"
#include "printing/tests/windows/PrintTestSupport.h"

using namespace printtest;

namespace {

// The editor holds CP932 bytes, so Qt text goes to UTF-8 and then through cp932::encode.
std::string Sjis(const QString& text) { return cp932::encode(text.toUtf8().toStdString()); }

// Each test prints a 10-point black-on-white text, URIs blue and underlined, tab width 4, on A4
// portrait, full page, into a fresh temporary folder.
class SynEditPrintTest : public ::testing::Test {
protected:
    SynEditPrintTest() {
        SynEdit::Look look;
        look.font = QFont(QStringLiteral("IPAGothic"));
        look.font.setPointSize(10);
        look.fore = Qt::black;
        look.back = Qt::white;
        editor.SetTextLook(look);
        SynEdit::Look uri = look;
        uri.fore = Qt::blue;
        uri.underline = true;
        editor.SetUriLook(SynEdit::kStyleUri, uri);
        editor.SetUriLook(SynEdit::kStyleVisitedUri, uri);
        editor.setTabWidth(4);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setFullPage(true);
    }

    // The path of the named file in the test's temporary folder.
    QString Pdf(const char* name = "out.pdf") const {
        return QString::fromStdString(folder / name);
    }
    // Prints the editor's text to a PDF file and returns its path.
    QString PrintText(const QString& text, const char* name = "out.pdf") {
        // The print object copies the text when it is handed the editor, so the text is set first
        // and handed over after.
        editor.SetText(Sjis(text));
        print.SetSynEdit(editor);
        printer.setOutputFileName(Pdf(name));
        print.Print(printer);
        return Pdf(name);
    }

    filetest::TempFolder folder;
    SynEdit editor;
    SynEditPrint print;
    QPrinter printer{QPrinter::HighResolution};
};

// poppler may give the ideographic space U+3000 as spaces in varying number, so both sides turn it
// into a plain space and collapse runs of blanks.
QString Blanked(QString text) { return text.replace(QChar(0x3000), QLatin1Char(' ')).simplified(); }

// Lines(2, "x%1") gives "x1\r\nx2\r\n".
QString Lines(int count, const QString& pattern) {
    QString text;
    for (int i = 1; i <= count; ++i) text += pattern.arg(i) + QStringLiteral("\r\n");
    return text;
}

TEST_F(SynEditPrintTest, EmptyMemoIsOneBlankPage) {
    const QString pdf = PrintText(QString());
    EXPECT_EQ(PageCount(pdf), 1);
    const auto pages = PageLines(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].isEmpty());
}

TEST_F(SynEditPrintTest, LongJapaneseMemoGivesEveryLineOnFullPages) {
    const int count = 300;
    const QString pdf = PrintText(Lines(count, QStringLiteral("第%1行　吾輩は猫である。名前はまだ無い。")));
    const auto pages = PageLines(pdf);
    ASSERT_GE(pages.size(), 2u);
    // The first page is full, so its row count is the rows per page.
    const int perPage = static_cast<int>(pages[0].size());
    // 267 mm of A4 between the margins, 10-point rows: some fifty rows a page.
    EXPECT_GE(perPage, 40);
    EXPECT_LE(perPage, 70);
    // Pages are the line count divided by rows per page, rounded up: 300 lines at 55 rows a page
    // give (300 + 54) / 55 = 6.
    EXPECT_EQ(PageCount(pdf), (count + perPage - 1) / perPage);
    int line = 1;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // Every page but the last must be full.
        if (p + 1 < pages.size()) EXPECT_EQ(pages[p].size(), perPage) << "page " << p + 1;
        for (const QString& text : pages[p])  // poppler gives the ideographic space as blanks
            EXPECT_EQ(Blanked(text),
                      Blanked(QStringLiteral("第%1行　吾輩は猫である。名前はまだ無い。").arg(line++)));
    }
    // Every line was met once, in order.
    EXPECT_EQ(line, count + 1);
}

TEST_F(SynEditPrintTest, LongLinesWrapWithinTheMargins) {
    QString longLine;
    // 40 times five kana: a 200-character line, far wider than one row.
    for (int i = 0; i < 40; ++i) longLine += QStringLiteral("あいうえお");
    const QString pdf = PrintText(longLine + QStringLiteral("\r\n終わり\r\n"));
    const auto pages = PageLines(pdf);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_GE(pages[0].size(), 3);
    // Joined without separators the rows give back the text, so wrapping lost and repeated
    // nothing.
    EXPECT_EQ(pages[0].join(QString()), longLine + QStringLiteral("終わり"));
    // Every row starts at the left margin and ends before the right one.
    for (const Word& w : Words(pdf)) {
        // The bounds allow one point either side of the 15 mm margins.
        EXPECT_GE(w.xMin, 15 * kPointsPerMm - 1);
        EXPECT_LE(w.xMax, (210 - 15) * kPointsPerMm + 1);
    }
    // Without wrapping the long line is one row, cut at the edge.
    print.Settings.Wrap = false;
    print.Print(printer);
    const auto cut = PageLines(pdf);
    ASSERT_EQ(cut.size(), 1u);
    // Two rows: the cut long line and "終わり".
    EXPECT_EQ(cut[0].size(), 2);
}

TEST_F(SynEditPrintTest, LineNumbersOnTheFirstRowOfEachLine) {
    print.Settings.LineNumbers = true;
    QString longLine;
    for (int i = 0; i < 40; ++i) longLine += QStringLiteral("かきくけこ");
    const QString pdf = PrintText(QStringLiteral("一行目\r\n") + longLine + QStringLiteral("\r\n三行目\r\n"));
    const auto pages = PageLines(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList& lines = pages[0];
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.first(), QStringLiteral("1 一行目"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2 かきくけこ"))) << lines[1].toStdString();
    EXPECT_FALSE(lines[2].at(0).isDigit());  // the wrapped row has no number
    EXPECT_EQ(lines.last(), QStringLiteral("3 三行目"));
    // The numbers stand in the left margin's place; the text moves right of them.
    const auto words = Words(pdf);
    EXPECT_NEAR(FindWord(words, QStringLiteral("1"))->xMin, 15 * kPointsPerMm, 1.0);
    EXPECT_GT(FindWord(words, QStringLiteral("一行目"))->xMin, FindWord(words, QStringLiteral("1"))->xMax);

    print.Settings.LineNumbers = false;
    print.Print(printer);
    EXPECT_EQ(PageLines(pdf)[0].first(), QStringLiteral("一行目"));
}

TEST_F(SynEditPrintTest, CopiesPrintWholeAndInOrder) {
    print.Settings.Copies = 2;
    const QString text = Lines(150, QStringLiteral("行%1"));
    const QString pdf = PrintText(text);
    const auto pages = PageLines(pdf);
    // 150 lines fill three pages; two copies give six pages, each copy whole and in order.
    ASSERT_EQ(pages.size(), 6u);  // three pages, twice
    for (int p = 0; p < 3; ++p) EXPECT_EQ(pages[p], pages[p + 3]) << "page " << p + 1;
    EXPECT_EQ(pages[0].first(), QStringLiteral("行1"));
    EXPECT_EQ(pages[3].first(), QStringLiteral("行1"));
    EXPECT_EQ(pages[2].last(), QStringLiteral("行150"));
    // The copy count is left on the printer so the print dialog opens with it.
    EXPECT_EQ(printer.copyCount(), 2);  // the dialog shows the copies chosen last time
}

TEST_F(SynEditPrintTest, MarginsMoveTheText) {
    const QString text = QStringLiteral("目印\r\n");
    // Sets the left and top margins, prints the one word, and returns where poppler found it.
    auto at = [&](double left, double top) {
        print.Settings.Margins.Left = left;
        print.Settings.Margins.Top = top;
        return *FindWord(Words(PrintText(text)), QStringLiteral("目印"));
    };
    const Word narrow = at(15, 15);
    const Word wide = at(40, 60);
    EXPECT_NEAR(narrow.xMin, 15 * kPointsPerMm, 1.0);
    // Left 15 to 40 mm moves the word 25 mm right; top 15 to 60 mm moves it 45 mm down.
    EXPECT_NEAR(wide.xMin - narrow.xMin, 25 * kPointsPerMm, 1.0);
    EXPECT_NEAR(wide.yMin - narrow.yMin, 45 * kPointsPerMm, 1.0);
    // A larger bottom margin leaves fewer rows on a page.
    print.Settings.Margins = printing::TMargins{};
    const int before = static_cast<int>(PageLines(PrintText(Lines(100, QStringLiteral("x%1"))))[0].size());
    print.Settings.Margins.Bottom = 100;
    const int after = static_cast<int>(PageLines(PrintText(Lines(100, QStringLiteral("x%1"))))[0].size());
    // Rows follow the height between the margins: 297 - 30 = 267 mm with the default 15 mm
    // margins, 297 - 115 = 182 mm with a 100 mm bottom, a ratio near 0.68.
    EXPECT_NEAR(static_cast<double>(after) / before, (297.0 - 115) / (297.0 - 30), 0.05);
}

TEST_F(SynEditPrintTest, TabsExpandToTheEditorsTabStops) {
    // The gap from A's start to B's start, which is the tab stop's column width.
    auto gap = [&](int tabWidth) {
        editor.setTabWidth(tabWidth);
        const auto words = Words(PrintText(QStringLiteral("A\tB\r\n")));
        return FindWord(words, QStringLiteral("B"))->xMin - FindWord(words, QStringLiteral("A"))->xMin;
    };
    const double four = gap(4), eight = gap(8);
    // A starts at column 0, so B starts at column 4 or at column 8: twice the distance.
    EXPECT_NEAR(eight / four, 2.0, 0.05);  // column 4 against column 8
}

TEST_F(SynEditPrintTest, TitleNamesTheJobAndOddBytesShowAsInTheEditor) {
    print.Settings.Title = "Quillora - /memo/output.txt";
    print.Settings.DocTitle = print.Settings.Title;
    // The literal is split so that \xFF does not take "cd" as more hex digits; the explicit length
    // of 7 counts a, b, the byte 0xFF, c, d, CR and LF.
    editor.SetText(std::string("ab\xFF" "cd\r\n", 7));
    print.SetSynEdit(editor);
    printer.setOutputFileName(Pdf());
    print.Print(printer);
    // The title reaches the PDF's Info dictionary as given.
    EXPECT_EQ(InfoField(Pdf(), QStringLiteral("Title")), QStringLiteral("Quillora - /memo/output.txt"));
    EXPECT_EQ(PageLines(Pdf())[0].first(), QStringLiteral("abxFFcd"));
}

TEST_F(SynEditPrintTest, TheTextIsTakenWhenTheEditorIsTaken) {
    editor.SetText(Sjis(QStringLiteral("最初\r\n")));
    editor.selectAll();
    print.SetSynEdit(editor);
    editor.SetText(Sjis(QStringLiteral("後から\r\n")));  // not seen until taken again
    printer.setOutputFileName(Pdf());
    print.Print(printer);
    // Only the text handed over is printed, and all of it, even with everything selected.
    EXPECT_EQ(PageLines(Pdf())[0], QStringList{QStringLiteral("最初")});  // all of it, not the selection
}

TEST_F(SynEditPrintTest, FailuresAreErrors) {
    // No room across for a single character: wrapping fails, an unwrapped row is cut.
    print.Settings.Margins.Left = 100;
    print.Settings.Margins.Right = 108;
    editor.SetText(Sjis(QStringLiteral("漢字\r\n")));
    print.SetSynEdit(editor);
    printer.setOutputFileName(Pdf());
    EXPECT_THROW(print.Print(printer), printing::LayoutError);
    print.Settings.Wrap = false;
    EXPECT_NO_THROW(print.Print(printer));
    // No room down: no row fits whatever the wrapping.
    print.Settings.Margins = printing::TMargins{};
    // 300 mm of margins on a 297 mm page leave no height for any row.
    print.Settings.Margins.Top = print.Settings.Margins.Bottom = 150;
    EXPECT_THROW(print.Print(printer), printing::LayoutError);
    // A file that cannot be written.
    print.Settings.Margins = printing::TMargins{};
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/x.pdf"));
    // A folder that does not exist makes the print fail with a runtime_error carrying the message
    // the user sees.
    try {
        print.Print(printer);
        ADD_FAILURE() << "printed to a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "プリンタに出力できません。");
    }
}

}  // namespace
