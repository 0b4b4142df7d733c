// The Convert menu's commands on the editor's selection.
#include <gtest/gtest.h>

#include "editing/tests/logic/SjisTestSupport.h"
#include "editing/windows/ConvertCommands.h"
#include "platform/tests/windows/EditWindowTestSupport.h"

namespace {

using editing::CharConversion;
using edittest::RecordingDialogs;
using edittest::ShownMessage;
using edittest::Sjis;
using edittest::Select;

// Each case wraps the selection in "<" and ">" so the test can see that the bytes around the
// selection are left untouched.
struct ConvertCase {
    CharConversion conversion;
    const char* selected;  // UTF-8; the editor holds "<" + selected + ">"
    const char* expected;
};

// After the conversion the caret sits at the end of the converted text with nothing selected. A
// single Undo must restore the text and leave nothing more to undo, so a conversion is one undo
// step. Example for ToZenkaku: "abc ｶﾞﾊﾟｱ漢\t" is 12 bytes and becomes 17, so the caret moves to
// 18.
TEST(ConvertSelection, MapsOnlyTheSelectionAsOneUndoStep) {
    const ConvertCase cases[] = {
        {CharConversion::ToUpper, "abc漢字ｂαж ｶ", "ABC漢字ＢΑЖ ｶ"},
        {CharConversion::ToLower, "ABC漢字ＢΑЖ ｶ", "abc漢字ｂαж ｶ"},
        {CharConversion::ToZenkaku, "abc ｶﾞﾊﾟｱ漢\t", "ａｂｃ　ガパア漢\t"},
        {CharConversion::ToHankaku, "ａｂｃ　ガパア漢ぁ", "abc ｶﾞﾊﾟｱ漢ぁ"},
        {CharConversion::ToHiragana, "カタカナヴヵ漢ｶ", "かたかなヴヵ漢ｶ"},
        {CharConversion::ToKatakana, "ひらがな漢ゐa", "ヒラガナ漢ヰa"},
        {CharConversion::ToZenkaku, "ｶﾞ", "ガ"},
        {CharConversion::ToHankaku, "ガ", "ｶﾞ"},
    };
    RecordingDialogs boxes;
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.selected);
        SynEdit editor;
        const std::string before = "<" + Sjis(c.selected) + ">";
        editor.SetText(before);
        // The selection starts after "<" and covers size - 2 bytes, which is exactly the Shift_JIS
        // bytes of the selected text.
        Select(editor, 1, static_cast<long long>(before.size()) - 2);
        ConvertSelection(editor, c.conversion);
        const std::string converted = Sjis(c.expected);
        EXPECT_EQ(sjistest::Hex(editor.Text()), sjistest::Hex("<" + converted + ">"));
        EXPECT_EQ(editor.SelStart(), 1 + static_cast<long long>(converted.size()));
        EXPECT_FALSE(editor.SelAvail());
        editor.Undo();
        EXPECT_EQ(editor.Text(), before);
        EXPECT_FALSE(editor.CanUndo());
    }
    EXPECT_TRUE(boxes.messages.empty());
}

TEST(ConvertSelection, ARectangleIsConvertedRowByRow) {
    SynEdit editor;
    const std::string before = Sjis("abｶx\r\ncdｷy");
    editor.SetText(before);
    // The first three columns of both lines: "abｶ" and "cdｷ".
    editor.SendScintilla(SynEdit::SCI_SETRECTANGULARSELECTIONANCHOR, 0L);
    // Byte offset 9 is just before "y" on the second line, so the rectangle covers the first three
    // columns of both lines.
    editor.SendScintilla(SynEdit::SCI_SETRECTANGULARSELECTIONCARET, editor.PositionOfOffset(9));
    // The text of a rectangular selection joins its rows with CR LF.
    ASSERT_EQ(editor.SelText(), Sjis("abｶ\r\ncdｷ"));
    ConvertSelection(editor, CharConversion::ToZenkaku);
    // "x" and "y" lie outside the rectangle and stay half-width.
    EXPECT_EQ(editor.Text(), Sjis("ａｂカx\r\nｃｄキy"));
    editor.Undo();
    EXPECT_EQ(editor.Text(), before);
}

TEST(ConvertSelection, ARectangleBeyondTheLineEndIsOfferedButWarns) {
    const CharConversion all[] = {CharConversion::ToUpper,    CharConversion::ToLower,
                                  CharConversion::ToZenkaku,  CharConversion::ToHankaku,
                                  CharConversion::ToHiragana, CharConversion::ToKatakana};
    RecordingDialogs boxes;
    SynEdit editor;
    editor.SetText("ab\r\nlonger line");
    // On line 1, from three to six columns past its end.
    editor.SendScintilla(SynEdit::SCI_SETRECTANGULARSELECTIONANCHOR, 2L);
    editor.SendScintilla(SynEdit::SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, 3L);
    editor.SendScintilla(SynEdit::SCI_SETRECTANGULARSELECTIONCARET, 2L);
    editor.SendScintilla(SynEdit::SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, 6L);
    ASSERT_TRUE(editor.SelText().empty());
    // The command is still offered for such a selection, but every attempt only warns.
    EXPECT_TRUE(ConvertEnabled(editor));
    for (CharConversion c : all) ConvertSelection(editor, c);
    const ShownMessage warning{QStringLiteral("変換文字列が選択されていません"),
                               QStringLiteral("警告")};
    // Six conversions give six identical warnings. The text is unchanged and nothing is recorded
    // for undo.
    EXPECT_EQ(boxes.messages, std::vector<ShownMessage>(std::size(all), warning));
    EXPECT_EQ(editor.Text(), "ab\r\nlonger line");
    EXPECT_FALSE(editor.CanUndo());
}

TEST(ConvertSelection, OfferedExactlyWhileSomethingIsSelected) {
    SynEdit editor;
    editor.SetText(Sjis("かな"));
    EXPECT_FALSE(ConvertEnabled(editor));
    // Offsets 0-2 cover the first two-byte character. The later Select(editor, 2, 0) leaves only a
    // caret, which disables the command again.
    Select(editor, 0, 2);
    EXPECT_TRUE(ConvertEnabled(editor));
    Select(editor, 2, 0);
    EXPECT_FALSE(ConvertEnabled(editor));
}

}  // namespace
