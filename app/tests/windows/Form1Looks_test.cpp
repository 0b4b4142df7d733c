// The memo font as the editor draws it: a fixed face from the settings keeps 20
// half-width characters exactly as wide as 10 full-width ones, and the styles that let
// Japanese text wrap look like the text.
#include <gtest/gtest.h>

#include "app/tests/windows/FormTestSupport.h"

using namespace formtest;

namespace {

using Sci = QsciScintillaBase;

// Writes the settings after the section header exactly as given, so callers convert them to
// Shift_JIS first. The memo itself goes out in Shift_JIS. The form is shown and events are
// processed, so the editor has laid out its text before any position is measured.
std::unique_ptr<TForm1> StartWithText(const ProgramFolder& folder, const std::string& settings,
                                      const char* memoUtf8) {
    filetest::Spit(folder.Ini(), "[Quillora]\r\n" + settings);
    filetest::Spit(folder.Memo(), Sjis(memoUtf8));
    auto form = Start(folder);
    form->show();
    QApplication::processEvents();
    return form;
}

// Gives the pixel x at which a line's text ends: the line-end position stops before the line
// break, and that position is turned into x. Three lines hold 20 'a', 10 'あ' and 20 'W'; they end
// at one x only if each full-width character is exactly two half-width ones wide.
long EndOfLineX(TForm1& form, int line) {
    long end = form.SynEdit1->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
    return form.SynEdit1->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, end);
}

struct LookCase {
    const char* settings;  // UTF-8; written to the file in Shift_JIS
    bool columnsLineUp;
};

TEST(Form1Looks, FixedFacesKeepTheColumnsOfHalfAndFullWidthText) {
    // Empty settings leave the editor on its default face. Only the last two cases are expected to
    // draw 'W' at a width different from 'a'.
    const LookCase cases[] = {
        {"", true},  // ＭＳ ゴシック
        {"Font_Name=ＭＳ 明朝\r\nFont_Pitch=2\r\n", true},
        {"Font_Name=ＭＳ 明朝\r\nFont_Pitch=0\r\nFont_Size=12\r\n", true},
        {"Font_Name=メイリオ\r\nFont_Pitch=2\r\n", true},
        {"Font_Name=Yu Mincho\r\nFont_Pitch=2\r\nFont_Size=9\r\n", true},
        {"Font_Name=ＭＳ Ｐゴシック\r\nFont_Pitch=0\r\n", false},
        {"Font_Name=游明朝\r\nFont_Pitch=1\r\n", false},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.settings);
        ProgramFolder folder;
        FakeDialogs dialogs;
        auto form = StartWithText(folder, Sjis(c.settings),
                                  "aaaaaaaaaaaaaaaaaaaa\r\nああああああああああ\r\nWWWWWWWWWWWWWWWWWWWW\r\n");
        const long ascii = EndOfLineX(*form, 0), kana = EndOfLineX(*form, 1);
        const long wide = EndOfLineX(*form, 2);
        // Where columns do not line up, only the 'a' and 'W' lines are compared; nothing is
        // expected of the kana line.
        if (c.columnsLineUp) {
            EXPECT_EQ(ascii, kana);
            EXPECT_EQ(ascii, wide);
        } else {
            EXPECT_NE(ascii, wide);
        }
        EXPECT_TRUE(CloseForm(*form));
    }
}

TEST(Form1Looks, TheStylesJapaneseTextWrapsAtLookLikeTheText) {
    ProgramFolder folder;
    FakeDialogs dialogs;
    auto form = StartWithText(folder,
                              Sjis("Font_Name=ＭＳ 明朝\r\nFont_Size=14\r\nFont_Color=255\r\n"
                                   "BackColor=65280\r\n"),
                              "日本語の文です");
    SynEdit& e = *form->SynEdit1;
    // Styling the whole text, from 0 to the end (-1), makes sure the style read at the position of
    // 本 is the one the editor would draw with.
    e.SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
    ASSERT_EQ(e.SendScintilla(Sci::SCI_GETSTYLEAT, 3L), SynEdit::kStyleTextBreak);  // 本
    auto font = [&](int style) {
        char name[64] = {};
        e.SendScintilla(Sci::SCI_STYLEGETFONT, static_cast<unsigned long>(style), name);
        return std::string(name);
    };
    EXPECT_EQ(font(SynEdit::kStyleTextBreak), font(SynEdit::kStyleText));
    // The settings name ＭＳ 明朝, yet the style holds IPAMincho, the face the editor is actually
    // given.
    EXPECT_EQ(font(SynEdit::kStyleText), "IPAMincho");
    for (unsigned int message : {Sci::SCI_STYLEGETSIZEFRACTIONAL, Sci::SCI_STYLEGETFORE,
                                 Sci::SCI_STYLEGETBACK, Sci::SCI_STYLEGETBOLD,
                                 Sci::SCI_STYLEGETITALIC, Sci::SCI_STYLEGETUNDERLINE}) {
        SCOPED_TRACE(message);
        EXPECT_EQ(e.SendScintilla(message, SynEdit::kStyleTextBreak),
                  e.SendScintilla(message, SynEdit::kStyleText));
    }
    // Font_Color=255 from the settings reaches the wrap style too, not just the text style.
    EXPECT_EQ(e.SendScintilla(Sci::SCI_STYLEGETFORE, SynEdit::kStyleTextBreak), 255);
    EXPECT_TRUE(CloseForm(*form));
}

}  // namespace
