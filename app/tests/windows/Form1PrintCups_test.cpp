// Printing to the system's printers: a CUPS server of the test's own with two cups-pdf
// queues. The printer setup chooses the second queue, its paper and the orientation; the
// preview lays the pages out on that paper; the print dialog offers that queue; and the
// PDF the queue writes holds every line of the memo where the page setup puts it.
//
// libcups reads the server's address once per process, so the parent test starts the
// server and runs the PrintThroughCupsChild tests (disabled on their own: they need that
// server) in a new process of this program that sees it alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>

#include "app/tests/windows/FormTestSupport.h"
#include "app/tests/windows/XDisplayTestSupport.h"
#include "platform/windows/QtDesktop.h"
#include "printing/tests/windows/ModalAnswer.h"
#include "printing/tests/windows/PagePictures.h"
#include "printing/tests/windows/PrintDialogTexts.h"
#include "printing/tests/windows/PrintTestSupport.h"
#include "printing/tests/windows/PrivateCups.h"
#include "printing/windows/PrinterSetupDialog.h"
#include "printing/windows/SynEditPrint.h"
#include "printing/windows/SynEditPrintPreview.h"
#include "printing/windows/Unit6.h"

QT_BEGIN_NAMESPACE
// Texts read as text in a failure message.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace formtest;
using namespace printtest;

namespace {

// ---- the parent: the server for the child -----------------------------------------------

const char* const kChildTests[] = {
    "ThePrinterSetupsChoiceIsWhatPrintsAndPreviews",
    "ThePaperConfirmedInThePrinterPropertiesIsPrinted",
    "ThePrintDialogSpeaksJapaneseWithACupsPrinter",
};

TEST(PrintThroughCups, TheProgramPrintsToTheSystemsPrinters) {
    if (::geteuid() != 0) GTEST_SKIP() << "cupsd runs its filters as lp: run the tests as root for this one";
    PrivateCups cups({QStringLiteral("one"), QStringLiteral("two")});
    ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLORA_TEST_CUPS_SERVER"), cups.Socket());
    env.insert(QStringLiteral("QUILLORA_TEST_CUPS_ONE"), cups.OutputFolder(QStringLiteral("one")));
    env.insert(QStringLiteral("QUILLORA_TEST_CUPS_TWO"), cups.OutputFolder(QStringLiteral("two")));
    env.insert(QStringLiteral("QUILLORA_TEST_CUPS_PAGE_LOG"), cups.PageLog());
    const xtest::ChildRun run = xtest::RunChildTests(QStringLiteral("PrintThroughCupsChild.*"), env, 240000);

    QFile errors(cups.ErrorLog());
    errors.open(QIODevice::ReadOnly);
    EXPECT_EQ(run.exitCode, 0) << "the child's run:\n"
                               << run.output.toStdString() << "\ncupsd's errors:\n"
                               << errors.readAll().right(4000).toStdString();
    for (const char* name : kChildTests)
        EXPECT_TRUE(run.output.contains(QStringLiteral("[       OK ] PrintThroughCupsChild.DISABLED_") +
                                        QString::fromLatin1(name)))
            << name << " did not pass in the child";
}

// ---- the child: run by the parent only ----------------------------------------------------

QString Env(const char* name) { return qEnvironmentVariable(name); }

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

// Lines of different lengths (UTF-8), so that each row of ink on the page is told apart.
std::vector<std::string> MemoLines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        std::string line = "第" + std::to_string(i) + "行　";
        for (int k = 0; k <= i % 5; ++k) line += "吾輩は猫で";
        lines.push_back(line);
    }
    return lines;
}

constexpr int kLines = 60;

std::string Memo(int count) {
    std::string text;
    for (const std::string& line : MemoLines(count)) text += Sjis(line.c_str()) + "\r\n";
    return text;
}

QString OutputFolder(const QString& queue) {
    return Env(queue == QStringLiteral("one") ? "QUILLORA_TEST_CUPS_ONE" : "QUILLORA_TEST_CUPS_TWO");
}

// The jobs a queue has finished (queue|job|total|pages|media|name, from the page log) and
// the PDFs it has written.
struct QueueOutput {
    QList<QStringList> jobs;
    QStringList pdfs;
};

QueueOutput OutputOf(const QString& queue) {
    QueueOutput out;
    QFile log(Env("QUILLORA_TEST_CUPS_PAGE_LOG"));
    if (log.open(QIODevice::ReadOnly))
        for (const QByteArray& line : log.readAll().split('\n'))
            if (line.startsWith(queue.toUtf8() + "|")) out.jobs << QString::fromUtf8(line).split('|');
    const QDir folder(OutputFolder(queue));
    for (const QString& name : folder.entryList({QStringLiteral("*.pdf")}, QDir::Files))
        out.pdfs << folder.filePath(name);
    return out;
}

// The queue's next job after before, once CUPS has finished it (or nothing after a
// minute), with the PDFs it wrote.
QueueOutput NextJob(const QString& queue, const QueueOutput& before) {
    QElapsedTimer waited;
    waited.start();
    QueueOutput now = OutputOf(queue);
    while (now.jobs.size() <= before.jobs.size() && waited.elapsed() < 60000) {
        QTest::qWait(100);
        now = OutputOf(queue);
    }
    QueueOutput next;
    if (now.jobs.size() > before.jobs.size()) next.jobs << now.jobs[before.jobs.size()];
    for (const QString& pdf : now.pdfs)
        if (!before.pdfs.contains(pdf)) next.pdfs << pdf;
    return next;
}

// The printer setup from the File menu: the given queue and paper, landscape.
void ChoosePrinter(TForm1& form, const QString& queue, const QString& paper) {
    auto shown = AnswerModal<TPrinterSetupDialog>([=](TPrinterSetupDialog& d) {
        d.PrinterBox->setCurrentIndex(d.PrinterBox->findText(queue));
        d.PaperBox->setCurrentIndex(d.PaperBox->findText(paper));
        d.LandscapeButton->click();
        d.OkButton->click();
    });
    form.PrinterSetting->trigger();
    EXPECT_TRUE(*shown);
}

class PrintThroughCupsChild : public ::testing::Test {
protected:
    void SetUp() override {
        filetest::Spit(folder.Memo(), Memo(kLines));
        form = Start(folder);
        form->resize(800, 700);
    }

    ProgramFolder folder;
    FakeDialogs dialogs;  // message boxes; the printer dialogs are the real ones
    std::unique_ptr<TForm1> form;
};

TEST_F(PrintThroughCupsChild, DISABLED_ThePrinterSetupsChoiceIsWhatPrintsAndPreviews) {
    ASSERT_EQ(QPrinterInfo::availablePrinterNames(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    ASSERT_EQ(form->Printer->printerName(), QStringLiteral("one"));  // the server's default
    const QueueOutput oneBefore = OutputOf(QStringLiteral("one")), twoBefore = OutputOf(QStringLiteral("two"));

    // The printer setup from the File menu: the second queue, A5, landscape.
    auto setupShown = AnswerModal<TPrinterSetupDialog>([](TPrinterSetupDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("プリンタ設定"));
        EXPECT_EQ(Items(*d.PrinterBox), (QStringList{QStringLiteral("one"), QStringLiteral("two"),
                                                     QStringLiteral("PDF ファイルに出力")}));
        EXPECT_EQ(d.PrinterBox->currentText(), QStringLiteral("one"));
        EXPECT_EQ(d.TypeLabel->text(), QStringLiteral("Generic CUPS-PDF Printer (w/ options)"));
        d.PrinterBox->setCurrentIndex(1);
        d.PaperBox->setCurrentIndex(d.PaperBox->findText(QStringLiteral("A5")));
        d.LandscapeButton->click();
        d.OkButton->click();
    });
    form->PrinterSetting->trigger();
    ASSERT_TRUE(*setupShown);
    EXPECT_EQ(form->Printer->printerName(), QStringLiteral("two"));

    // The preview lays the pages out on that paper.
    form->PrintPreview->trigger();
    const QSizeF paper = form->SynEditPrintPreview1->PaperMm();
    EXPECT_NEAR(paper.width(), 210, 1);
    EXPECT_NEAR(paper.height(), 148, 1);
    EXPECT_GE(form->SynEditPrintPreview1->PageCount(), 2);

    // The page setup's margins.
    auto pageSetupShown = AnswerModal<TPageSettingDlg>([](TPageSettingDlg& d) {
        d.UpDown[0]->setValue(20);  // top
        d.UpDown[2]->setValue(25);  // left
        d.Button3->click();
    });
    form->PageSetting->trigger();
    ASSERT_TRUE(*pageSetupShown);
    const int pages = form->SynEditPrintPreview1->PageCount();

    // The print dialog offers the queue of the setup; print.
    auto printShown = AnswerModal<QPrintDialog>([](QPrintDialog& d) {
        auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        EXPECT_EQ(printers->currentText(), QStringLiteral("two"));
        d.accept();
    });
    form->Print->trigger();
    ASSERT_TRUE(*printShown);
    EXPECT_TRUE(dialogs.messages.empty());

    const QueueOutput out = NextJob(QStringLiteral("two"), twoBefore);
    ASSERT_EQ(out.jobs.size(), 1);
    const QStringList& job = out.jobs.first();
    ASSERT_EQ(job.size(), 6) << job.join('|').toStdString();
    EXPECT_EQ(job[4], QStringLiteral("A5"));
    EXPECT_EQ(job[5], form->windowTitle());  // the job's name is the window's caption
    EXPECT_EQ(OutputOf(QStringLiteral("one")).jobs.size(), oneBefore.jobs.size());
    ASSERT_EQ(out.pdfs.size(), 1);
    const QString printed = out.pdfs.first();
    EXPECT_EQ(PageCount(printed), pages);
    // An A5 sheet, the page turned on it as a printer turns landscape pages.
    EXPECT_EQ(InfoField(printed, QStringLiteral("Page size")).section(QStringLiteral(" pts"), 0, 0),
              QStringLiteral("421 x 595"));

    // The same pages as Qt writes them to a PDF file, whose text poppler reads: every line
    // of the memo in Japanese, the first at the left margin.
    const QString reference = QString::fromStdString(folder / "reference.pdf");
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(reference);
    pdf.setPageLayout(form->Printer->pageLayout());
    form->SynEditPrint1->Print(pdf);
    // (pdftotext gives the ideographic space as spaces, as many as fill its width.)
    QStringList lines, memo;
    for (const QStringList& page : PageLines(reference))
        for (const QString& line : page) lines << line.simplified();
    for (const std::string& line : MemoLines(kLines))
        memo << QString::fromStdString(line).replace(QChar(0x3000), QLatin1Char(' '));
    ASSERT_EQ(lines, memo);
    EXPECT_NEAR(Words(reference).front().xMin, 25 * kPointsPerMm, 1.0);

    // The queue's pages against those, by picture: the same rows of ink, row for row.
    constexpr int kDpi = 100;  // rows of 10-point text stay apart
    const double pixelsPerMm = kDpi / 25.4;
    const std::vector<GrayPicture> sheets = PagePictures(printed, kDpi);
    const std::vector<GrayPicture> expected = PagePictures(reference, kDpi);
    ASSERT_EQ(sheets.size(), expected.size());
    int rows = 0;
    for (std::size_t p = 0; p < sheets.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const std::vector<InkRow> got = InkRows(TurnedRight(sheets[p]));
        const std::vector<InkRow> want = InkRows(expected[p]);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t r = 0; r < got.size(); ++r) {
            SCOPED_TRACE(r + 1);
            EXPECT_NEAR(got[r].top, want[r].top, 3);
            EXPECT_NEAR(got[r].bottom, want[r].bottom, 3);
            EXPECT_NEAR(got[r].left, want[r].left, 3);
            EXPECT_NEAR(got[r].right, want[r].right, 3);
            EXPECT_NEAR(static_cast<double>(got[r].ink), static_cast<double>(want[r].ink), 0.2 * want[r].ink);
        }
        rows += static_cast<int>(got.size());
        ASSERT_FALSE(got.empty());
        EXPECT_NEAR(got.front().left, 25 * pixelsPerMm, 3);  // the left margin
        EXPECT_GE(got.front().top, 20 * pixelsPerMm - 1);     // below the top margin
        EXPECT_LE(got.front().top, 20 * pixelsPerMm + 6);
    }
    EXPECT_EQ(rows, kLines);
}

// The printer properties of the print dialog open on the printer setup's paper without
// margins of their own, and a paper confirmed there is the one printed.
TEST_F(PrintThroughCupsChild, DISABLED_ThePaperConfirmedInThePrinterPropertiesIsPrinted) {
    ChoosePrinter(*form, QStringLiteral("two"), QStringLiteral("A5"));
    const QueueOutput before = OutputOf(QStringLiteral("two"));
    QString paperShown;
    AnswerModal<QPrintDialog>([&](QPrintDialog& d) {
        AnswerModal<QDialog>(
            [&](QDialog& properties) {
                auto* papers = properties.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                ASSERT_NE(papers, nullptr);
                paperShown = papers->currentData().value<QPageSize>().key();  // shown first
                // The margins printed are the page setup's: Qt's fields are not offered.
                auto* margin = properties.findChild<QDoubleSpinBox*>(QStringLiteral("topMargin"));
                ASSERT_NE(margin, nullptr);
                EXPECT_FALSE(margin->isVisibleTo(&properties));
                for (int i = 0; i < papers->count(); ++i)
                    if (papers->itemData(i).value<QPageSize>().id() == QPageSize::JisB5)
                        papers->setCurrentIndex(i);
                properties.accept();
            },
            "QPrintPropertiesDialog");
        d.findChild<QPushButton*>(QStringLiteral("properties"))->click();
        d.accept();
    });
    form->Print->trigger();
    EXPECT_EQ(paperShown, QStringLiteral("A5"));
    const QueueOutput out = NextJob(QStringLiteral("two"), before);
    ASSERT_EQ(out.jobs.size(), 1);
    EXPECT_EQ(out.jobs.first().value(4), QStringLiteral("JISB5"));  // the driver's name of it
    EXPECT_EQ(form->Printer->pageLayout().pageSize().id(), QPageSize::JisB5);
}

TEST_F(PrintThroughCupsChild, DISABLED_ThePrintDialogSpeaksJapaneseWithACupsPrinter) {
    QTranslator* japanese = InstallQtTranslations(*qApp, QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_NE(japanese, nullptr);
    form->Printer->setPrinterName(QStringLiteral("two"));
    const PrintDialogTexts texts = PrintDialogAndPropertiesTexts(*form->Printer);
    EXPECT_TRUE(texts.propertiesShown);
    EXPECT_TRUE(texts.english.isEmpty()) << texts.english.join('\n').toStdString();

    // A page list that does not parse: Qt's message box, in Japanese.
    QString title, text;
    AnswerModal<QPrintDialog>([&](QPrintDialog& d) {
        auto* pages = d.findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
        auto* list = d.findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
        ASSERT_TRUE(pages && list);
        pages->setChecked(true);
        list->setText(QStringLiteral("x"));
        AnswerModal<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            box.accept();
        });
        d.accept();  // refused with the message: the dialog stays open
        d.reject();
    });
    EXPECT_FALSE(QtPrintDialogs().Print(form.get(), *form->Printer));
    delete japanese;
    EXPECT_FALSE(title.isEmpty());
    EXPECT_FALSE(EnglishText(title)) << title.toStdString();
    EXPECT_FALSE(EnglishText(text)) << text.toStdString();
}

}  // namespace
