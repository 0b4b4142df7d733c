// What applying the settings does to the editor and the window.
#include <gtest/gtest.h>

#include "app/tests/windows/FormTestSupport.h"
#include "platform/logic/IniFile.h"

using namespace formtest;

namespace {

// Sends a raw Scintilla message to the form's editor and returns its answer. The tests can then
// read the editor's state as Scintilla itself holds it, not through the wrapper's getters.
long Sci(TForm1& form, unsigned int message, unsigned long w = 0, long l = 0) {
    return form.SynEdit1->SendScintilla(message, w, l);
}

// Scintilla keeps colours as 0x00BBGGRR, the same encoding as the settings file.
long TextBack(TForm1& form) {
    // Reads the background of the plain text style. The URI test also uses this value as the
    // reference that a URI background of none must match.
    return Sci(form, QsciScintillaBase::SCI_STYLEGETBACK, SynEdit::kStyleText);
}

// Puts the [Quillora] header in front of the given lines, writes them as the settings file, then
// starts the form. Each test lists only the keys it needs, and every line must bring its own CRLF.
std::unique_ptr<TForm1> StartWith(const ProgramFolder& folder, const std::string& lines) {
    filetest::Spit(folder.Ini(), "[Quillora]\r\n" + lines);
    return Start(folder);
}

// Only the case of the section and key differs from the usual spelling, so the colour reaching the
// editor shows that names are matched regardless of case; 255 is 0x0000FF.
TEST(Form1ApplySettings, LowerCaseSectionAndKeyStillApply) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    filetest::Spit(folder.Ini(), "[quillora]\r\nbackcolor=255\r\n");
    auto form = Start(folder);
    EXPECT_EQ(TextBack(*form), 0x0000FF);  // red
}

TEST(Form1ApplySettings, EditorLooks) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = StartWith(folder,
                          "BackColor=65280\r\nFont_Color=16711680\r\nShowRightEdge=1\r\n"
                          "RightEdge=72\r\nRightEdgeColor=255\r\nTabWidth=8\r\n"
                          "CursorLineColor=12345\r\nExtraLineSpacing=6\r\n");
    // 65280 is 0x00FF00, pure green in 0x00BBGGRR, and 16711680 is 0xFF0000, pure blue. Both reach
    // the editor unchanged because the file and Scintilla share that encoding.
    EXPECT_EQ(TextBack(*form), 0x00FF00);
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_STYLEGETFORE, SynEdit::kStyleText), 0xFF0000);
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_GETEDGEMODE), QsciScintillaBase::EDGE_LINE);
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_GETEDGECOLUMN), 72);
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_GETEDGECOLOUR), 255);
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_GETTABWIDTH), 8);
    // Giving a CursorLineColor both turns the caret line highlight on and sets its colour to
    // 12345.
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_GETCARETLINEVISIBLE), 1);
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_GETCARETLINEBACK), 12345);
    // The spacing of 6 is checked as the sum of extra ascent and descent, so the test does not fix
    // how it is split above and below the line.
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_GETEXTRAASCENT) +
                  Sci(*form, QsciScintillaBase::SCI_GETEXTRADESCENT),
              6);

    // Settings are changed in memory and applied again, which shows that ApplySettings also
    // switches features off, not only on.
    form->Settings.ShowRightEdge = false;
    form->Settings.CursorLineColor = 0x1FFFFFFF;  // none
    form->ApplySettings();
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_GETEDGEMODE), QsciScintillaBase::EDGE_NONE);
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_GETCARETLINEVISIBLE), 0);
}

TEST(Form1ApplySettings, UriStylesFollowTheSettings) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = StartWith(folder, "URIFontColor=255\r\nURIFontBold=1\r\nURIFontUnderLine=0\r\n"
                                  "URIVisitedFontColor=65280\r\nURIVisitedFontItalic=1\r\n");
    const int uri = SynEdit::kStyleUri, visited = SynEdit::kStyleVisitedUri;
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_STYLEGETFORE, uri), 255);
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_STYLEGETBOLD, uri), 1);
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_STYLEGETUNDERLINE, uri), 0);
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_STYLEGETFORE, visited), 65280);
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_STYLEGETITALIC, visited), 1);
    // No URIVisitedFontUnderLine key is written, so this underline is the default, while
    // URIFontUnderLine=0 cleared it on the unvisited style.
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_STYLEGETUNDERLINE, visited), 1);
    // A URI background of "none" shows the text background through.
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_STYLEGETBACK, uri), TextBack(*form));
}

TEST(Form1ApplySettings, GutterAndLineNumbers) {
    ProgramFolder folder;
    std::string text;
    // 120 CRLF-ended lines leave a 121st empty line after the last break, which is why three
    // digits are expected.
    for (int i = 0; i < 120; ++i) text += "line\r\n";
    filetest::Spit(folder.Memo(), text);
    FakeDialogs dialogs;
    auto form = StartWith(folder, "ShowLineNumbers=1\r\nGutterWidth=20\r\n");
    EXPECT_TRUE(form->SynEdit1->GutterShowsLineNumbers());
    EXPECT_EQ(form->SynEdit1->GutterDigitCount(), 3);  // 121 lines
    // At least, not equal: the margin may need more than the configured 20 pixels to fit the line
    // numbers.
    EXPECT_GE(Sci(*form, QsciScintillaBase::SCI_GETMARGINWIDTHN, 0), 20);
    // Hiding the gutter collapses margin 0 to zero whatever GutterWidth says.
    form->Settings.GutterVisible = false;
    form->ApplySettings();
    EXPECT_EQ(Sci(*form, QsciScintillaBase::SCI_GETMARGINWIDTHN, 0), 0);
}

TEST(Form1ApplySettings, AutoIndentOnAndOff) {
    // Each pass gets its own folder and form, so the first pass's setting cannot leak into the
    // second.
    for (bool on : {true, false}) {
        ProgramFolder folder;
        filetest::Spit(folder.Memo(), "    indented");
        FakeDialogs dialogs;
        auto form = StartWith(folder, on ? "AutoIndent=1\r\n" : "AutoIndent=0\r\n");
        // Offset 12 is the end of "    indented" (4 spaces and 8 letters). After Enter the caret
        // is at column 5, past the copied indent, or at column 1 without auto-indent.
        form->SynEdit1->SetSelStart(12);
        PressEnter(*form);
        EXPECT_EQ(form->SynEdit1->CaretX(), on ? 5 : 1) << "AutoIndent " << on;
    }
}

TEST(Form1ApplySettings, OpacityRules) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = StartWith(folder, "AlphaBlend=128\r\n");
    // 128 of 255 is about 0.502 opacity.
    EXPECT_NEAR(form->windowOpacity(), 128 / 255.0, 0.01);
    form->Settings.AlphaBlend = 300;  // out of range: the window keeps what it had
    form->ApplySettings();
    EXPECT_NEAR(form->windowOpacity(), 128 / 255.0, 0.01);
    form->Settings.AlphaBlend = -5;  // below range: opaque, and 255 is what gets saved
    form->ApplySettings();
    EXPECT_DOUBLE_EQ(form->windowOpacity(), 1.0);
    // Closing writes the settings, so the value read back is the one that was saved, not the one
    // in memory.
    ASSERT_TRUE(CloseForm(*form));
    EXPECT_EQ(IniFile::Parse(filetest::Slurp(folder.Ini())).ReadInteger("Quillora", "AlphaBlend", 0),
              255);
}

TEST(Form1ApplySettings, AlwaysOnTop) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    // ThisSideView is the setting behind the window's stay-on-top flag; applying it false removes
    // the flag again.
    auto form = StartWith(folder, "ThisSideView=1\r\n");
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    form->Settings.ThisSideView = false;
    form->ApplySettings();
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(Form1ApplySettings, KanaTreatmentReachesTheConverter) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = StartWith(folder, "KanaConvType=2\r\n");
    // KanaConvType 2 selects ktZenSepaDaku and 0 selects ktNone. An unknown value such as 9 leaves
    // the converter as it was.
    EXPECT_EQ(form->PzConv1.JisKanaConvType, ktZenSepaDaku);
    form->Settings.KanaConvType = 9;  // unknown: unchanged
    form->ApplySettings();
    EXPECT_EQ(form->PzConv1.JisKanaConvType, ktZenSepaDaku);
    form->Settings.KanaConvType = 0;
    form->ApplySettings();
    EXPECT_EQ(form->PzConv1.JisKanaConvType, ktNone);
}

TEST(Form1ApplySettings, PasswordsAreStoredProtected) {
    ProgramFolder folder;
    {
        // The first form lives in its own block, so it is closed and gone before the file is read
        // back.
        FakeDialogs dialogs;
        auto form = StartWith(folder, "POPPassword=old clear password\r\nSMTPPassword=smtp clear\r\n");
        // Clear text in the file is accepted as it stands on start.
        EXPECT_EQ(form->Settings.POPPassword, "old clear password");
        EXPECT_EQ(form->Settings.SMTPPassword, "smtp clear");
        ASSERT_TRUE(CloseForm(*form));
    }
    std::string ini = filetest::Slurp(folder.Ini());
    EXPECT_EQ(ini.find("old clear password"), std::string::npos);
    EXPECT_EQ(ini.find("smtp clear"), std::string::npos);
    // Closing rewrites both passwords with the qprot1: prefix and no clear text. The second start
    // then turns them back into the same strings.
    EXPECT_NE(ini.find("POPPassword=qprot1:"), std::string::npos);
    EXPECT_NE(ini.find("SMTPPassword=qprot1:"), std::string::npos);
    FakeDialogs dialogs;
    auto form = Start(folder);
    EXPECT_EQ(form->Settings.POPPassword, "old clear password");
    EXPECT_EQ(form->Settings.SMTPPassword, "smtp clear");
}

TEST(Form1ApplySettings, ColumnSelectDragsARectangle) {
    ProgramFolder folder;
    // Line starts are at offsets 0, 8 and 16. Offset 1 is "b" at column 1 and offset 19 is "p" at
    // column 3, so the drag covers columns 1 and 2 of each line.
    filetest::Spit(folder.Memo(), "abcdef\r\nghijkl\r\nmnopqr\r\n");
    FakeDialogs dialogs;
    auto form = StartWith(folder, "ColumnSelect=1\r\n");
    // The window must be shown and exposed before mouse events on the viewport have geometry to
    // hit.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    SynEdit* e = form->SynEdit1;
    auto pointOf = [&](long long offset) {
        long pos = e->PositionOfOffset(offset);
        // The 4 pixels added to y move the point off the top edge into the line.
        return QPoint(static_cast<int>(e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)),
                      static_cast<int>(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 4);
    };
    QTest::mousePress(e->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(1));
    QTest::mouseMove(e->viewport(), pointOf(19));
    QTest::mouseRelease(e->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(19));
    EXPECT_EQ(e->SelText(), "bc\r\nhi\r\nno");
}

}  // namespace
