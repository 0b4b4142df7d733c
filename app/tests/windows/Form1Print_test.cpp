// Printing from the main window, to PDF files read back with poppler.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "app/tests/windows/FormTestSupport.h"
#include "app/windows/QuilloraApplication.h"
#include "printing/tests/windows/PrintTestSupport.h"
#include "printing/windows/SynEditPrint.h"
#include "printing/windows/SynEditPrintPreview.h"
#include "printing/windows/Unit6.h"
#include <QCheckBox>
#include <QSpinBox>

using namespace formtest;
using namespace printtest;

namespace {

// The whole text replaced by an edit, as typing or pasting would.
void ReplaceText(TForm1& form, const std::string& sjis) {
    form.SynEdit1->SelectAllText();
    form.SynEdit1->SetSelTextExternal(sjis);
}

// Builds count CRLF-terminated lines, the prefix passed through Sjis and the number appended, so
// count 3 gives three lines ending in "メモ3\r\n" with the last line terminated too.
std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += Sjis("メモ") + std::to_string(i) + "\r\n";
    return text;
}

// Each test calls StartWith before touching form; form is declared last, so it is destroyed first,
// before the fakes and the folder.
class Form1PrintTest : public ::testing::Test {
protected:
    // The memo is written before Start so the form opens with it, and every print dialog is then
    // pointed at the one PDF path the checks read back.
    void StartWith(const std::string& memo) {
        filetest::Spit(folder.Memo(), memo);
        form = Start(folder);
        printDialogs.pdfPath = Pdf();
    }
    QString Pdf() const { return QString::fromStdString(folder / "printed.pdf"); }
    // Flattens the per-page lines in page order, so page breaks are invisible to tests that
    // compare only text.
    QStringList AllLines() {
        QStringList all;
        for (const QStringList& page : PageLines(Pdf())) all << page;
        return all;
    }

    ProgramFolder folder;
    FakeDialogs dialogs;
    FakePrintDialogs printDialogs;
    std::unique_ptr<TForm1> form;
};

// Eighty lines fill two pages, and all eighty come out although 20 characters from offset 10 are
// selected.
TEST_F(Form1PrintTest, PrintsTheWholeMemoUnderTheCaption) {
    StartWith(NumberedLines(80));
    form->SynEdit1->SetSelStart(10);
    form->SynEdit1->SetSelLength(20);  // a selection prints in full all the same
    form->Print->trigger();
    ASSERT_EQ(printDialogs.printShown, 1);
    ASSERT_TRUE(QFileInfo::exists(Pdf()));
    EXPECT_EQ(InfoField(Pdf(), QStringLiteral("Title")), form->windowTitle());
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Quillora - ")));
    const QStringList lines = AllLines();
    ASSERT_EQ(lines.size(), 80);
    for (int i = 0; i < 80; ++i) EXPECT_EQ(lines[i], QStringLiteral("メモ%1").arg(i + 1));
    EXPECT_EQ(PageCount(Pdf()), 2);
    EXPECT_TRUE(dialogs.messages.empty());
}

// 150 lines make three pages, so two copies give six; page p equals page p + 3, so each copy is
// printed whole before the next starts.
TEST_F(Form1PrintTest, CopiesFromTheDialogPrintWhole) {
    StartWith(NumberedLines(150));
    printDialogs.copies = 2;
    form->Print->trigger();
    const auto pages = PageLines(Pdf());
    ASSERT_EQ(pages.size(), 6u);  // 1, 2, 3, 1, 2, 3
    for (int p = 0; p < 3; ++p) EXPECT_EQ(pages[p], pages[p + 3]);
    EXPECT_EQ(pages[0].first(), QStringLiteral("メモ1"));
    EXPECT_EQ(pages[2].last(), QStringLiteral("メモ150"));
}

// The dialog is still counted as shown once; declining it must leave no PDF at all.
TEST_F(Form1PrintTest, ACancelledDialogPrintsNothing) {
    StartWith(NumberedLines(3));
    printDialogs.confirmPrint = false;
    form->Print->trigger();
    EXPECT_EQ(printDialogs.printShown, 1);
    EXPECT_FALSE(QFileInfo::exists(Pdf()));
}

// The preview sits on page 2 of 3 built from 150 lines; after the text shrinks to 10 lines,
// printing prints those 10 but leaves the preview's page and count untouched.
TEST_F(Form1PrintTest, PrintingFromThePreviewKeepsItAsItIs) {
    StartWith(NumberedLines(150));
    form->PrintPreview->trigger();
    form->NextPage->trigger();
    form->Whole->trigger();
    ReplaceText(*form, NumberedLines(10));  // the print takes the editor anew
    form->Print->trigger();
    EXPECT_TRUE(form->PreviewShown());
    EXPECT_EQ(form->SynEditPrintPreview1->PageNumber(), 2);
    EXPECT_EQ(form->SynEditPrintPreview1->PageCount(), 3);  // not rebuilt
    EXPECT_EQ(AllLines().size(), 10);
}

TEST_F(Form1PrintTest, PrintingShowsTheLineNumbersAndMarginsOfThePageSetup) {
    StartWith(NumberedLines(3));
    form->PrintPreview->trigger();
    // Stands in for the page-setup dialog: checking CheckBox1 turns on line numbers, so each line
    // prints as "1 メモ1", and UpDown[2] sets a 40 mm left margin.
    printDialogs.modal = [](QDialog& d) {
        auto& dlg = static_cast<TPageSettingDlg&>(d);
        dlg.CheckBox1->setChecked(true);
        dlg.UpDown[2]->setValue(40);  // left
        return true;
    };
    form->PageSetting->trigger();
    form->Print->trigger();
    EXPECT_EQ(AllLines(), (QStringList{QStringLiteral("1 メモ1"), QStringLiteral("2 メモ2"),
                                       QStringLiteral("3 メモ3")}));
    // The left edge of the first line number must lie within one point of 40 mm converted to
    // points.
    EXPECT_NEAR(FindWord(Words(Pdf()), QStringLiteral("1"))->xMin, 40 * kPointsPerMm, 1.0);
}

// Margins of 100 and 108 leave too little width to wrap, yet the print must still produce a file,
// end with Wrap off and show no message.
TEST_F(Form1PrintTest, WithoutRoomToWrapItPrintsCutLinesWithoutAWord) {
    StartWith(Sjis("漢字の行\r\n"));
    form->SynEditPrint1->Settings.Margins.Left = 100;
    form->SynEditPrint1->Settings.Margins.Right = 108;
    form->Print->trigger();
    EXPECT_TRUE(QFileInfo::exists(Pdf()));
    EXPECT_FALSE(form->SynEditPrint1->Settings.Wrap);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Form1PrintTest, AFailureOfBothTriesIsShownInTheErrorBox) {
    StartWith(NumberedLines(3));
    // Top and bottom margins of 150 each leave no room for a line, so the print attempt fails and
    // exactly one error box appears.
    form->SynEditPrint1->Settings.Margins.Top = 150;
    form->SynEditPrint1->Settings.Margins.Bottom = 150;
    EXPECT_FALSE(RunGuarded([&] {
        form->Print->trigger();
        return true;
    }));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Quillora"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("印刷範囲に文字が収まりません。余白を小さくしてください。"));
    EXPECT_FALSE(QFileInfo::exists(Pdf()));
    // The same for the preview: the error box over an empty preview, which closes.
    dialogs.messages.clear();
    EXPECT_FALSE(RunGuarded([&] {
        form->PrintPreview->trigger();
        return true;
    }));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Quillora"));
    EXPECT_TRUE(form->PreviewShown());
    form->PreviewClose->trigger();
    EXPECT_FALSE(form->PreviewShown());
}

TEST_F(Form1PrintTest, APrinterThatCannotBeWrittenIsAnError) {
    StartWith(NumberedLines(3));
    // The folder "missing" is never created, so the PDF cannot be written and the printer error is
    // the only message.
    printDialogs.pdfPath = QString::fromStdString(folder / "missing/x.pdf");
    EXPECT_FALSE(RunGuarded([&] {
        form->Print->trigger();
        return true;
    }));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("プリンタに出力できません。"));
}

}  // namespace
